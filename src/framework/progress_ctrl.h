// CProgressCtrl: a progress bar.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "framework/window.h"

class CProgressCtrl : public CWnd {
 public:
  using CWnd::CWnd;

  void SetRange(int lower, int upper) const { Send(PBM_SETRANGE32, lower, upper); }
  // Returns the previous position.
  int SetPos(int position) const { return static_cast<int>(Send(PBM_SETPOS, position)); }
};
