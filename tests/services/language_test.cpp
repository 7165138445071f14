// Parameters of the command line, and the choice of the language.
#include "framework/module.h"
#include "q9ixatdx/q9ixatdx.h"
#include "services/q9ixaSS_command_line.h"
#include "services/q9ixaSS_language.h"
#include "support/child_process.h"
#include "support/fixture.h"

namespace {

TEST(CommandLine, FindsAssignmentsAndSwitches) {
  const CString host = ModulePath(nullptr);
  constexpr char kAbsent[] = "untouched";
  const struct {
    CString line;
    const char* name;
    const char* value;
  } cases[] = {
      {host + " /App=Zolma", "App=", "Zolma"},
      {host + " /App=Zolma", "App", kAbsent},
      {CString("\"") + host + "\"  -APP=Zolma /srv", "App=", "Zolma"},
      {"+app= /srv", "App=", ""},
      {"App=Zolma", "App=", kAbsent},
      {"/srv", "srv", ""},
      {"/srv -x", "srv", ""},
      {"/x  /SRV   abc def", "srv", "abc"},
      {"/srvx", "srv", kAbsent},
      {"", "srv", kAbsent},
      {host, "srv", kAbsent},
      {R"(/App="Zolma Lite" /silent)", "App=", "Zolma Lite"},
      {R"(/App="Zolma Lite" /silent)", "silent", ""},
      // A quoted value ends at its closing quote, with or without a blank in it.
      {R"(/map="Rack" /lnl "x")", "map=", "Rack"},
      {R"(/map="" /srv)", "map=", ""},
      {R"(/map="Rack 1)", "map=", "Rack 1"},
      // The host's path is cut off only at the start.
      {CString("/App=Zolma /from ") + host, "App=", "Zolma"},
  };
  for (const auto& [line, name, expected] : cases) {
    CString value = kAbsent;
    EXPECT_EQ(WQSP_GetCmdLineParameter(line, name, &value, 0),
              CString(expected) == kAbsent ? WQSP_ERR_NO_MORE_ITEMS : 0)
        << line.c_str();
    EXPECT_EQ(value, expected) << line.c_str();
  }
  EXPECT_EQ(WQSP_GetCmdLineParameter("/srv", "srv", nullptr, 0), 0);
}

TEST(LanguageCodes, ConvertBothWaysAndWriteNothingOnFailure) {
  const struct {
    decltype(&ConvertOsToZOLMALanguage) convert;
    const char* from;
    LONG result;
    const char* to;
  } cases[] = {
      {ConvertOsToZOLMALanguage, "GER", 0, "A"},
      {ConvertOsToZOLMALanguage, "deu", 0, "A"},
      {ConvertOsToZOLMALanguage, "ZHH", 0, "K"},
      {ConvertOsToZOLMALanguage, "DE", 87, "-"},
      {ConvertOsToZOLMALanguage, "DEUT", 87, "-"},
      {ConvertOsToZOLMALanguage, "NLD", 8012, "-"},
      // How Windows abbreviates Japanese, and Chinese in the simplified and the traditional script.
      {ConvertOsToZOLMALanguage, "JPN", 0, "J"},
      {ConvertOsToZOLMALanguage, "chs", 0, "K"},
      {ConvertOsToZOLMALanguage, "CHT", 8012, "-"},
      {ConvertZOLMAToOsLanguage, "A", 0, "DE"},
      {ConvertZOLMAToOsLanguage, "b", 0, "EN"},
      {ConvertZOLMAToOsLanguage, "J", 0, "JA"},
      {ConvertZOLMAToOsLanguage, "", 87, "-"},
      {ConvertZOLMAToOsLanguage, "AB", 87, "-"},
      {ConvertZOLMAToOsLanguage, "Z", 8012, "-"},
  };
  for (const auto& [convert, from, result, to] : cases) {
    CString converted = "-";
    EXPECT_EQ(convert(from, &converted), result) << from;
    EXPECT_EQ(converted, to) << from;
  }
}

class LanguageTest : public ConfigurationTest {
 protected:
  static constexpr char kZolma[] = R"(SOFTWARE\VORMANT\ZOLMA\2.0\General)";
  static constexpr char kZolmaLite[] = R"(SOFTWARE\VORMANT\ZOLMA_LITE\General)";
  static constexpr char kKeldaro[] = R"(SOFTWARE\VORMANT\KELDARO_NET\General)";
  static constexpr char kConvert[] = R"(SOFTWARE\VORMANT\TAVRI\WQSP\WinLangConvert)";

  ~LanguageTest() override {
    reg::Erase(kZolma);
    reg::Erase(kZolmaLite);
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, reg::Path(kKeldaro, "LangExtensions"), KEY_WOW64_64KEY, 0);
  }

  static void GiveAppLanguage(const char* app, const char* name, const char* letter) {
    reg::Put(reg::Path(app, "Languages"), {{"Current", name}});
    reg::Put(reg::Path(app, "LangExtensions"), {{name, letter}});
  }

  // That program keeps its keys in the 64-bit view.
  static void GiveKeldaroEnglish(const CString& letter) {
    UniqueKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, reg::Path(kKeldaro, "LangExtensions"), 0, nullptr,
                              0, KEY_WRITE | KEY_WOW64_64KEY, nullptr, key.Put(), nullptr),
              0);
    RegSetKeyValueA(key.Get(), nullptr, "ENGLISH", REG_SZ, letter.c_str(), letter.GetLength() + 1);
  }

  // "name:letter", by default on a Windows whose own language has no letter.
  static CString Chosen(const char* commandLine, const char* windowsLanguage = "NLD") {
    CString name = "old", letter = "old";
    ChooseLanguage(commandLine, windowsLanguage, name, letter);
    return name + ':' + letter;
  }
};

TEST_F(LanguageTest, TheCommandLineAndWindowsGoBeforeTheRegistry) {
  reg::Put(kKeyWqsp, {{"LangExt", "J"}});
  reg::Put(kConvert, {{"SupportedLangExtensions", "ABJ"}});
  EXPECT_EQ(Chosen("/App=Zolma /LangExt=E"), ":E") << "unsupported, but there is nothing better";

  GiveAppLanguage(kZolma, "FRENCH", "C");
  GiveAppLanguage(kZolmaLite, "SPANISH", "D");
  EXPECT_EQ(Chosen("/App=Zolma /LangExt=A"), ":A");
  EXPECT_EQ(Chosen("/App=Zolma /LangExt=E"), "FRENCH:C");
  EXPECT_EQ(Chosen("/App=zolma_lite /LangExt=A"), "SPANISH:D");
  EXPECT_EQ(Chosen("/App=Keldaro /LangExt=E /WinLang DEU"), ":E");
  EXPECT_EQ(Chosen("/WinLang ITA", "DEU"), "ITA:E");
  EXPECT_EQ(Chosen("/WinLang=ITA", "DEU"), "DEU:A");
  EXPECT_EQ(Chosen("/WinLang PLK"), ":J");
}

TEST_F(LanguageTest, EachRegistrySourceOverridesTheLaterOnes) {
  EXPECT_EQ(Chosen(""), "ENGLISH:B");
  reg::Put(reg::Path(kZolma, "LangExtensions"), {{"ENGLISH", "X"}});
  EXPECT_EQ(Chosen(""), "ENGLISH:B");
  GiveKeldaroEnglish("Y");
  EXPECT_EQ(Chosen(""), "ENGLISH:Y");

  reg::Put(kConvert, {{"NL", "A"}, {"CH", "K"}, {"PL", "C"}});
  EXPECT_EQ(Chosen(""), "NLD:A");
  EXPECT_EQ(Chosen("", "CHS"), "CHS:K");
  EXPECT_EQ(Chosen("", "CHT"), "ENGLISH:Y");

  reg::Put(kKeyWqsp, {{"WinLang", "PLK"}});
  EXPECT_EQ(Chosen(""), "PLK:C");
  reg::Put(kKeyWqsp, {{"LangExt", "E"}});
  EXPECT_EQ(Chosen(""), ":E");
  reg::Put(kConvert, {{"SupportedLangExtensions", "ABe"}});
  EXPECT_EQ(Chosen(""), "PLK:C");

  reg::Put(kKeyWqsp, {{"LangExt", "A"}, {"CallingApp", "ZOLMA"}});
  EXPECT_EQ(Chosen(""), ":A");
  GiveAppLanguage(kZolma, "SPANISH", "D");
  EXPECT_EQ(Chosen(""), "SPANISH:D");
}

TEST_F(LanguageTest, NoSourceCanPassOffAnythingButALetter) {
  for (const char* bad : {R"(\..\evil)", "AB", ".", "1", "\xC4"}) {
    GiveAppLanguage(kZolma, "ENGLISH", bad);
    GiveKeldaroEnglish(bad);
    reg::Put(kKeyWqsp, {{"CallingApp", "Zolma"}, {"LangExt", bad}, {"WinLang", "PLK"}});
    reg::Put(kConvert, {{"PL", bad}, {"NL", bad}});

    const CString commandLine = CString("/App=Zolma /LangExt=") + bad;
    EXPECT_EQ(Chosen(commandLine), "ENGLISH:B") << bad;
    CString name, letter;
    EXPECT_EQ(WQSP_GetLanguage(commandLine + " /WinLang FRA", name, letter), 0);
    EXPECT_EQ(letter, "C") << bad;
  }
}

CHILD_TEST(SpeaksItalian) {
  char letter = '?';
  GetLanguage(&letter);
  EXPECT_EQ(letter, 'E');
  EXPECT_EQ(g_sLangExt.Text(), "E");
  EXPECT_EQ(CurrentLanguageCode(), "IT");
  GetLanguage(nullptr);
  CString name, langExt;
  WQSP_GetLanguage(name, langExt);
  EXPECT_EQ(name + ':' + langExt, ":E");
}

CHILD_TEST(HasNoLetter) {
  char letter = '?';
  GetLanguage(&letter);
  EXPECT_EQ(letter, '\0');
  EXPECT_EQ(g_sLangExt.Text(), "");
}

TEST_F(LanguageTest, GetLanguageFollowsTheHostsCommandLine) {
  EXPECT_TRUE(ChildProcess("SpeaksItalian", User::kSame, "/LangExt=E").Passes());
  EXPECT_TRUE(ChildProcess("HasNoLetter", User::kSame, "/LangExt=").Passes());
}

}  // namespace
