// CButton: a push button or a check box.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "framework/window.h"

class CButton : public CWnd {
 public:
  using CWnd::CWnd;

  bool GetCheck() const { return Send(BM_GETCHECK) == BST_CHECKED; }
  void SetCheck(bool check) const { Send(BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED); }

  // The mark of a command that asks for raised rights.
  void SetShield(bool shield) const { Send(BCM_SETSHIELD, 0, shield); }
  void MakeFlat() const { Send(BM_SETSTYLE, LOWORD(GetStyle()) | BS_FLAT, TRUE); }
};
