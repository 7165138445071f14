// RowTips: a tip for each row of a list view, whose text the list's parent gives as it would for a
// list view with LVS_EX_INFOTIP (LVN_GETINFOTIPA). Wine's list view never asks for one.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "framework/cstring.h"
#include "framework/handle.h"

class RowTips {
 public:
  RowTips() = default;
  RowTips(const RowTips&) = delete;
  RowTips& operator=(const RowTips&) = delete;
  ~RowTips();

  // The list belongs to the calling thread. The tips last until the list or this object ends.
  void Attach(HWND list);

 private:
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  int RowAt(POINT point) const;
  void OnMouseMove(POINT point);
  void FillText(NMTTDISPINFOA& request);
  void Detach();

  HWND m_list = nullptr;
  Owned<HWND, DestroyWindow> m_tip;
  int m_row = -1;  // under the mouse
  CString m_text;
};
