// Timing two kinds of work side by side: interleaved rounds, and the median of their ratios.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

// Seconds since an arbitrary start, from the performance counter.
double Now();

// Runs `work` and returns the seconds it took.
double Seconds(const std::function<void()>& work);

double Median(std::vector<double> values);

struct Comparison {
  double ratio;      // the median of the rounds' ratios, work to reference
  double work;       // the median seconds of one work
  double reference;  // the median seconds of one reference
};

// Each round times `work` and `reference` once each, in turns: the one that goes first alternates,
// so that neither gains from a warm cache or loses to a slow start. Each call of a function may
// repeat its work; the ratio is of the whole calls.
Comparison CompareInRounds(int rounds, const std::function<double()>& work,
                           const std::function<double()>& reference);
