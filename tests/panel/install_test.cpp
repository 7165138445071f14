// The install dialog, opened from the Access Path page of a real panel, against the real server.
#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/module.h"
#include "panel/q9DlgIns.h"
#include "panel/q9ixatdx.h"
#include "panel/registry_watch.h"
#include "pipe/requests.h"
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/panel.hpp"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/import_hook.h"
#include "support/open_connections.h"
#include "support/restricted_user.h"
#include "support/sample.h"
#include "support/scripted_peer.h"
#include "support/ui.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr char kTitle[] = "Install / Remove Interfaces";
constexpr char kTestCard[] = "*VRMT100";
constexpr char kTestCardAlias[] = "Test Card";

CString Row(const char* alias, const char* number) { return CString(alias) + "\tBoard " + number; }
const CString kFirstBoard = Row(sample::kBoardAlias, "1");
const CString kSecondBoard = Row(sample::kBoardAlias, "2");

CString Definition(const char* deviceId) { return reg::Path(kKeyBoardDefinitions, deviceId); }
CString Board(const char* deviceId, const char* name) {
  return reg::Path(kKeyDlls, deviceId, name);
}
CString Set(const char* name) { return reg::Path(kKeyLogDevices, name); }
CString Assignment() {
  return reg::Get(reg::Path(kKeyLogNames, kDefaultLogName), kValueLogDevice).value_or("");
}

// A definition that can be installed, with the installer given.
void PutTestCard(const char* installer, const reg::Values& more = {}) {
  reg::Put(Definition(kTestCard), {{"Alias", kTestCardAlias},
                                   {"StillInstallable", "true"},
                                   {"Installer", installer},
                                   {"Deinstaller", installer}});
  reg::Put(Definition(kTestCard), more);
}

// A definition whose boards the sample's library installs and removes.
void PutSampleDefinition(const char* deviceId, const char* alias) {
  reg::Put(Definition(deviceId), {{"Alias", alias},
                                  {"IsDLL", "true"},
                                  {"StillInstallable", "true"},
                                  {"Installer", "SampleBoard.dll,SampleInstall"},
                                  {"Deinstaller", "SampleBoard.dll,SampleRemove"}});
}

// The library finds its languages by its own file name, which this program does not have. A run
// frees the language when it ends.
void LendEnglish() {
  theApp.m_hiResourceDLL.Reset(LoadLibraryA(ShippedFile("q9ixatdB.DLL")));
  SetResourceModule(theApp.m_hiResourceDLL.Get());
}

// Waits until the dialog's thread has ended what it was doing.
void Settle(const ui::Window& window) { window.Send(WM_NULL); }

class Install : public ConfigurationTest {
 protected:
  Install() { sample::Import(); }
  ~Install() override {
    CDialogInstallDevices::m_bUseRights = TRUE;
    WQSP_SpecialSetValue(kServiceValueBoardDispMode, "0");
  }

  void StartPanel(DWORD mode = 0) {
    LendEnglish();
    m_run.emplace([=] { return RunWQPCPanal(nullptr, nullptr, mode); });
    sheet = ui::WaitFor(ui::kPanelTitle);
  }
  ui::Window OpenDialog() const {
    sheet.Click(IDC_SELECT_INTERFACES);
    return ui::WaitFor(kTitle);
  }
  // The panel's sheet, and the install dialog opened by its button.
  ui::Window Open(DWORD mode = 0) {
    StartPanel(mode);
    return OpenDialog();
  }

  void CloseAll(const ui::Window& dialog) {
    dialog.Click(IDCANCEL);
    sheet.Click(IDCANCEL);
    EXPECT_EQ(m_run->Result(), 0);
  }

  static void Choose(const ui::Window& dialog, int list, const char* row) {
    dialog.Item(list).ClickRow(row);
  }

  // The dialog, once it has installed a new kind of board that the sample's library serves.
  ui::Window InstallNew(const char* deviceId, const char* alias) {
    PutSampleDefinition(deviceId, alias);
    const ui::Window dialog = Open();
    Choose(dialog, IDC_AVAILABLE_BOARDS, alias);
    dialog.Click(IDC_INSTALL);
    Settle(dialog);
    return dialog;
  }

  std::optional<ui::Run> m_run;
  ui::Window sheet;
};

TEST_F(Install, TheServerInstallsNumbersOffersTheNewSetAndRemovesTheBoardAgain) {
  const ui::Window dialog = Open();
  dialog.Screenshot("install");
  EXPECT_THAT(dialog.Item(IDC_AVAILABLE_BOARDS).Rows(),
              ElementsAre(sample::kAdapterAlias, sample::kBoardAlias));
  EXPECT_THAT(dialog.Item(IDC_INSTALLED_BOARDS).Rows(), ElementsAre(kFirstBoard));
  EXPECT_FALSE(dialog.Item(IDC_RESOURCES).IsVisible());

  Choose(dialog, IDC_AVAILABLE_BOARDS, sample::kBoardAlias);
  EXPECT_THAT(dialog.Item(IDC_BOARD_DESC).Text().c_str(), HasSubstr("plug-in board"));
  EXPECT_FALSE(dialog.Item(IDC_REMOVE).IsEnabled());
  dialog.Click(IDC_INSTALL);
  EXPECT_THAT(ui::Answer(IDYES).c_str(),
              HasSubstr("'Q9ONLINE' to access 'SB-100(CellBus)<Board 2>'"));
  Settle(dialog);
  EXPECT_EQ(Assignment(), "SB-100(CellBus)<Board 2>");
  EXPECT_EQ(reg::Get(reg::Path(Board(sample::kBoard, "VRMS100_2"), kSubKeyNdi), "BoardMap"), "2");
  EXPECT_EQ(reg::Get(Set("SB-100(LineNet)<Board 2>"), kValueUnit), "VRMS100_2");
  EXPECT_THAT(dialog.Item(IDC_INSTALLED_BOARDS).Rows(), ElementsAre(kFirstBoard, kSecondBoard));
  EXPECT_EQ(dialog.Item(IDC_INSTALLED_BOARDS).Selection(), kSecondBoard);
  EXPECT_EQ(dialog.Item(IDC_AVAILABLE_BOARDS).Selection(), "");
  dialog.Screenshot("install_second_board");

  dialog.Click(IDC_REMOVE);
  EXPECT_THAT(ui::Answer(IDYES).c_str(),
              HasSubstr("remove the interface 'Sample Board SB-100 <Board 2>'"));
  EXPECT_FALSE(reg::Exists(Board(sample::kBoard, "VRMS100_2")));
  EXPECT_FALSE(reg::Exists(Set("SB-100(CellBus)<Board 2>")));
  EXPECT_TRUE(reg::Exists(Board(sample::kBoard, sample::kBoardName)));
  EXPECT_THAT(dialog.Item(IDC_INSTALLED_BOARDS).Rows(), ElementsAre(kFirstBoard));
  CloseAll(dialog);
}

TEST_F(Install, TheBoardsLibraryInstallsAndTheNewBoardIsOfferedBeforeTheCheckNumbersIt) {
  CDialogInstallDevices::m_bUseRights = FALSE;
  const ui::Window dialog = Open();
  Choose(dialog, IDC_AVAILABLE_BOARDS, sample::kBoardAlias);
  dialog.Click(IDC_INSTALL);
  EXPECT_EQ(ui::Answer(IDCANCEL), "Plug in the board, then click OK.");
  Settle(dialog);
  EXPECT_FALSE(ui::HasMessage()) << "a cancel is no failure";
  EXPECT_FALSE(reg::Exists(Board(sample::kBoard, "Sample1")));
  // What is installed of the kind is shown instead.
  EXPECT_EQ(dialog.Item(IDC_INSTALLED_BOARDS).Selection(), kFirstBoard);

  Choose(dialog, IDC_AVAILABLE_BOARDS, sample::kBoardAlias);
  dialog.Click(IDC_INSTALL);
  ui::Answer(IDOK);
  EXPECT_THAT(ui::Answer(IDNO).c_str(),
              HasSubstr("'Q9ONLINE' to access 'SB-100(CellBus)<Board 2>'"));
  Settle(dialog);
  EXPECT_EQ(Assignment(), sample::kCellBusSet);
  EXPECT_EQ(reg::Get(reg::Path(Board(sample::kBoard, "Sample1"), kSubKeyNdi), "BoardMap"), "2");
  EXPECT_EQ(dialog.Item(IDC_INSTALLED_BOARDS).Selection(), kSecondBoard);

  dialog.Click(IDC_REMOVE);
  ui::Answer(IDYES);
  EXPECT_FALSE(reg::Exists(Board(sample::kBoard, "Sample1")));
  EXPECT_FALSE(reg::Exists(Set("SB-100(CellBus)<Board 2>")));
  EXPECT_TRUE(reg::Exists(Set(sample::kCellBusSet)));
  CloseAll(dialog);
}

TEST_F(Install, EveryFailureIsReportedAndALostEntryIsNamed) {
  const struct {
    BOOL useRights;
    const char* installer;
    const char* message;
  } cases[] = {
      // The server installs only boards that a library serves.
      {TRUE, "SampleBoard.dll,SampleInstall", "could not be installed (error 50)"},
      {TRUE, "SampleBoard.dll", "Cannot start file 'SampleBoard.dll'."},
      {FALSE, "SampleBoard.dll,Missing", "Cannot start file 'SampleBoard.dll,Missing'."},
      {FALSE, "missing.dll,SampleInstall", "Cannot start file 'missing.dll'."},
  };
  for (const auto& [useRights, installer, message] : cases) {
    SCOPED_TRACE(installer);
    CDialogInstallDevices::m_bUseRights = useRights;
    PutTestCard(installer);
    const ui::Window dialog = Open();
    Choose(dialog, IDC_AVAILABLE_BOARDS, kTestCardAlias);
    dialog.Click(IDC_INSTALL);
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr(message));
    EXPECT_FALSE(reg::Exists(reg::Path(kKeyDlls, kTestCard)));
    CloseAll(dialog);
  }
}

// Writes a request, or fails as a pipe does whose server has ended, with the error that it gives.
BOOL WriteOrLose(bool lose, HANDLE file, const void* bytes, DWORD length, DWORD* written,
                 OVERLAPPED* overlapped) {
  if (lose) {
    SetLastError(ERROR_NO_DATA);
    return FALSE;
  }
  // The program's own calls come here too.
  static const auto writeFile =
      FindEntry<decltype(WriteFile)>(GetModuleHandleA("kernel32.dll"), "WriteFile");
  return writeFile(file, bytes, length, written, overlapped);
}

// Breaks the dialog's own pipe as the end of the server does. Ending the real server would break
// the panel's connection as well, which stays closed, and the refill would empty the dialog's
// lists.
BOOL WINAPI LoseTheServerOfTheAdaptersCommand(HANDLE file, const void* bytes, DWORD length,
                                              DWORD* written, OVERLAPPED* overlapped) {
  const std::string_view request(static_cast<const char*>(bytes), length);
  const bool lose = std::ranges::any_of(std::array{ReqInstall, ReqDeinstall}, [&](Request command) {
    return request.starts_with(wire::Byte(command) + wire::Text(sample::kAdapter));
  });
  return WriteOrLose(lose, file, bytes, length, written, overlapped);
}

// Breaks the panel's connection when it asks for the access points, for good.
BOOL WINAPI LoseTheServerOfTheAccessPoints(HANDLE file, const void* bytes, DWORD length,
                                           DWORD* written, OVERLAPPED* overlapped) {
  const std::string_view request(static_cast<const char*>(bytes), length);
  return WriteOrLose(request.starts_with(wire::Byte(ReqLogNameGetList)), file, bytes, length,
                     written, overlapped);
}

TEST_F(Install, AConnectionThatFailedIsDroppedAndTheNextCommandMakesANewOne) {
  const ui::Window dialog = Open();
  const CString adapter = Board(sample::kAdapter, "VRMS200_1");
  {
    const ImportHook lost("WriteFile", LoseTheServerOfTheAdaptersCommand);
    Choose(dialog, IDC_AVAILABLE_BOARDS, sample::kAdapterAlias);
    dialog.Click(IDC_INSTALL);
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("could not be installed (error 232)"));
    EXPECT_FALSE(reg::Exists(adapter));
  }
  Choose(dialog, IDC_AVAILABLE_BOARDS, sample::kAdapterAlias);
  dialog.Click(IDC_INSTALL);
  EXPECT_THAT(ui::Answer(IDNO).c_str(), HasSubstr("to access 'SA-200(CellBus)'"));
  Settle(dialog);
  ASSERT_TRUE(reg::Exists(adapter));

  const CString row = Row(sample::kAdapterAlias, "1");
  {
    const ImportHook lost("WriteFile", LoseTheServerOfTheAdaptersCommand);
    Choose(dialog, IDC_INSTALLED_BOARDS, row);
    dialog.Click(IDC_REMOVE);
    ui::Answer(IDYES);
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("could not be removed (error 232)"));
    EXPECT_TRUE(reg::Exists(adapter));
  }
  Choose(dialog, IDC_INSTALLED_BOARDS, row);
  dialog.Click(IDC_REMOVE);
  ui::Answer(IDYES);
  Settle(dialog);
  EXPECT_FALSE(ui::HasMessage());
  EXPECT_FALSE(reg::Exists(adapter));
  CloseAll(dialog);
}

// The system's own dialogs install a network protocol, and the mark keeps ours still meanwhile.
TEST_F(Install, AProtocolIsMarkedWhileItsInstallerRunsAndTheListsStay) {
  CDialogInstallDevices::m_bUseRights = FALSE;
  const CString protocol = Definition("MSTCP");
  const struct {
    const char* installer;
    std::optional<CString> seen;
  } cases[] = {{"installer_doubles.dll,WitnessingInstall", "true"},
               {"missing.dll,WitnessingInstall", std::nullopt}};
  for (const auto& [installer, seen] : cases) {
    SCOPED_TRACE(installer);
    reg::Erase(protocol);
    reg::Erase(reg::Path(kKeyDlls, "MSTCP"));
    reg::Put(protocol, {{"Alias", "TCP/IP"},
                        {"IsDLL", "true"},
                        {"StillInstallable", "true"},
                        {"Installer", installer}});
    const ui::Window dialog = Open();
    Choose(dialog, IDC_AVAILABLE_BOARDS, "TCP/IP");
    dialog.Click(IDC_INSTALL);
    if (!seen) ui::Answer(IDOK);
    Settle(dialog);
    EXPECT_EQ(reg::Get(protocol, "SeenActive"), seen);
    EXPECT_EQ(reg::Get(protocol, "InstallerAktiv"), std::nullopt);
    EXPECT_EQ(reg::Exists(Board("MSTCP", "Double1")), seen.has_value());
    EXPECT_THAT(dialog.Item(IDC_INSTALLED_BOARDS).Rows(), ElementsAre(kFirstBoard));
    CloseAll(dialog);
  }
}

// Its installer hands over to the system's own dialogs, which may still be at work.
TEST_F(Install, TheServerInstallsAProtocolAndLeavesItsBoardWithoutANumber) {
  const ui::Window dialog = InstallNew("MSTCP", "TCP/IP");
  EXPECT_FALSE(ui::HasMessage());
  const CStringList boards = reg::SubKeysOf(reg::Path(kKeyDlls, "MSTCP"));
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(reg::Get(reg::Path(Board("MSTCP", boards[0]), kSubKeyNdi), "BoardMap"), std::nullopt);
  CloseAll(dialog);
}

TEST_F(Install, TheSelectedDefinitionIsInstalledWhateverItsAlias) {
  const ui::Window dialog = InstallNew("*VRMS201", "SAMPLE ADAPTER SA-200");
  EXPECT_TRUE(reg::Exists(Board("*VRMS201", "VRMS201_1")));
  EXPECT_FALSE(reg::Exists(reg::Path(kKeyDlls, sample::kAdapter)));
  CloseAll(dialog);
}

// Presses a button of the sample installer's question, whose caption names what it installs.
CString AnswerInstaller(int button) {
  const CString caption = ui::WaitForMessage().Text();
  ui::Answer(button);
  return caption;
}

// Two kinds of board whose aliases a search by text mixes up, each installed once, with the same
// installer. Every refill chooses the same interface again, and the buttons act on it.
TEST_F(Install, AfterEachRefillTheChosenInterfaceStaysChosenWhateverTheAliases) {
  CDialogInstallDevices::m_bUseRights = FALSE;
  const char* const kFirst = "*VRMT100";
  const char* const kSecond = "*VRMT101";
  const struct {
    const char* first;
    const char* second;
  } cases[] = {{"TEST CARD", "Test Card"}, {"Test Card Plus", "Test Card"}};
  for (const auto& [first, second] : cases) {
    SCOPED_TRACE(first);
    for (const auto& [deviceId, alias] : {std::pair(kFirst, first), std::pair(kSecond, second)}) {
      reg::Erase(reg::Path(kKeyDlls, deviceId));
      PutSampleDefinition(deviceId, alias);
      reg::Put(reg::Path(Board(deviceId, "Sample1"), kSubKeyNdi), {{"BoardMap", "1"}});
    }
    const ui::Window dialog = Open();
    const ui::Window installed = dialog.Item(IDC_INSTALLED_BOARDS);
    const ui::Window available = dialog.Item(IDC_AVAILABLE_BOARDS);

    // A cancelled installation shows the board of the kind that is there.
    Choose(dialog, IDC_AVAILABLE_BOARDS, second);
    dialog.Click(IDC_INSTALL);
    EXPECT_EQ(AnswerInstaller(IDCANCEL), second);
    Settle(dialog);
    EXPECT_EQ(installed.Selection(), Row(second, "1"));

    dialog.Click(IDC_REMOVE);
    EXPECT_THAT(ui::Answer(IDYES).c_str(), HasSubstr(Format("'%s <Board 1>'", second).c_str()));
    Settle(dialog);
    EXPECT_FALSE(reg::Exists(Board(kSecond, "Sample1")));
    EXPECT_TRUE(reg::Exists(Board(kFirst, "Sample1")));
    EXPECT_EQ(available.Selection(), second);

    dialog.Click(IDC_INSTALL);
    EXPECT_EQ(AnswerInstaller(IDOK), second);
    Settle(dialog);
    EXPECT_TRUE(reg::Exists(Board(kSecond, "Sample1")));
    EXPECT_FALSE(reg::Exists(Board(kFirst, "Sample2")));
    EXPECT_EQ(installed.Selection(), Row(second, "1"));
    dialog.Screenshot("install_aliases");
    CloseAll(dialog);
  }
}

// Without a row, neither command would have anything to act on.
TEST_F(Install, InstallAndRemoveStayDisabledWhileBothListsAreEmpty) {
  // A definition without an alias is not offered.
  reg::Erase(kKeyBoardDefinitions);
  reg::Put(Definition(sample::kBoard),
           {{"IsDLL", "true"}, {"Deinstaller", "SampleBoard.dll,SampleRemove"}});
  const ui::Window dialog = Open();
  ASSERT_EQ(dialog.Item(IDC_INSTALLED_BOARDS).Rows().size(), 1u);
  ASSERT_TRUE(dialog.Item(IDC_REMOVE).IsEnabled());
  dialog.Click(IDC_REMOVE);
  ui::Answer(IDYES);
  Settle(dialog);
  ASSERT_FALSE(reg::Exists(Board(sample::kBoard, sample::kBoardName)));

  const auto expectNothingToDo = [](const ui::Window& shown) {
    EXPECT_THAT(shown.Item(IDC_AVAILABLE_BOARDS).Rows(), IsEmpty());
    EXPECT_THAT(shown.Item(IDC_INSTALLED_BOARDS).Rows(), IsEmpty());
    EXPECT_FALSE(shown.Item(IDC_INSTALL).IsEnabled());
    EXPECT_FALSE(shown.Item(IDC_REMOVE).IsEnabled());
  };
  expectNothingToDo(dialog);
  dialog.Click(IDCANCEL);
  const ui::Window again = OpenDialog();
  expectNothingToDo(again);
  again.Screenshot("install_nothing");
  CloseAll(again);
}

TEST_F(Install, NothingIsRemovedWhenTheNumberHasGoneOrAnySetOfTheKindIsInUse) {
  const ui::Window dialog = Open();
  // Behind the dialog's back, which nobody tells about it.
  reg::Put(reg::Path(Board(sample::kBoard, sample::kBoardName), kSubKeyNdi), {{"BoardMap", "7"}});
  reg::Put(reg::Path(Board(sample::kBoard, "VRMS100_2"), kSubKeyNdi), {{"BoardMap", "8"}});
  Choose(dialog, IDC_INSTALLED_BOARDS, kFirstBoard);
  dialog.Click(IDC_REMOVE);
  ui::Answer(IDYES);
  EXPECT_EQ(ui::Answer(IDOK),
            "The interface 'Sample Board SB-100 <Board 1>' was not found. "
            "Nothing was removed.");
  EXPECT_TRUE(reg::Exists(Board(sample::kBoard, sample::kBoardName)));
  EXPECT_TRUE(reg::Exists(Board(sample::kBoard, "VRMS100_2")));

  reg::Put(Set(sample::kUserSet), {{kValueDeviceId, "*vrms100"}});
  SetOpenConnections(Through::kLogDevice, sample::kUserSet, 1);
  Choose(dialog, IDC_AVAILABLE_BOARDS, sample::kAdapterAlias);
  dialog.Click(IDCANCEL);
  const ui::Window again = OpenDialog();
  Choose(again, IDC_INSTALLED_BOARDS, Row(sample::kBoardAlias, "7"));
  again.Click(IDC_REMOVE);
  ui::Answer(IDYES);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("currently communicating"));
  EXPECT_TRUE(reg::Exists(Board(sample::kBoard, sample::kBoardName)));
  CloseAll(again);
}

// ---- Rights ----

// The install dialog of an open sheet, with the adapter chosen.
ui::Window OfferAdapter(const ui::Window& sheet) {
  sheet.Click(IDC_SELECT_INTERFACES);
  const ui::Window dialog = ui::WaitFor(kTitle);
  dialog.Item(IDC_AVAILABLE_BOARDS).ClickRow(sample::kAdapterAlias);
  return dialog;
}

CHILD_TEST(MayInstallOnlyWithRaisedRights) {
  LendEnglish();
  ui::Run run([] { return RunWQPCPanal(); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const ui::Window dialog = OfferAdapter(sheet);
  ASSERT_TRUE(dialog.Item(IDC_INSTALL).IsEnabled());
  dialog.Screenshot("install_lift");
  dialog.Click(IDC_INSTALL);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("no installation access rights"));
  EXPECT_FALSE(reg::Exists(reg::Path(kKeyDlls, sample::kAdapter)));
  dialog.Click(IDCANCEL);

  // The mode flags know only that the drivers' keys cannot be written.
  CDialogInstallDevices::m_bUseRights = FALSE;
  const ui::Window flagged = OfferAdapter(sheet);
  EXPECT_FALSE(flagged.Item(IDC_INSTALL).IsEnabled());
  flagged.Click(IDCANCEL);
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
}

TEST_F(Install, AUserWhoCannotWriteTheDriversKeysIsRefusedByTheServer) {
  ASSERT_EQ(WQSP_StartServer(), 0);
  const ProtectedKey services(kKeyServices);
  EXPECT_TRUE(ChildProcess("MayInstallOnlyWithRaisedRights", User::kRestricted).Passes());
}

// A user who may not change the configuration learns from his own settings what can be installed.
CHILD_TEST(InstallsOnlyWhatHisOwnSettingsAllow) {
  const CString own = reg::Path(kKeyBoardDefinitions, sample::kAdapter);
  for (const bool allowed : {false, true}) {
    if (allowed) {
      UniqueKey key;
      RegCreateKeyExA(HKEY_CURRENT_USER, own, 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(),
                      nullptr);
      RegSetValueExA(key.Get(), "StillInstallable", 0, REG_SZ,
                     reinterpret_cast<const BYTE*>("true"), 5);
    }
    LendEnglish();
    ui::Run run([] { return RunWQPCPanal(); });
    const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
    const ui::Window dialog = OfferAdapter(sheet);
    EXPECT_EQ(dialog.Item(IDC_INSTALL).IsEnabled(), allowed);
    dialog.Click(IDCANCEL);
    sheet.Click(IDCANCEL);
    EXPECT_EQ(run.Result(), 0);
  }
  RegDeleteTreeA(HKEY_CURRENT_USER, own);
}

TEST_F(Install, AUserWhoMayOnlyLookInstallsWhatHisOwnSettingsAllow) {
  ASSERT_EQ(WQSP_StartServer(), 0);
  const ProtectedKey services(kKeyServices), root(kKeyRoot);
  EXPECT_TRUE(ChildProcess("InstallsOnlyWhatHisOwnSettingsAllow", User::kRestricted).Passes());
}

// ---- The restart that a board asks for ----

struct ShutdownCall {
  int count = 0;
  UINT how = 0;
  bool privileged = false;
};
ShutdownCall g_shutdown;

std::vector<LUID_AND_ATTRIBUTES> Privileges() {
  UniqueHandle token;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put());
  DWORD size = 0;
  GetTokenInformation(token.Get(), TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> bytes(size);
  if (!GetTokenInformation(token.Get(), TokenPrivileges, bytes.data(), size, &size)) return {};
  const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(bytes.data());
  const LUID_AND_ATTRIBUTES* first = privileges->Privileges;
  return {first, first + privileges->PrivilegeCount};
}

LUID ShutdownPrivilege() {
  LUID luid = {};
  LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &luid);
  return luid;
}

bool HoldsShutdownPrivilege() {
  const LUID wanted = ShutdownPrivilege();
  for (const LUID_AND_ATTRIBUTES& each : Privileges()) {
    if (each.Luid.LowPart == wanted.LowPart && each.Luid.HighPart == wanted.HighPart)
      return each.Attributes & SE_PRIVILEGE_ENABLED;
  }
  return false;
}

void DropShutdownPrivilege() {
  UniqueHandle token;
  OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, token.Put());
  TOKEN_PRIVILEGES privileges = {1, {{ShutdownPrivilege(), 0}}};
  AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
}

BOOL WINAPI RecordShutdown(UINT how, DWORD) {
  g_shutdown = {g_shutdown.count + 1, how, HoldsShutdownPrivilege()};
  return TRUE;
}

class Restart : public Install {
 protected:
  Restart() {
    CDialogInstallDevices::m_bUseRights = FALSE;
    PutTestCard("installer_doubles.dll,RestartingInstall",
                {{"IsDLL", "true"}, {"NT_PrimaryDriver", "testdrv"}});
    DropShutdownPrivilege();
    g_shutdown = {};
  }

  void RequestRestart(const char* kind) {
    reg::Put(reg::Path(kKeyDefDevices, "NT_Services", "testdrv", kSubKeyNdi),
             {{"RestartRequest", kind}});
  }

  ui::Window InstallTestCard(DWORD mode = 0) {
    const ui::Window dialog = Open(mode);
    Choose(dialog, IDC_AVAILABLE_BOARDS, kTestCardAlias);
    dialog.Click(IDC_INSTALL);
    return dialog;
  }

  const ImportHook m_exit{"ExitWindowsEx", &RecordShutdown};
};

TEST_F(Restart, YesRestartsOrShutsDownWithThePrivilegeThatItNeeds) {
  const struct {
    const char* request;
    const char* question;
    UINT how;
  } cases[] = {{"Reboot", "you must restart Windows", EWX_REBOOT},
               {"shutdown", "switch off the computer", EWX_SHUTDOWN}};
  for (const auto& [request, question, how] : cases) {
    SCOPED_TRACE(request);
    RequestRestart(request);
    reg::Erase(reg::Path(kKeyDlls, kTestCard));
    const ui::Window dialog = InstallTestCard();
    EXPECT_THAT(ui::Answer(IDNO).c_str(), HasSubstr(question));
    EXPECT_EQ(g_shutdown.count, 0);
    Choose(dialog, IDC_AVAILABLE_BOARDS, kTestCardAlias);
    dialog.Click(IDC_INSTALL);
    ui::Answer(IDYES);
    EXPECT_EQ(g_shutdown.count, 1);
    EXPECT_EQ(g_shutdown.how, how);
    EXPECT_TRUE(g_shutdown.privileged);
    g_shutdown = {};
    DropShutdownPrivilege();
    CloseAll(dialog);
  }
}

TEST_F(Restart, ASetUpProgramIsLeftAMarkAndNothingIsAsked) {
  RequestRestart("Reboot");
  const ui::Window dialog = InstallTestCard(WQSP_MODE_SETUP);
  Settle(dialog);
  EXPECT_FALSE(ui::HasMessage());
  EXPECT_EQ(reg::Get(R"(SOFTWARE\VORMANT\ZOLMA\2.0\General\Setup)", "Restart"), "true");
  CloseAll(dialog);
}

TEST_F(Restart, NoRequestOfTheDriverAsksNothing) {
  const ui::Window dialog = InstallTestCard();
  Settle(dialog);
  EXPECT_FALSE(ui::HasMessage());
  EXPECT_TRUE(reg::Exists(Board(kTestCard, "Double1")));
  CloseAll(dialog);
}

// ---- The lists ----

TEST_F(Install, BoardsThatAreNotReadyCarryAWarningAndCanBeLeftOut) {
  reg::Put(reg::Path(Board(sample::kBoard, sample::kBoardName), kSubKeyNdi), {{"State", "128"}});
  reg::Put(reg::Path(Board(sample::kAdapter, "VRMS200_1"), kSubKeyNdi),
           {{"State", "512"}, {"BoardMap", "1"}});
  const ui::Window dialog = Open();
  const ui::Window installed = dialog.Item(IDC_INSTALLED_BOARDS);
  EXPECT_EQ(installed.RowIcon(kFirstBoard), CListBoxHorScroll::kWarningIcon);
  EXPECT_EQ(installed.RowIcon(Row(sample::kAdapterAlias, "1")), CListBoxHorScroll::kBoardIcon);

  dialog.Click(IDC_ONLY_READY_BOARDS);
  EXPECT_THAT(installed.Rows(), ElementsAre(Row(sample::kAdapterAlias, "1")));
  GuardedBuffer mode;
  WQSP_SpecialGetValue(kServiceValueBoardDispMode, mode.data(), &mode.size);
  EXPECT_EQ(mode.Text(), "1");
  dialog.Click(IDCANCEL);

  const ui::Window again = OpenDialog();
  EXPECT_TRUE(again.Item(IDC_ONLY_READY_BOARDS).IsChecked());
  again.Click(IDC_ONLY_READY_BOARDS);
  EXPECT_EQ(again.Item(IDC_INSTALLED_BOARDS).Rows().size(), 2u);
  CloseAll(again);
}

TEST_F(Install, EachClickOnAHeadingSortsTheOtherWayRoundInEitherList) {
  const ui::Window dialog = Open();
  const ui::Window available = dialog.Item(IDC_AVAILABLE_BOARDS);
  available.ClickColumn(0);
  EXPECT_THAT(available.Rows(), ElementsAre(sample::kAdapterAlias, sample::kBoardAlias));
  available.ClickColumn(0);
  EXPECT_THAT(available.Rows(), ElementsAre(sample::kBoardAlias, sample::kAdapterAlias));
  dialog.Item(IDC_INSTALLED_BOARDS).ClickColumn(0);
  available.ClickColumn(0);
  EXPECT_THAT(available.Rows(), ElementsAre(sample::kBoardAlias, sample::kAdapterAlias));
  CloseAll(dialog);
}

TEST_F(Install, ADefinitionThatCannotBeInstalledCanStillBeSelected) {
  for (const reg::Values& values :
       {reg::Values{{"StillInstallable", "false"}}, reg::Values{{"PnPW2K", "TRUE"}},
        reg::Values{{"Installer", ""}}}) {
    PutTestCard("SampleBoard.dll,SampleInstall", values);
    const ui::Window dialog = Open();
    Choose(dialog, IDC_AVAILABLE_BOARDS, kTestCardAlias);
    EXPECT_EQ(dialog.Item(IDC_AVAILABLE_BOARDS).Selection(), kTestCardAlias);
    EXPECT_FALSE(dialog.Item(IDC_INSTALL).IsEnabled());
    CloseAll(dialog);
  }
}

// ---- The page's buffer ----

// Mends: a save that failed went on to install.
TEST_F(Install, UnsavedEditsAreSavedFirstOrNothingIsInstalled) {
  StartPanel();
  sheet.Item(IDC_LOG_DEVICES).ClickRow(sample::kUserSet);
  const ui::Window dialog = OpenDialog();
  Choose(dialog, IDC_AVAILABLE_BOARDS, sample::kAdapterAlias);
  dialog.Click(IDC_INSTALL);
  EXPECT_THAT(ui::Answer(IDCANCEL).c_str(), HasSubstr("must be saved before installation"));
  EXPECT_FALSE(reg::Exists(reg::Path(kKeyDlls, sample::kAdapter)));

  // Somebody else has changed the configuration since the page loaded it.
  reg::Put(kKeyRoot, {{"LastChangeDate", "9999/12/31 23:59:59:999"}});
  dialog.Click(IDC_INSTALL);
  ui::Answer(IDOK);
  EXPECT_THAT(ui::Answer(IDCANCEL).c_str(), HasSubstr("will be overwritten"));
  Settle(dialog);
  EXPECT_FALSE(ui::HasMessage());
  EXPECT_FALSE(reg::Exists(reg::Path(kKeyDlls, sample::kAdapter)));
  EXPECT_EQ(Assignment(), sample::kCellBusSet);

  // Nor after a save that failed.
  {
    const ProtectedKey assignment(reg::Path(kKeyLogNames, kDefaultLogName), Writers::kNobody);
    dialog.Click(IDC_INSTALL);
    ui::Answer(IDOK);
    ui::Answer(IDYES);
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("could not be changed (error 5)"));
    Settle(dialog);
    EXPECT_FALSE(ui::HasMessage());
    EXPECT_FALSE(reg::Exists(reg::Path(kKeyDlls, sample::kAdapter)));
  }

  dialog.Click(IDC_INSTALL);
  ui::Answer(IDOK);
  ui::Answer(IDYES);
  EXPECT_THAT(ui::Answer(IDNO).c_str(), HasSubstr("to access 'SA-200(CellBus)'"));
  Settle(dialog);
  EXPECT_EQ(Assignment(), sample::kUserSet);
  EXPECT_TRUE(reg::Exists(Board(sample::kAdapter, "VRMS200_1")));
  CloseAll(dialog);
}

TEST_F(Install, ChangesRefillTheDialogAndCloseThenReloadsThePage) {
  StartPanel();
  const ui::Window sets = sheet.Item(IDC_LOG_DEVICES);
  sets.ClickRow(sample::kUserSet);
  OpenDialog().Click(IDCANCEL);
  EXPECT_EQ(sets.Selection(), sample::kUserSet) << "nothing changed, so the edit stays";

  const ui::Window dialog = OpenDialog();
  const ui::Window installed = dialog.Item(IDC_INSTALLED_BOARDS);
  Choose(dialog, IDC_INSTALLED_BOARDS, kFirstBoard);
  // A board that takes the chosen one's place in the list.
  reg::Put(reg::Path(Board(sample::kAdapter, "VRMS200_1"), kSubKeyNdi), {{"BoardMap", "1"}});
  for (WPARAM count = 0; count < 3; ++count)
    PostMessageA(dialog.Handle(), kMessageRegNotify, count, 0);
  EXPECT_TRUE(WaitUntil([&] { return installed.Rows().size() == 2; }));
  Settle(dialog);
  EXPECT_EQ(installed.Rows()[0], Row(sample::kAdapterAlias, "1"));
  EXPECT_EQ(installed.Selection(), kFirstBoard);
  dialog.Click(IDCANCEL);
  EXPECT_EQ(sets.Selection(), sample::kCellBusSet);
  sheet.Click(IDCANCEL);
  EXPECT_EQ(m_run->Result(), 0);
}

// The connection stays broken, so in a process of its own.
CHILD_TEST(AfterAFailedReloadThePageShowsThatItHoldsNothing) {
  LendEnglish();
  ui::Run run([] { return RunWQPCPanal(); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const ui::Window sets = sheet.Item(IDC_LOG_DEVICES);
  ASSERT_GT(sets.Rows().size(), 1u);
  sheet.Click(IDC_SELECT_INTERFACES);
  const ui::Window dialog = ui::WaitFor(kTitle);
  // Something has changed, so Close reads the configuration again. Sent, not posted: a posted
  // change could still wait behind the click.
  SendMessageA(dialog.Handle(), kMessageRegNotify, 0, 0);
  {
    const ImportHook lost("WriteFile", LoseTheServerOfTheAccessPoints);
    dialog.Click(IDCANCEL);
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("could not be read"));
  }
  Settle(sheet);
  EXPECT_THAT(sets.Rows(), ElementsAre("<None>"));
  sheet.Click(IDCANCEL);
  run.Result();
}

TEST_F(Install, AfterAFailedReloadAtCloseThePageShowsNoSetThatItHasLost) {
  EXPECT_TRUE(ChildProcess("AfterAFailedReloadThePageShowsThatItHoldsNothing").Passes());
}

// The reload after an installation takes the assignments anew: the check of changed access paths
// that OK then runs has each of them once.
TEST_F(Install, AnAccessPathChangedAfterTheReloadIsReportedOnce) {
  const ui::Window dialog = Open();
  Choose(dialog, IDC_AVAILABLE_BOARDS, sample::kAdapterAlias);
  dialog.Click(IDC_INSTALL);
  EXPECT_THAT(ui::Answer(IDNO).c_str(), HasSubstr("to access 'SA-200(CellBus)'"));
  Settle(dialog);
  dialog.Click(IDCANCEL);

  sheet.Item(IDC_LOG_DEVICES).ClickRow(sample::kUserSet);
  sheet.Click(IDOK);
  const std::string changes = ui::Answer(IDOK).c_str();
  EXPECT_THAT(changes, HasSubstr("Q9ONLINE => Test bench"));
  EXPECT_EQ(changes.find("Q9ONLINE =>"), changes.rfind("Q9ONLINE =>")) << changes;
  EXPECT_EQ(m_run->Result(), 0);
  EXPECT_EQ(Assignment(), sample::kUserSet);
}

// Nothing starts this watcher, but a caller may: it counts each change of the tree that it watches.
TEST_F(Install, TheRegistryWatcherPostsEachChangeOfItsTree) {
  const Owned<HWND, DestroyWindow> window(
      CreateWindowA("STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
  const WatchNotifyParams params = {true, kKeyDlls, window.Get()};
  g_bWatchNotifications = true;
  std::atomic<bool> ended = false;
  std::thread watcher([&] {
    WatchForRegistryNotifications(const_cast<WatchNotifyParams*>(&params));
    ended = true;
  });
  std::vector<WPARAM> counts;
  int change = 0;
  for (const size_t wanted : {1u, 2u}) {
    // Until the watcher has registered, a change passes unseen: each try is a new one.
    EXPECT_TRUE(WaitUntil([&] {
      reg::Put(reg::Path(Board(sample::kBoard, sample::kBoardName), kSubKeyNdi),
               {{"BoardMap", std::to_string(++change)}});
      MSG message = {};
      while (PeekMessageA(&message, window.Get(), kMessageRegNotify, kMessageRegNotify, PM_REMOVE))
        counts.push_back(message.wParam);
      return counts.size() >= wanted;
    }));
  }
  // It ends at the next change that it sees.
  g_bWatchNotifications = false;
  EXPECT_TRUE(WaitUntil([&] {
    reg::Put(kKeyDlls, {{"Woken", std::to_string(++change)}});
    return ended.load();
  }));
  watcher.join();
  std::vector<WPARAM> expected(counts.size());
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(counts, expected);
}

TEST_F(Install, APanelThatIsToInstallFirstOpensTheDialogOnce) {
  const struct {
    const char* name;
    DWORD mode;
    bool withSets;
  } cases[] = {{"asked for", WQSP_MODE_INSTALL, true}, {"without any set", 0, false}};
  for (const auto& [name, mode, withSets] : cases) {
    SCOPED_TRACE(name);
    // Nor any board, which would be given its sets.
    if (!withSets) {
      reg::Erase(kKeyLogDevices);
      reg::Erase(kKeyDlls);
    }
    LendEnglish();
    m_run.emplace([mode] { return RunWQPCPanal(nullptr, nullptr, mode); });
    ui::WaitFor(kTitle).Click(IDCANCEL);
    sheet = ui::WaitFor(ui::kPanelTitle);
    const ui::Window page(GetParent(sheet.Item(IDC_LOG_DEVICES).Handle()));
    page.Act(WM_PAINT);
    Settle(page);
    EXPECT_TRUE(sheet.IsEnabled()) << "the dialog has come back";
    sheet.Click(IDCANCEL);
    EXPECT_EQ(m_run->Result(), 0);
  }
}

}  // namespace
