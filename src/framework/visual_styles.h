// VisualStyles: while it lives, the thread's new windows use version 6 of the common controls,
// whichever version the host program asks for. Only that version draws themes and shields.
#pragma once

#include <windows.h>

class [[nodiscard]] VisualStyles {
 public:
  VisualStyles();
  VisualStyles(const VisualStyles&) = delete;
  VisualStyles& operator=(const VisualStyles&) = delete;
  ~VisualStyles();

 private:
  HANDLE m_context;
  ULONG_PTR m_cookie = 0;
  bool m_active = false;
};
