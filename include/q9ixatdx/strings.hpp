// C++ exports: key paths, separated lists, texts of the current language, and the message box.
#pragma once

#include "framework/cstring.h"
#include "q9ixatdx/api.h"

class CWnd;

// Joins the parts that are not empty with one backslash each.
Q9_API CString sKeyConcat(CString a, CString b);
Q9_API CString sKeyConcat(CString a, CString b, CString c);
Q9_API CString sKeyConcat(CString a, CString b, CString c, CString d);
Q9_API CString sKeyConcat(CString a, CString b, CString c, CString d, CString e);

// The text before the first of `separators`. The pointer form takes it and its separator off the
// list.
Q9_API CString sFirstFromSeperatedListOneOf(CString* list, CString separators);
Q9_API CString sFirstFromSeperatedListOneOf(CString list, CString separators);

// An entry of the current language's string table; empty when there is none.
Q9_API CString sLoadResString(UINT id);

// Shows a message box and returns the button pressed. A `helpId` other than 0 adds a Help button.
// The letter `langExt` chooses the language of the buttons, if Windows has that language.
Q9_API int nMessageBox(CWnd* parent, CString text, CString title, DWORD style, DWORD helpId,
                       char langExt);
Q9_API int nMessageBox(CWnd* parent, CString text, CString title, DWORD style, DWORD helpId);
Q9_API void nMessageBoxHelpCallback(HELPINFO* info);
