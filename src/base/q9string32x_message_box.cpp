// The message box, with a Help button that asks the application object, and its buttons' language.
#include <algorithm>

#include "base/trace.h"
#include "framework/app.h"
#include "framework/module.h"
#include "framework/window.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kNoLanguage = 'x';

struct ButtonLanguage {
  char letter;
  LANGID language;
};

// Upper-case letters; German alone goes without a sub-language.
constexpr ButtonLanguage kButtonLanguages[] = {
    {'A', MAKELANGID(LANG_GERMAN, SUBLANG_NEUTRAL)},
    {'B', MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)},
    {'C', MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)},
    {'D', MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH)},
    {'E', MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN)},
};

// Any other letter, and a language that Windows lacks, leave the buttons in the system's language.
LANGID InstalledLanguageOf(char langExt) {
  const char letter =
      langExt >= 'a' && langExt <= 'z' ? static_cast<char>(langExt - 'a' + 'A') : langExt;
  const auto* const found = std::ranges::find(kButtonLanguages, letter, &ButtonLanguage::letter);
  if (found == std::ranges::end(kButtonLanguages)) return LANG_NEUTRAL;
  return IsValidLocale(found->language, LCID_INSTALLED) ? found->language : LANG_NEUTRAL;
}

// Windows calls back with its own convention, which is not that of the export.
void CALLBACK OnMessageBoxHelp(HELPINFO* info) { nMessageBoxHelpCallback(info); }

}  // namespace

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
