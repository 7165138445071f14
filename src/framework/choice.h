// CComboBox and CListBox: lists of texts, which differ only in the numbers of their messages.
#pragma once

#include "framework/window.h"

struct ChoiceMessages {
  UINT reset, add, insert, remove, count, textLength, text, getSelection, setSelection, findExact;
};

// An index of -1 means no entry, as a result and for SetCurSel.
template <ChoiceMessages kMessages>
class CChoice : public CWnd {
 public:
  using CWnd::CWnd;

  void ResetContent() const { Send(kMessages.reset); }
  // Both return the new entry's index. Only AddString sorts.
  int AddString(const char* text) const { return Ask(kMessages.add, 0, text); }
  int InsertString(int index, const char* text) const { return Ask(kMessages.insert, index, text); }
  void DeleteString(int index) const { Send(kMessages.remove, index); }

  int GetCount() const { return Ask(kMessages.count); }
  // Empty when there is no such entry.
  CString GetString(int index) const {
    CString text;
    const int length = index < 0 ? -1 : Ask(kMessages.textLength, index);
    if (length > 0) Send(kMessages.text, index, text.GetBuffer(length));
    text.ReleaseBuffer();
    return text;
  }
  // The first entry that equals the text without regard to case.
  int FindStringExact(const char* text) const { return Ask(kMessages.findExact, -1, text); }

  int GetCurSel() const { return Ask(kMessages.getSelection); }
  int SetCurSel(int index) const { return Ask(kMessages.setSelection, index); }

 private:
  int Ask(UINT message, int index = 0, const char* text = nullptr) const {
    return static_cast<int>(Send(message, index, text));
  }
};

using CComboBox = CChoice<ChoiceMessages{
    CB_RESETCONTENT, CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_GETCOUNT, CB_GETLBTEXTLEN,
    CB_GETLBTEXT, CB_GETCURSEL, CB_SETCURSEL, CB_FINDSTRINGEXACT}>;
using CListBox = CChoice<ChoiceMessages{LB_RESETCONTENT, LB_ADDSTRING, LB_INSERTSTRING,
                                        LB_DELETESTRING, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT,
                                        LB_GETCURSEL, LB_SETCURSEL, LB_FINDSTRINGEXACT}>;
