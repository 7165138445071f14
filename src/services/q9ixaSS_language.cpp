#include "services/q9ixaSS_language.h"

#include <optional>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_command_line.h"

namespace {

struct LetterAndCode {
  const char* letter;
  const char* code;
};

// The first row of a letter gives its code. Windows abbreviates Japanese JPN, and Chinese CHS.
constexpr LetterAndCode kLanguages[] = {{"A", "DE"}, {"A", "GE"}, {"B", "EN"}, {"C", "FR"},
                                        {"D", "ES"}, {"E", "IT"}, {"J", "JA"}, {"J", "JP"},
                                        {"K", "ZH"}, {"K", "CH"}};
constexpr int kCodeLength = 2;
constexpr int kAbbreviationLength = 3;

constexpr char kEnglish[] = "ENGLISH";
constexpr char kEnglishLetter[] = "B";
constexpr char kChineseCode[] = "CH";
constexpr char kSimplifiedChinese[] = "CHS";

// A program of the product family that keeps its own choice of language.
struct CallingApp {
  CString LettersKey() const { return sKeyConcat(key, "LangExtensions"); }

  const char* name;
  const char* key;
};

constexpr CallingApp kZolma = {"Zolma", R"(SOFTWARE\VORMANT\ZOLMA\2.0\General)"};
constexpr CallingApp kZolmaLite = {"Zolma_Lite", R"(SOFTWARE\VORMANT\ZOLMA_LITE\General)"};
constexpr CallingApp kKeldaro = {"Keldaro", R"(SOFTWARE\VORMANT\KELDARO_NET\General)"};

constexpr char kKeyWinLangConvert[] = R"(SOFTWARE\VORMANT\TAVRI\WQSP\WinLangConvert)";

// All kinds of Chinese share a code, but the texts are in the simplified script.
bool IsOtherThanSimplifiedChinese(const CString& abbreviation) {
  return StartsWithNoCase(abbreviation, kChineseCode) &&
         !EqualsNoCase(abbreviation, kSimplifiedChinese);
}

struct Language {
  CString name;
  CString letter;
};

// What one source says; nothing passes the choice on to the next.
using Choice = std::optional<Language>;

// The letter becomes part of a library's path, also in a panel with raised rights.
Choice Checked(const CString& name, const CString& letter) {
  const char first = letter[0];
  const bool isAsciiLetter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
  if (letter.IsEmpty() || (letter.GetLength() == 1 && isAsciiLetter)) return Language{name, letter};
  TRACE_ERROR("not a language letter: %s", letter.c_str());
  return {};
}

Choice WithLetterFrom(const char* key, const char* valueName, const CString& name) {
  CString letter;
  if (Q9RegGetValue(key, valueName, letter) != ERROR_SUCCESS) return {};
  return Checked(name, letter);
}

bool IsSupported(const Choice& choice) {
  CString letters;
  return choice &&
         (Q9RegGetValue(kKeyWinLangConvert, "SupportedLangExtensions", letters) != ERROR_SUCCESS ||
          letters.Find(choice->letter) >= 0);
}

Choice FromCallingApp(const char* appName) {
  for (const CallingApp& app : {kZolma, kZolmaLite, kKeldaro}) {
    CString name;
    if (EqualsNoCase(appName, app.name) &&
        Q9RegGetValue(sKeyConcat(app.key, "Languages"), "Current", name) == ERROR_SUCCESS) {
      return WithLetterFrom(app.LettersKey(), name, name);
    }
  }
  return {};
}

Choice FromKnownAbbreviation(const CString& abbreviation) {
  CString letter;
  if (ConvertOsToZOLMALanguage(abbreviation, &letter) != ERROR_SUCCESS) return {};
  return Language{abbreviation, letter};
}

Choice FromConfiguredAbbreviation(const CString& abbreviation) {
  if (abbreviation.IsEmpty()) return {};
  return WithLetterFrom(kKeyWinLangConvert, abbreviation.Left(kCodeLength), abbreviation);
}

Choice FromCommandLine(const CString& commandLine, const CString& windowsLanguage) {
  CString app, letter, abbreviation;
  WQSP_GetCmdLineParameter(commandLine, "App=", &app);
  WQSP_GetCmdLineParameter(commandLine, "WinLang", &abbreviation);
  Choice asked;
  if (WQSP_GetCmdLineParameter(commandLine, "LangExt=", &letter) == ERROR_SUCCESS) {
    asked = Checked("", letter);
  }

  if (EqualsNoCase(app, kZolma.name) && IsSupported(asked)) return asked;
  if (Choice choice = FromCallingApp(app)) return choice;
  if (asked) return asked;
  if (Choice choice = FromKnownAbbreviation(abbreviation)) return choice;
  return FromKnownAbbreviation(windowsLanguage);
}

Choice FromRegistry(const CString& windowsLanguage) {
  if (Choice choice = FromCallingApp(RegText(kKeyWqsp, kValueCallingApp))) return choice;
  if (Choice asked = WithLetterFrom(kKeyWqsp, kValueLangExt, ""); IsSupported(asked)) return asked;
  if (Choice choice = FromConfiguredAbbreviation(RegText(kKeyWqsp, kValueWinLang))) return choice;

  if (IsOtherThanSimplifiedChinese(windowsLanguage)) return {};
  return FromConfiguredAbbreviation(windowsLanguage);
}

Language English() {
  Choice choice = WithLetterFrom(kZolma.LettersKey(), kEnglish, kEnglish);
  if (choice) choice = WithLetterFrom(kKeldaro.LettersKey(), kEnglish, kEnglish);
  return choice.value_or(Language{kEnglish, kEnglishLetter});
}

CString WindowsLanguage() {
  char abbreviation[32] = {};
  GetLocaleInfoA(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT),
                 LOCALE_SABBREVLANGNAME | LOCALE_USE_CP_ACP, abbreviation, sizeof abbreviation);
  return {abbreviation, sizeof abbreviation};
}

void Deliver(const Language& language, CString& name, CString& langExt) {
  name = language.name;
  langExt = language.letter;
  TRACE_DETAIL("name=%s langExt=%s", name.c_str(), langExt.c_str());
}

using Column = const char* LetterAndCode::*;

LONG Convert(const CString& text, Column from, Column to, CString* converted) {
  if (!converted) return ERROR_INVALID_PARAMETER;
  for (const LetterAndCode& row : kLanguages) {
    if (!EqualsNoCase(text, row.*from)) continue;
    *converted = row.*to;
    return ERROR_SUCCESS;
  }
  return WQSP_ERR_KEY_NOT_FOUND;
}

}  // namespace

LONG ConvertOsToZOLMALanguage(CString abbreviation, CString* langExt) {
  if (abbreviation.GetLength() != kAbbreviationLength) return ERROR_INVALID_PARAMETER;
  if (IsOtherThanSimplifiedChinese(abbreviation)) return WQSP_ERR_KEY_NOT_FOUND;
  return Convert(abbreviation.Left(kCodeLength), &LetterAndCode::code, &LetterAndCode::letter,
                 langExt);
}

LONG ConvertZOLMAToOsLanguage(CString langExt, CString* code) {
  if (langExt.GetLength() != 1) return ERROR_INVALID_PARAMETER;
  return Convert(langExt, &LetterAndCode::letter, &LetterAndCode::code, code);
}

LONG WQSP_GetLanguage(CString commandLine, CString& name, CString& langExt) {
  TraceCall trace("commandLine=%s", commandLine);
  const Choice choice = FromCommandLine(commandLine, WindowsLanguage());
  Deliver(choice.value_or(Language{kEnglish, kEnglishLetter}), name, langExt);
  return trace.Result(choice ? ERROR_SUCCESS : kLanguageDefaulted);
}

void ChooseLanguage(const CString& commandLine, const CString& windowsLanguage, CString& name,
                    CString& langExt) {
  Choice choice = FromCommandLine(commandLine, windowsLanguage);
  if (!choice) choice = FromRegistry(windowsLanguage);
  Deliver(choice ? *choice : English(), name, langExt);
}

void WQSP_GetLanguage(CString& name, CString& langExt) {
  TraceCall trace("");
  ChooseLanguage(GetCommandLineA(), WindowsLanguage(), name, langExt);
}

char CurrentLanguageLetter() {
  CString name, langExt;
  WQSP_GetLanguage(name, langExt);
  g_sLangExt = langExt;
  return langExt[0];
}

void GetLanguage(char* letter) {
  if (letter) *letter = CurrentLanguageLetter();
}

CString CurrentLanguageCode() {
  CString name, langExt, code;
  WQSP_GetLanguage(name, langExt);
  ConvertZOLMAToOsLanguage(langExt, &code);
  return code;
}
