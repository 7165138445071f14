// Key paths, separated lists, texts of the current language, and the message box.
#include "base/trace.h"
#include "framework/app.h"
#include "framework/module.h"
#include "framework/text.h"
#include "framework/window.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kNoLanguage = 'x';

LANGID LanguageOf(char langExt) {
  switch (langExt) {
    case 'A':
    case 'a':
      return MAKELANGID(LANG_GERMAN, SUBLANG_NEUTRAL);
    case 'B':
    case 'b':
      return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    case 'C':
    case 'c':
      return MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);
    case 'D':
    case 'd':
      return MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH);
    case 'E':
    case 'e':
      return MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN);
    default:
      return LANG_NEUTRAL;
  }
}

LANGID InstalledLanguageOf(char langExt) {
  const LANGID language = LanguageOf(langExt);
  return IsValidLocale(language, LCID_INSTALLED) ? language : LANG_NEUTRAL;
}

// Windows calls back with its own convention, which is not that of the export.
void CALLBACK OnMessageBoxHelp(HELPINFO* info) { nMessageBoxHelpCallback(info); }

}  // namespace

CString sKeyConcat(CString a, CString b) {
  if (!a.IsEmpty() && !b.IsEmpty()) a += '\\';
  return a + b;
}

CString sKeyConcat(CString a, CString b, CString c) { return sKeyConcat(sKeyConcat(a, b), c); }
CString sKeyConcat(CString a, CString b, CString c, CString d) {
  return sKeyConcat(sKeyConcat(a, b, c), d);
}
CString sKeyConcat(CString a, CString b, CString c, CString d, CString e) {
  return sKeyConcat(sKeyConcat(a, b, c, d), e);
}

CString sFirstFromSeperatedListOneOf(CString list, CString separators) {
  const int end = list.FindOneOf(separators);
  return end < 0 ? list : list.Left(end);
}

CString sFirstFromSeperatedListOneOf(CString* list, CString separators) {
  if (!list) return {};
  CString first = sFirstFromSeperatedListOneOf(*list, separators);
  *list = list->Mid(first.GetLength() + 1);
  return first;
}

CString sLoadResString(UINT id) {
  // With a size of 0, LoadString points into the resource instead of copying, and so cuts nothing.
  const wchar_t* text = L"";
  const int length = LoadStringW(ResourceModule(), id, reinterpret_cast<wchar_t*>(&text), 0);
  return length > 0 ? ToAnsi({text, static_cast<size_t>(length)}) : CString();
}

int nMessageBox(CWnd* parent, CString text, CString title, DWORD style, DWORD helpId,
                char langExt) {
  TraceCall trace("title=%s text=%s", title, text);
  const MSGBOXPARAMSA box = {
      .cbSize = sizeof box,
      .hwndOwner = parent ? parent->m_hWnd : nullptr,
      .hInstance = OwnModule(),
      .lpszText = text,
      .lpszCaption = title,
      .dwStyle = helpId ? style | MB_HELP : style,
      .lpszIcon = nullptr,
      .dwContextHelpId = helpId,
      .lpfnMsgBoxCallback = OnMessageBoxHelp,
      .dwLanguageId = InstalledLanguageOf(langExt),
  };
  return trace.Result(MessageBoxIndirectA(&box));
}

int nMessageBox(CWnd* parent, CString text, CString title, DWORD style, DWORD helpId) {
  return nMessageBox(parent, text, title, style, helpId, kNoLanguage);
}

void nMessageBoxHelpCallback(HELPINFO* info) {
  CWinApp* const app = CWinApp::Current();
  if (info && app) app->WinHelp(info->dwContextId, HELP_CONTEXT);
}
