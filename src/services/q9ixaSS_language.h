// The current language, how it is chosen, and its letters and codes. None of it needs the server.
#pragma once

#include <atomic>

#include "q9ixatdx/language.hpp"

// The letter of a language, or none. One thread may set it while others read it.
class LanguageLetter {
 public:
  void operator=(const CString& langExt) { m_letter = langExt[0]; }

  char Letter() const { return m_letter; }
  CString Text() const {
    const char letter = m_letter;
    return {&letter, 1};
  }

 private:
  std::atomic<char> m_letter = '\0';
};

// Set at start-up and by GetLanguage.
inline LanguageLetter g_sLangExt;

// Chooses from `commandLine` and Windows' own language. 0 when one of them decided, and
// kLanguageDefaulted for English as the last resort. `langExt` is empty or one ASCII letter, and so
// safe as part of a file name.
inline constexpr LONG kLanguageDefaulted = 1;
LONG WQSP_GetLanguage(CString commandLine, CString& name, CString& langExt);

// The exported WQSP_GetLanguage for a given command line and abbreviation of Windows' language.
void ChooseLanguage(const CString& commandLine, const CString& windowsLanguage, CString& name,
                    CString& langExt);

// From an abbreviation such as "DEU" to its letter, and from a letter to a code such as "DE". A
// text of the wrong length gives ERROR_INVALID_PARAMETER and an unknown language
// WQSP_ERR_KEY_NOT_FOUND; both write nothing.
LONG ConvertOsToZOLMALanguage(CString abbreviation, CString* langExt);
LONG ConvertZOLMAToOsLanguage(CString langExt, CString* code);

// What GetLanguage gives, for a message box.
char CurrentLanguageLetter();

// The two-letter code of the current language, for the server; empty when the letter has none.
CString CurrentLanguageCode();
