// The bench's table: one row for each measured bound, printed once all have run.
#pragma once

#include "framework/string_list.h"

struct Measurement {
  CString work;
  CString against;
  double bound;
  double ratio;
  CString details;  // the absolute figures behind the ratio
};

// Whether the bench runs briefly: the same steps with few repetitions, whose figures mean nothing.
bool IsBrief();
void SetBrief(bool brief);
// `full` in a full run, `brief` in a brief one.
int Scaled(int full, int brief);

void Report(const Measurement& measurement);
// The Markdown table of all that was reported.
CString Table();

// "0.312 ms", "1.25 s", "41.2 MB"
CString Duration(double seconds);
CString Megabytes(double bytes);
