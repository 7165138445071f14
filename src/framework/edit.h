// CEdit: a text field.
#pragma once

#include "framework/window.h"

class CEdit : public CWnd {
 public:
  using CWnd::CWnd;

  // Limits what the user can type or paste.
  void LimitText(int length) const { Send(EM_LIMITTEXT, length); }
  void SetReadOnly(bool readOnly) const { Send(EM_SETREADONLY, readOnly); }
  int GetLineCount() const { return static_cast<int>(Send(EM_GETLINECOUNT)); }
};
