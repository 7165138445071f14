// The panel in each language on a Windows of the code page that the language needs: its texts reach
// the screen whole, and a Windows in that language gets it without being asked. The suite runs once
// for each code page that a language needs.
#include <windows.h>

#include "framework/handle.h"
#include "panel/languages.h"
#include "q9ixatdx/panel.hpp"
#include "support/sample.h"
#include "support/ui.h"

namespace {

using testing::Contains;

class CodePage : public ConfigurationTest {
 protected:
  CodePage() { sample::Import(); }
};

std::wstring TextOf(HMODULE language, UINT id) {
  const wchar_t* text = L"";
  const int length = LoadStringW(language, id, reinterpret_cast<wchar_t*>(&text), 0);
  return {text, static_cast<size_t>(std::max(length, 0))};
}

CString ShownTextOf(HMODULE language, UINT id) { return ToAnsi(TextOf(language, id)); }

TEST_F(CodePage, AWindowsInALanguageGetsThePanelInItWithoutBeingAsked) {
  const WORD spoken = PRIMARYLANGID(GetUserDefaultUILanguage());
  const Language* expected = nullptr;
  for (const Language& language : kLanguages) {
    if (language.primaryLanguage == spoken) expected = &language;
  }
  ASSERT_TRUE(expected) << "language " << spoken;

  ui::Run run([] { return RunWQPCPanal(); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const CString library = Format("q9ixatd%c.DLL", expected->letter);
  const HMODULE language = GetModuleHandleA(library);
  EXPECT_TRUE(language) << library.c_str();
  if (language) {
    EXPECT_THAT(sheet.Item(IDC_LOG_NAMES).Rows(), Contains(ShownTextOf(language, IDS_ADD_DELETE)));
  }
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
}

TEST_F(CodePage, EveryTextOfItsLanguagesReachesTheScreenWhole) {
  for (const Language& each : LanguagesOfThisCodePage()) {
    SCOPED_TRACE(each.letter);
    const UniqueLibrary language(LoadLibraryA(LanguageLibrary(each.letter)));
    ASSERT_TRUE(language);
    for (UINT id = 0; id <= MAXWORD; ++id) {
      const std::wstring text = TextOf(language.Get(), id);
      EXPECT_EQ(ToWide(ToAnsi(text)), text)
          << "text " << id << " does not fit code page " << GetACP();
    }

    ui::Run run([&] {
      return RunWQPCPanalAsAdmin(kDefaultLogName, nullptr, 0, Format("/LangExt=%c", each.letter));
    });
    const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
    EXPECT_EQ(sheet.Item(IDOK).Text(), ShownTextOf(language.Get(), IDS_OK));
    EXPECT_THAT(sheet.Item(IDC_LOG_NAMES).Rows(),
                Contains(ShownTextOf(language.Get(), IDS_ADD_DELETE)));
    sheet.Screenshot(Format("access_path_%c", each.letter));
    sheet.TurnTo(1);
    sheet.Screenshot(Format("lldp_%c", each.letter));
    sheet.TurnTo(0);

    // Choosing the set assigns it, but Cancel forgets that again.
    sheet.Item(IDC_LOG_DEVICES).ClickRow(sample::kUserSet);
    sheet.Click(IDC_DELETE_LOG_DEVICE);
    ui::WaitForMessage().Screenshot(Format("question_%c", each.letter));
    const CString question = ShownTextOf(language.Get(), IDS_ASK_DELETE_LOG_DEVICE);
    const int name = question.Find("%s");
    EXPECT_EQ(ui::Answer(IDNO), question.Left(name) + sample::kUserSet + question.Mid(name + 2));
    sheet.Click(IDCANCEL);
    EXPECT_EQ(run.Result(), 0);
  }
}

}  // namespace
