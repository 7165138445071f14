// The library as the Control Panel and other programs meet it: applet, languages, sheet and help.
#include <windows.h>

#include <cpl.h>

#include <filesystem>
#include <fstream>

#include "framework/module.h"
#include "panel/help_request.h"
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/panel.hpp"
#include "q9ixatdx/strings.hpp"
#include "support/child_process.h"
#include "support/restricted_user.h"
#include "support/sample.h"
#include "support/ui.h"

namespace {

using testing::HasSubstr;

constexpr char kPanelWindow[] = "WQSP_DlgOnlyInstance";

class Applet : public ConfigurationTest {
 protected:
  Applet() { sample::Import(); }
};

// By its plain name, as the Control Panel finds it.
LONG Tell(UINT message, const void* second = nullptr) {
  using Entry = LONG CALLBACK(HWND, UINT, LPARAM, const void*);
  return FindEntry<Entry>(GetModuleHandleA("q9ixatdx.cpl"), "CPlApplet")(nullptr, message, 0,
                                                                         second);
}

// Made in a child, whose library reads the trace settings that its parent has written.
CHILD_TEST(TellsAMessageThatItDoesNotKnowAndOpensThePanel) {
  EXPECT_EQ(Tell(77), 0);
  ui::Run run([] { return Tell(CPL_DBLCLK); });
  ui::WaitFor(ui::kPanelTitle).Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
}

TEST_F(Applet, TracesAllItsLinesAsItsOwnComponentAlsoAnError) {
  const std::filesystem::path folder = R"(C:\AppletTrace)";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  reg::Put(kKeyTraceParams, {{"Level", "0xFFFFFFFF"},
                             {"Module", "MCP"},
                             {"Format", "SHORT"},
                             {"Output", "FILE"},
                             {"Path", folder.string().c_str()}});
  ASSERT_TRUE(ChildProcess("TellsAMessageThatItDoesNotKnowAndOpensThePanel").Passes());

  std::ifstream file(folder / "Q9File1.TRC");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  const std::vector<testing::Matcher<std::string>> expected = {
      testing::StartsWith("S Q9IXATDX FA MCP          CPlApplet:  >> window="),
      "S Q9IXATDX FE MCP  0  0000 CPlApplet:  Error:Msg not handled!!",
      "S Q9IXATDX FE MCP  0  0000 CPlApplet:  << 0",
      "S Q9IXATDX FE MCP  0  0000 OnDblclk:  << 0",
  };
  EXPECT_THAT(lines, testing::IsSupersetOf(expected));
}

CString ServiceValue(const char* name) {
  GuardedBuffer value;
  return WQSP_SpecialGetValue(name, value.data(), &value.size) == 0 ? value.Text() : "(missing)";
}

TEST_F(Applet, DescribesItselfInItsLanguageUntilItExits) {
  EXPECT_EQ(Tell(CPL_INIT), TRUE);
  EXPECT_EQ(Tell(CPL_GETCOUNT), 1);
  CPLINFO ids = {};
  EXPECT_EQ(Tell(CPL_INQUIRE, &ids), 0);
  EXPECT_EQ(std::tuple(ids.idIcon, ids.idName, ids.idInfo), std::tuple(101, 27, 28));
  for (const UINT idle : {CPL_SELECT, CPL_STOP, CPL_STARTWPARMSW, 77}) EXPECT_EQ(Tell(idle), 0);

  EXPECT_EQ(sLoadResString(IDS_LOADING_DATA), "Loading data");
  EXPECT_EQ(Tell(CPL_EXIT), 0);
  EXPECT_EQ(GetModuleHandleA("q9ixatdB.DLL"), nullptr);
  EXPECT_EQ(sLoadResString(IDS_LOADING_DATA), "Lade Daten");

  GuardedBuffer record(244);
  EXPECT_EQ(Tell(CPL_NEWINQUIRE, record.data()), 0);
  const auto& info = *reinterpret_cast<NEWCPLINFOA*>(record.data());
  EXPECT_EQ(info.dwSize, 244u);
  EXPECT_NE(info.hIcon, nullptr);
  EXPECT_STREQ(info.szName, ui::kPanelTitle);
  EXPECT_STREQ(info.szInfo, "Configuring Your Vormant Communication Interfaces");
  EXPECT_STREQ(info.szHelpFile, "Q9IXATDB.CHM");
  EXPECT_EQ(sLoadResString(IDS_LOADING_DATA), "Loading data");
}

TEST_F(Applet, EveryEntryOpensThePanelOnTheAccessPointThatItNames) {
  const struct {
    const char* name;
    std::function<LONG()> entry;
    const char* shown;
    LONG result;
  } cases[] = {
      {"double click", [] { return Tell(CPL_DBLCLK); }, kDefaultLogName, 0},
      {"parameters", [] { return Tell(CPL_STARTWPARMSA, "x"); }, kDefaultLogName, TRUE},
      {"StartCpl", [] { return StartCpl(0); }, kDefaultLogName, 0},
      {"unknown network", [] { return RunWQPCPanal(nullptr, "NOWHERE"); }, kDefaultLogName, 8012},
      {"language", [] { return RunWQPCPanalLang(sample::kSecondLogName, "", 0, "A"); },
       sample::kSecondLogName, 0},
      // Without a name the raised copy returns to the last one, and it reports no failure.
      {"raised", [] { return RunWQPCPanalAsAdmin(nullptr, "NOWHERE", 0, nullptr); },
       sample::kSecondLogName, 0},
  };
  for (const auto& [name, entry, shown, result] : cases) {
    SCOPED_TRACE(name);
    ui::Run run(entry);
    const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
    EXPECT_THAT(sheet.Item(IDC_LOG_NAMES).Selection().c_str(), testing::StartsWith(shown));
    EXPECT_EQ(sheet.Item(IDCANCEL).Text(), "Cancel");
    sheet.Click(IDCANCEL);
    EXPECT_EQ(run.Result(), result);
  }
  EXPECT_EQ(reg::Get(kKeyWqsp, kValueLangExt), std::nullopt);
}

TEST_F(Applet, TheSheetPublishesItsWindowAndRoutesHelpToTheActivePage) {
  ui::Run run([] { return RunWQPCPanal(); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const CString handle = std::to_string(HandleToUlong(sheet.Handle()));
  EXPECT_EQ(ServiceValue(kPanelWindow), handle);
  EXPECT_EQ(sheet.Item(IDOK).Text(), "&OK");
  sheet.Screenshot("access_path");

  const CString file = "1 " + ShippedFile("Q9IXATDB.CHM");
  sheet.Click(IDHELP);
  EXPECT_EQ(TakeHelpRequest(), file + "::/HIDD_DEVICE_PAGE.htm");
  sheet.TurnTo(1);
  sheet.Click(IDHELP);
  EXPECT_EQ(TakeHelpRequest(), file + "::/IDD_LLDP_PAGE.htm");
  sheet.Screenshot("lldp");

  sheet.Act(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(ServiceValue(kPanelWindow), handle);
}

TEST_F(Applet, TheEndOfTheWindowsSessionClosesTheSheetAndSavesNothing) {
  ui::Run run([] { return RunWQPCPanal(); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  sheet.Item(IDC_LOG_DEVICES).ClickRow(sample::kUserSet);

  EXPECT_TRUE(sheet.Send(WM_QUERYENDSESSION));
  EXPECT_EQ(ServiceValue(kPanelWindow), "");
  EXPECT_FALSE(UniqueHandle(OpenMutexA(SYNCHRONIZE, FALSE, R"(Global\Q9IXATDX_MUTEX)")));
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(reg::Get(reg::Path(kKeyLogNames, kDefaultLogName), kValueLogDevice),
            sample::kCellBusSet);
}

CHILD_TEST(SeesCloseInPlaceOfOk) {
  ui::Run run([] { return RunWQPCPanal(); });
  // Wine's restricted user still counts as an administrator, who gets no note.
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  EXPECT_EQ(sheet.Item(IDOK).Text(), "&Close");
  sheet.Screenshot("read_only");
}

TEST_F(Applet, AUserWhoMayOnlyLookIsOfferedClose) {
  ASSERT_EQ(WQSP_StartServer(), 0);
  const ProtectedKey services(kKeyServices), root(kKeyRoot);
  EXPECT_TRUE(ChildProcess("SeesCloseInPlaceOfOk", User::kRestricted).Passes());
}

TEST_F(Applet, TheRaisedCopyTakesNoMutexAndKeepsTheLanguageOfItsCommandLine) {
  Tell(CPL_INIT);
  const UniqueHandle otherPanel(CreateMutexA(nullptr, FALSE, R"(Global\Q9IXATDX_MUTEX)"));
  ui::Run run([] { return RunWQPCPanalAsAdmin(kDefaultLogName, nullptr, 0, "/LangExt=A"); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  EXPECT_EQ(sheet.Item(IDCANCEL).Text(), "Abbrechen");
  EXPECT_EQ(sheet.Item(IDC_DELETE_LOG_DEVICE).Text(), "&L\xF6schen");
  sheet.Screenshot("access_path_german");
  sheet.Click(IDCANCEL);

  EXPECT_EQ(run.Result(), 0);
  // The texts are those of before again, but the language stays chosen, with its letter.
  EXPECT_EQ(sLoadResString(IDS_LOADING_DATA), "Loading data");
  EXPECT_NE(GetModuleHandleA("q9ixatdA.DLL"), nullptr);
  GuardedBuffer record(244);
  EXPECT_EQ(Tell(CPL_NEWINQUIRE, record.data()), 0);
  const auto& info = *reinterpret_cast<NEWCPLINFOA*>(record.data());
  EXPECT_STREQ(info.szInfo, "Configuring Your Vormant Communication Interfaces");
  EXPECT_STREQ(info.szHelpFile, "Q9IXATDA.CHM");

  EXPECT_EQ(Tell(CPL_EXIT), 0);
  EXPECT_EQ(GetModuleHandleA("q9ixatdA.DLL"), nullptr);
  EXPECT_EQ(GetModuleHandleA("q9ixatdB.DLL"), nullptr);
}

CHILD_TEST(LacksItsLanguage) {
  for (const DWORD silent : {WQSP_MODE_SILENT, WQSP_MODE_BACKGROUND}) {
    EXPECT_EQ(ui::Run([=] { return RunWQPCPanal(nullptr, nullptr, silent); }).Result(), 0);
  }
  ui::Run run([] { return RunWQPCPanal(); });
  EXPECT_EQ(ui::Answer(IDOK), "Cannot start file 'q9ixatdZ.DLL'.");
  EXPECT_EQ(ui::WaitFor(ui::kPanelTitle).Item(IDC_SELECT_INTERFACES).Text(), "&Ausw\xE4hlen...");
}

TEST_F(Applet, AMissingLanguageIsReportedUnlessTheRunIsSilent) {
  EXPECT_TRUE(ChildProcess("LacksItsLanguage", User::kSame, "/LangExt=Z").Passes());
}

CHILD_TEST(RecordsTheCallersLanguage) {
  const std::pair<const char*, reg::Values> cases[] = {
      {nullptr, {}},
      {"A", {{"LangExt", "A"}}},
      {"DEU", {{"WinLang", "DEU"}}},
      {"zolma", {{"CallingApp", "Zolma"}, {"WinLang", "zolma"}}},
      {"KELDARO", {{"CallingApp", "Keldaro"}, {"WinLang", "KELDARO"}}},
  };
  for (const auto& [language, stored] : cases) {
    reg::Erase(kKeyWqsp);
    WQSP_SetLanguage(language);
    EXPECT_EQ(reg::ValuesOf(kKeyWqsp), stored);
  }

  // The set's entry is missing, so the call ends where it would have opened a window.
  reg::Erase(kKeyWqsp);
  reg::Put(reg::Path(kKeyLogDevices, sample::kUserSet, kSubKeyNdi), {{kValuePropSheet, "none,f"}});
  ui::Run call([] { return LogDeviceCallDllLang(nullptr, sample::kUserSet, "B"); });
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("q9ixatd.DLL"));
  EXPECT_EQ(call.Result(), WQSP_ERR_CANT_START_DLL);
  EXPECT_EQ(reg::Get(kKeyWqsp, kValueLangExt), "B");
}

// Loading and unloading the library is all that it does.
CHILD_TEST(ComesAndGoes) {}

TEST_F(Applet, UnloadingRemovesTheValuesLeftForOneRunAndNoOthers) {
  reg::Put(kKeyWqsp, {{"CallingApp", "Zolma"},
                      {"LangExt", "A"},
                      {"WinLang", "DEU"},
                      {"Filter1", "MPI"},
                      {"F_RVB", "True"},
                      {"Silent", "1"}});
  EXPECT_TRUE(ChildProcess("ComesAndGoes").Passes());
  EXPECT_EQ(reg::ValuesOf(kKeyWqsp), (reg::Values{{"Silent", "1"}}));
}

TEST_F(Applet, ACallersLanguageIsRecordedWhileNoneIsChosenAndGoesWithTheLibrary) {
  EXPECT_TRUE(ChildProcess("RecordsTheCallersLanguage", User::kSame, "/LangExt=").Passes());
  EXPECT_EQ(reg::ValuesOf(kKeyWqsp), reg::Values());
}

}  // namespace
