// The panel's message boxes. Texts and captions are ids of the string table.
#pragma once

#include "base/resource_text.h"
#include "framework/window.h"

// Each returns the button pressed. `owner` may be null. A `helpId` other than 0 adds a Help button;
// by convention it is the id of the text.
int ShowMessage(CWnd* owner, const CString& text, UINT captionId, UINT style, UINT helpId = 0);
int ShowMessage(CWnd* owner, UINT textId, UINT captionId, UINT style, UINT helpId = 0);

// An error box for a text that takes a result code as its one argument.
void ShowFailure(CWnd* owner, UINT textId, LONG code);

// Tells a user without rights that nothing can be changed, unless `shown` says it was told already.
void ShowReadOnlyNote(CWnd* owner, BOOL& shown);
