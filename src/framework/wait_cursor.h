// CWaitCursor: shows the hourglass while it lives.
#pragma once

#include <windows.h>

class [[nodiscard]] CWaitCursor {
 public:
  CWaitCursor() : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  ~CWaitCursor() { SetCursor(m_previous); }

 private:
  HCURSOR m_previous;
};
