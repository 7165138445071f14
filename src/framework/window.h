// CWnd: a window that someone else owns. All inline, since callers of the C++ exports use it too.
#pragma once

#include <windows.h>

#include "framework/cstring.h"

// Without a window, every member does nothing and answers 0.
class CWnd {
 public:
  explicit CWnd(HWND window = nullptr) : m_hWnd(window) {}

  // The top-level window that the calling thread's user works in, if there is one.
  static CWnd GetMainWnd() { return CWnd(GetActiveWindow()); }

  explicit operator bool() const { return m_hWnd != nullptr; }

  // Both arguments may be numbers or pointers.
  template <class W = WPARAM, class L = LPARAM>
  LRESULT Send(UINT message, W wParam = 0, L lParam = 0) const {
    return SendMessageA(m_hWnd, message, AsParam(wParam), AsParam(lParam));
  }

  CString GetText() const {
    CString text;
    const int length = GetWindowTextLengthA(m_hWnd);
    GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
    return text;
  }
  void SetText(const char* text) const { SetWindowTextA(m_hWnd, text); }

  CWnd GetDlgItem(int id) const { return CWnd(::GetDlgItem(m_hWnd, id)); }
  LONG GetStyle() const { return GetWindowLongA(m_hWnd, GWL_STYLE); }

  bool IsEnabled() const { return IsWindowEnabled(m_hWnd); }
  void Enable(bool enable) const { EnableWindow(m_hWnd, enable); }
  void Show(bool show) const { ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE); }
  void SetFocus() const { ::SetFocus(m_hWnd); }

  // In the client coordinates of the parent; for a top-level window, in those of the screen.
  RECT GetRect() const {
    RECT rect = {};
    GetWindowRect(m_hWnd, &rect);
    MapWindowPoints(nullptr, GetAncestor(m_hWnd, GA_PARENT), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  void Move(const RECT& rect) const {
    MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  }

  HWND m_hWnd;

 private:
  static LPARAM AsParam(LPARAM number) { return number; }
  template <class Data>
  static LPARAM AsParam(Data* data) {
    return reinterpret_cast<LPARAM>(data);
  }
};

// Centres a top-level window on its visible owner or else on the screen, and keeps it in view.
void CenterWindow(const CWnd& window);
