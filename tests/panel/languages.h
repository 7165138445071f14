// The languages that are shipped, with what a Windows needs to show each of them.
#pragma once

#include <windows.h>

#include <vector>

#include "support/fixture.h"

struct Language {
  char letter;
  WORD primaryLanguage;  // of a Windows whose users speak it
  UINT codePage;         // that the library's texts pass through
  const char* help;      // the language of the help topics
};

inline constexpr Language kLanguages[] = {
    {'A', LANG_GERMAN, 1252, "de"},  {'B', LANG_ENGLISH, 1252, "en"},
    {'C', LANG_FRENCH, 1252, "en"},  {'D', LANG_SPANISH, 1252, "en"},
    {'E', LANG_ITALIAN, 1252, "en"}, {'J', LANG_JAPANESE, 932, "en"},
    {'K', LANG_CHINESE, 936, "en"},
};

inline CString LanguageLibrary(char letter) { return ShippedFile(Format("q9ixatd%c.DLL", letter)); }

// Those that this Windows can show: the others would lose their letters to question marks.
inline std::vector<Language> LanguagesOfThisCodePage() {
  std::vector<Language> shown;
  for (const Language& language : kLanguages) {
    if (language.codePage == GetACP()) shown.push_back(language);
  }
  return shown;
}
