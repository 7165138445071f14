// The message box of a service, which has no window of its own to show it over.
#pragma once

#include "framework/window.h"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_language.h"

// Over the calling thread's main window, if it has one, and in the current language.
inline int ShowServiceMessage(const CString& text, UINT captionId, DWORD style, DWORD helpId) {
  CWnd owner = CWnd::GetMainWnd();
  return nMessageBox(owner ? &owner : nullptr, text, sLoadResString(captionId), style, helpId,
                     CurrentLanguageLetter());
}
