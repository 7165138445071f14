// Diagnostics from the real sheet, and the offer of raised rights that takes their place, for each
// of the roles that a user may have.
#include <windows.h>

#include <commctrl.h>

#include <map>
#include <mutex>

#include "../../samples/board/dialogs.h"
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/panel.hpp"
#include "q9ixatdx/strings.hpp"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/import_hook.h"
#include "support/open_connections.h"
#include "support/restricted_user.h"
#include "support/sample.h"
#include "support/scripted_peer.h"
#include "support/ui.h"

namespace {

using testing::HasSubstr;
using wire::Bytes;

constexpr char kDiagnosticsTitle[] = "Sample Board Diagnostics";
constexpr char kCopyTitle[] = "Copy Interface Parameter Set";
constexpr char kNotAdministrator[] = "/not-an-administrator";

CString SetKey(const char* name) { return reg::Path(kKeyLogDevices, name); }
CString NdiKey(const char* name) { return reg::Path(kKeyLogDevices, name, kSubKeyNdi); }

CStringList TempSets() {
  CStringList names = reg::SubKeysOf(kKeyLogDevices);
  std::erase_if(names, [](const CString& name) { return !StartsWithNoCase(name, "WQSP_TEMP"); });
  return names;
}

// Whether the library has put the shield on a button: Wine draws none, so its message is noted.
class Shields {
 public:
  Shields() : m_hook("SendMessageA", Record, GetModuleHandleA("q9ixatdx.cpl")) {}

  static bool On(const ui::Window& button) {
    const std::lock_guard lock(mutex);
    const auto found = shields.find(button.Handle());
    return found != shields.end() && found->second;
  }

 private:
  static LRESULT WINAPI Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == BCM_SETSHIELD) {
      const std::lock_guard lock(mutex);
      shields[window] = lParam != 0;
    }
    return SendMessageA(window, message, wParam, lParam);
  }

  static inline std::mutex mutex;
  static inline std::map<HWND, bool> shields;
  const ImportHook m_hook;
};

// What the buttons offer, such as "diagnostics shield, &Change settings shield, no delete".
CString Offers(const ui::Window& sheet) {
  const ui::Window diagnostics = sheet.Item(IDC_DIAGNOSIS);
  const ui::Window copy = sheet.Item(IDC_COPY);
  const auto state = [](const ui::Window& button) {
    return !button.IsEnabled() ? " off" : Shields::On(button) ? " shield" : "";
  };
  return Format("diagnostics%s, %s%s, %s", state(diagnostics), copy.Text().c_str(), state(copy),
                sheet.Item(IDC_DELETE_LOG_DEVICE).IsVisible() ? "delete" : "no delete");
}

BOOL WINAPI IsNoMember(HANDLE, PSID, BOOL* isMember) {
  *isMember = FALSE;
  return TRUE;
}

class Diagnostics : public ConfigurationTest {
 protected:
  Diagnostics() { sample::Import(); }

  const Shields m_shields;
};

TEST_F(Diagnostics, ShowTheSetAsItIsAndLeaveNothingBehind) {
  SetOpenConnections(Through::kLogDevice, sample::kUserSet, 1);
  ui::Run run([] { return RunWQPCPanal(); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  sheet.Item(IDC_LOG_DEVICES).ClickRow(sample::kUserSet);
  EXPECT_EQ(Offers(sheet), "diagnostics, &Copy..., delete");

  sheet.Click(IDC_DIAGNOSIS);
  const ui::Window window = ui::WaitFor(kDiagnosticsTitle);
  EXPECT_EQ(window.Item(IDC_SAMPLE_SET).Text(), sample::kUserSet);
  EXPECT_EQ(window.Item(IDC_SAMPLE_ADDRESS).Text(), "31");
  EXPECT_EQ(window.Item(IDC_SAMPLE_STATE).Text(), "Open");
  const CStringList temp = TempSets();
  ASSERT_EQ(temp.size(), 1u);
  EXPECT_EQ(reg::Get(SetKey(temp.front()), "address"), "31");
  EXPECT_EQ(reg::Get(NdiKey(sample::kUserSet), "OpenConnection"), "true");
  window.Screenshot("diagnostics");
  window.Click(IDCANCEL);

  EXPECT_TRUE(WaitUntil([] { return TempSets().empty(); }));
  EXPECT_EQ(reg::Get(NdiKey(sample::kUserSet), "OpenConnection"), std::nullopt);
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
}

// Mends: the copy was not in the configuration, so its diagnostics got a stale or a wrong set.
TEST_F(Diagnostics, StoreACopyThatIsNotSavedUntilThePanelEnds) {
  for (const int end : {IDCANCEL, IDOK}) {
    ui::Run run([] { return RunWQPCPanal(); });
    const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
    sheet.Item(IDC_LOG_DEVICES).ClickRow(sample::kUserSet);
    sheet.Click(IDC_COPY);
    const ui::Window copy = ui::WaitFor(kCopyTitle);
    copy.Item(IDC_NEW_LOG_DEVICE).Type("Spare");
    copy.Item(IDC_LOG_DEVICE_DESC).Type("A spare");
    copy.Click(IDOK);
    // The copy dialog is gone before the page has chosen the copy.
    const ui::Window list = sheet.Item(IDC_LOG_DEVICES);
    ASSERT_TRUE(WaitUntil([&] { return list.Selection() == "Spare"; })) << end;

    sheet.Click(IDC_DIAGNOSIS);
    const ui::Window window = ui::WaitFor(kDiagnosticsTitle);
    EXPECT_EQ(window.Item(IDC_SAMPLE_SET).Text(), "Spare");
    EXPECT_EQ(window.Item(IDC_SAMPLE_ADDRESS).Text(), "31");
    EXPECT_EQ(reg::Get(SetKey("Spare"), "address"), "31");
    window.Click(IDCANCEL);

    sheet.Click(end);
    if (end == IDOK) ui::Answer(IDOK);  // the changed access path
    EXPECT_EQ(run.Result(), 0);
    EXPECT_EQ(reg::Exists(SetKey("Spare")), end == IDOK) << end;
    EXPECT_THAT(TempSets(), testing::IsEmpty());
  }
}

// Mends: the temporary set was made of the deleted set, or the road went on under a wrong name.
TEST_F(Diagnostics, StopWithAMessageForACopyThatCannotBeStoredYet) {
  const CStringList before = reg::Dump(kKeyLogDevices);
  ui::Run run([] { return RunWQPCPanal(); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const ui::Window list = sheet.Item(IDC_LOG_DEVICES);
  list.ClickRow(sample::kUserSet);
  sheet.Click(IDC_DELETE_LOG_DEVICE);
  ui::Answer(IDYES);
  list.ClickRow(sample::kLineNetSet);
  sheet.Click(IDC_COPY);
  const ui::Window copy = ui::WaitFor(kCopyTitle);
  copy.Item(IDC_NEW_LOG_DEVICE).Type(sample::kUserSet);
  copy.Item(IDC_LOG_DEVICE_DESC).Type("Not the old one");
  copy.Click(IDOK);
  ASSERT_TRUE(WaitUntil([&] { return list.Selection() == sample::kUserSet; }));

  sheet.Click(IDC_DIAGNOSIS);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("working copy"));
  EXPECT_FALSE(ui::Find(kDiagnosticsTitle));
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(reg::Dump(kKeyLogDevices), before);
}

TEST_F(Diagnostics, LeaveThePanelInItsLanguageWhateverTheLibraryDid) {
  reg::Put(NdiKey(sample::kUserSet),
           {{"Diagnosis", "diagnostics_doubles.dll,UnloadingDiagnostics"}});
  ui::Run run([] { return RunWQPCPanal(); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  sheet.Item(IDC_LOG_DEVICES).ClickRow(sample::kUserSet);
  sheet.Click(IDC_DIAGNOSIS);

  EXPECT_EQ(sLoadResString(IDS_LOADING_DATA), "Loading data");
  EXPECT_NE(GetModuleHandleA("q9ixatdB.DLL"), nullptr);
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
}

TEST_F(Diagnostics, NameALibraryOrFunctionThatIsMissingAndFreeTheLibrary) {
  const std::pair<const char*, const char*> cases[] = {
      {"SampleBoard.dll,SampleMissing", "Cannot start file 'SampleBoard.dll'."},
      {"Nowhere.dll,SampleDiagnostics", "Cannot start file 'Nowhere.dll'."}};
  for (const auto& [value, message] : cases) {
    reg::Put(NdiKey(sample::kUserSet), {{"Diagnosis", value}});
    ui::Run run([] { return RunWQPCPanal(); });
    const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
    sheet.Item(IDC_LOG_DEVICES).ClickRow(sample::kUserSet);
    sheet.Click(IDC_DIAGNOSIS);
    EXPECT_EQ(ui::Answer(IDOK), message);
    EXPECT_EQ(GetModuleHandleA("SampleBoard.dll"), nullptr);
    EXPECT_THAT(TempSets(), testing::IsEmpty());
    EXPECT_EQ(reg::Get(NdiKey(sample::kUserSet), "OpenConnection"), std::nullopt);
    sheet.Click(IDCANCEL);
    EXPECT_EQ(run.Result(), 0);
  }
}

// The panel of a user without every right, who asks the elevation server for raised rights. It
// sends "a" for an answer that accepts, and "r" for one that refuses.
void OffersRaisedRights(const char* expected, int button, std::string_view answers,
                        bool isNoted = false) {
  ScriptedPeer server(ScriptedPeer::kElevation);
  const std::optional<ImportHook> notAdministrator =
      std::strstr(GetCommandLineA(), kNotAdministrator)
          ? std::optional<ImportHook>(std::in_place, "CheckTokenMembership", IsNoMember,
                                      GetModuleHandleA("q9ixatdx.cpl"))
          : std::nullopt;
  const Shields shields;
  ui::Run run([] { return RunWQPCPanal(sample::kSecondLogName, nullptr, 0); });
  // Only a user who is no administrator is told first that nothing can be changed.
  if (isNoted) {
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("sufficient rights"));
  }
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  sheet.Item(IDC_LOG_DEVICES).ClickRow(sample::kUserSet);
  EXPECT_EQ(Offers(sheet), expected);
  sheet.Screenshot(testing::UnitTest::GetInstance()->current_test_info()->name());

  const CString commandLine = GetCommandLineA();
  const Bytes request = wire::Byte(0x0E) + wire::Number(std::strlen(sample::kSecondLogName)) +
                        sample::kSecondLogName + wire::Number(0) + wire::Number(0) +
                        wire::Number(commandLine.GetLength()) + commandLine.c_str();
  for (const char answer : answers) {
    server.Reply(answer == 'a' ? wire::Ok() : wire::Status(ERROR_CANCELLED));
    sheet.Click(button);
    EXPECT_EQ(server.LastRequest(), request);
    if (answer == 'a') break;
    EXPECT_TRUE(sheet.IsVisible());
    EXPECT_FALSE(ui::HasMessage());
  }
  if (answers.ends_with('a')) {
    EXPECT_EQ(run.Result(), 0);
    // The raised panel starts from what is stored.
    EXPECT_EQ(reg::Get(reg::Path(kKeyLogNames, sample::kSecondLogName), kValueLogDevice),
              sample::kLineNetSet);
  }
}

CHILD_TEST(MayChangeButNotDiagnose) {
  OffersRaisedRights("diagnostics shield, &Copy..., delete", IDC_DIAGNOSIS, "ra");
}
CHILD_TEST(MayOnlyLook) {
  OffersRaisedRights("diagnostics shield, &Change settings shield, no delete", IDC_COPY, "ra");
}
CHILD_TEST(MayChangeButCannotRaise) {
  OffersRaisedRights("diagnostics off, &Copy..., delete", IDC_COPY, "");
}
CHILD_TEST(MayOnlyLookAndCannotRaise) {
  OffersRaisedRights("diagnostics off, &Copy... off, delete", IDC_COPY, "", true);
}

// Mends: diagnostics ran for users who lack the right to them.
TEST_F(Diagnostics, AreOfferedWithRaisedRightsToAUserWhoLacksTheRight) {
  ASSERT_EQ(WQSP_StartServer(), 0);
  const ProtectedKey services(kKeyServices);
  EXPECT_TRUE(ChildProcess("MayChangeButNotDiagnose", User::kRestricted).Passes());
  EXPECT_TRUE(
      ChildProcess("MayChangeButCannotRaise", User::kRestricted, kNotAdministrator).Passes());
  const ProtectedKey root(kKeyRoot);
  EXPECT_TRUE(ChildProcess("MayOnlyLook", User::kRestricted).Passes());
  EXPECT_TRUE(
      ChildProcess("MayOnlyLookAndCannotRaise", User::kRestricted, kNotAdministrator).Passes());
}

}  // namespace
