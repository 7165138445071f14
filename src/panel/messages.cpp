/*
 * Puts up the panel's message boxes; the variants turn ids into text and end in the first
 * ShowMessage, which alone calls nMessageBox.
 */
#include "panel/messages.h"

#include "panel/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"

int ShowMessage(CWnd* owner, const CString& text, UINT captionId, UINT style, UINT helpId) {
  return nMessageBox(owner, text, sLoadResString(captionId), style, helpId, theApp.m_sLangExt[0]);
}

int ShowMessage(CWnd* owner, UINT textId, UINT captionId, UINT style, UINT helpId) {
  return ShowMessage(owner, sLoadResString(textId), captionId, style, helpId);
}

void ShowFailure(CWnd* owner, UINT textId, LONG code) {
  ShowMessage(owner, FormatResString(textId, code), IDS_ERROR, MB_OK | MB_ICONHAND);
}

void ShowReadOnlyNote(CWnd* owner, BOOL& shown) {
  // Set before the box opens, so a call that arrives meanwhile returns at once.
  if (std::exchange(shown, TRUE)) return;
  ShowMessage(owner, IDS_READ_ONLY, IDS_PANEL_TITLE, MB_OK | MB_ICONEXCLAMATION);
}
