// CWnd: a window.
#pragma once

#include <windows.h>

class CWnd {
 public:
  explicit CWnd(HWND window = nullptr) : m_hWnd(window) {}

  HWND m_hWnd;
};
