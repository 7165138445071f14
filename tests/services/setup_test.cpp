// The set-up operations: conversion, machine recognition, automatic installation and board sets.
#include "machine.h"
#include "services/q9ixaSS_from_definition.h"
#include "services/q9ixaSS_shift_up.h"
#include "services/q9ixadlg_auto_install.h"
#include "services/q9ixadlg_board_sets.h"
#include "services/q9ixadlg_setup.h"
#include "services/running_mode.h"
#include "support/sample.h"
#include "support/ui.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

constexpr char kId[] = "*VRMT100";

class SetupTest : public MachineTest {
 protected:
  SetupTest() {
    g_bSetupMode = g_bBackgroundStart = FALSE;
    g_bUpdateMode = TRUE;
    g_uac.reset();
  }
};

using Conversion = SetupTest;

TEST_F(Conversion, CallsTheEntriesThatVersionAndModeAskFor) {
  const Environment path = LibraryOnPath(SuiteFile("recording_library.dll"), "Q9EINSTX.DLL");
  const struct {
    const char* version;
    BOOL setupMode;
    LONG result;
    reg::Values calls;
  } cases[] = {
      {nullptr, FALSE, 11, {{"version", ""}}},
      {"V19.9", TRUE, 12, {{"version", ""}, {"setup", ""}}},
      {"V20.0", TRUE, 12, {{"setup", ""}}},
      {"V3.0", FALSE, 0, {}},
  };
  for (const auto& each : cases) {
    reg::Erase(kKeyRoot);
    reg::Put(reg::Path(kKeyRoot, "Calls"));
    if (each.version) reg::Put(kKeyRoot, {{"WQSP_Version", each.version}});
    g_bSetupMode = each.setupMode;
    CString version;
    EXPECT_EQ(WQSP_Konvertierung(version), each.result);
    EXPECT_EQ(version, each.version ? each.version : "2.0 oder niedriger");
    EXPECT_EQ(reg::ValuesOf(reg::Path(kKeyRoot, "Calls")), each.calls);
  }
  EXPECT_EQ(WQSP_NT_ServicesUpdateLinks(), 13);
}

TEST_F(Conversion, AMissingLibraryIsAnErrorButAMissingEntryIsNone) {
  ui::Run run(WQSP_NT_ServicesUpdateLinks);
  EXPECT_EQ(ui::Answer(IDOK), "Cannot start file 'Q9EINSTX.DLL'.");
  EXPECT_EQ(run.Result(), 8102);
  const Environment path = LibraryOnPath(ShippedFile("Q9ONLINX.dll"), "Q9EINSTX.DLL");
  EXPECT_EQ(WQSP_NT_ServicesUpdateLinks(), 0);
}

using Machine = SetupTest;

TEST_F(Machine, KeepsTheOnBoardDefinitionOnlyIfItsBiosNamesAModelThatHasIt) {
  const CString models = reg::Path(kKeyDefDevices, "WQs");
  reg::Put(reg::Path(models, "VORMANT WQ 1"), {{"ONL", "0x1"}, {"EPR", "1"}});
  reg::Put(reg::Path(models, "VORMANT WQ 2"), {{"ONL", "2"}, {"EPR", "03"}});
  reg::Put(reg::Path(models, "VORMANT WQ 3"), {{"ONL", "3"}, {"EPR", "-1"}});
  const struct {
    const char* rom;
    const char* found;
    bool keepsDefinition = false;
  } cases[] = {
      {"VORMANT WQ 1  (c) made up", "1 VORMANT WQ 1/WQ 34 EPrommer/*VRMA001", true},
      {"VORMANT WQ 2\xE4x", "1 VORMANT WQ 2/WQ 31,WQ 32,WQ 33 EPrommer/*VRM9020"},
      {"VORMANT WQ 3", "1 VORMANT WQ 3/none/none"},
      {"VORMANT WQ 45678901234567", "1 VORMANT WQ 45678901234567/none/none"},
      {"VORMANT  WQ 1", "0 PC/none/none"},
      {"Vormant WQ 1", "0 PC/none/none"},
  };
  for (const auto& each : cases) {
    reg::PutRaw(kKeyWqsp, "WQSP_ROM", {REG_BINARY, each.rom});
    CString text, eprommer, onBoard;
    const BOOL known = WQSP_WqBiosLookup(text, eprommer, onBoard);
    EXPECT_EQ(Format("%d ", known) + text + '/' + eprommer + '/' + onBoard, each.found);

    reg::Put(reg::Path(Definition("*VRMA001"), "Params"));
    EXPECT_EQ(AutoInstallWqOnBoard("LINE"), 0);
    EXPECT_EQ(reg::Exists(Definition("*VRMA001")), each.keepsDefinition) << each.rom;
  }
}

TEST_F(Machine, TheRemoteAccessSoftwareIsComparedByItsNumbers) {
  constexpr char kKey[] = R"(SOFTWARE\VORMANT\VXTSW\MODMLINK)";
  reg::Put(Ndi(Set("Remote")), {{"PropSheet", "q9wtscpx.dll,Edit"}});
  reg::Put(Ndi(Set("Other")), {{"PropSheet", "other.dll,Edit"}});
  const std::pair<const char*, bool> cases[] = {{"V6.1.10.0", false}, {"V10.0", false},
                                                {"V6.1.2", false},    {"", false},
                                                {"V6.1.1.9", true},   {"K5.12", true}};
  for (const auto& [version, obsolete] : cases) {
    reg::Put(kKey, {{"TechnVersion", version}});
    EXPECT_EQ(IsModemlinkObsolete("Remote"), obsolete) << version;
  }
  EXPECT_FALSE(IsModemlinkObsolete("Other"));
  reg::Erase(kKey);
}

class Installing : public SetupTest {
 protected:
  static void Define(const char* id) {
    reg::Put(Definition(id), {{"IsDLL", "true"}, {"Installer", "demo.dll,Install"}});
  }
  static size_t BoardsOf(const char* id) {
    const CString key = reg::Path(kKeyDlls, id);
    return reg::Exists(key) ? reg::SubKeysOf(key).size() : 0;
  }
  static CString Pending(const char* id) { return reg::Path(kKeyRoot, "AutoInstall", id); }
};

TEST_F(Installing, APendingBoardIsInstalledNumberedAndOffered) {
  sample::Import();
  reg::Put(AccessPoint("SERVICE"), {{"DefaultNetType", "CELLBUS"}});
  reg::Put(Pending(sample::kAdapter), {{"BringPropertys", sample::kAdapterSet}});
  g_bUpdateMode = FALSE;
  AutoInstall(TRUE, "SERVICE");
  ASSERT_TRUE(reg::Exists(Pending(sample::kAdapter)));
  ASSERT_EQ(BoardsOf(sample::kAdapter), 0u);

  g_bUpdateMode = TRUE;
  ui::Run run([] { return AutoInstall(TRUE, "SERVICE"), 0; });
  ui::Answer(IDYES);
  run.Result();
  EXPECT_FALSE(reg::Exists(reg::Path(kKeyRoot, "AutoInstall")));
  EXPECT_EQ(reg::Get(AccessPoint("SERVICE"), "LogDevice"), CString(sample::kAdapterSet));
  const CString board = *reg::Get(Set(sample::kAdapterSet), "Unit");
  EXPECT_EQ(reg::Get(Ndi(reg::Path(kKeyDlls, sample::kAdapter, board)), "BoardMap"), CString("1"));

  GuardedBuffer noted;
  RegGetValueA(HKEY_CURRENT_USER, kKeyWqsp, "CurrentTempLogdevice", RRF_RT_REG_SZ, nullptr,
               noted.data(), &noted.size);
  EXPECT_EQ(noted.Text(), sample::kAdapterSet);
}

TEST_F(Installing, TheRemoteAdapterShowsItsPropertiesUnlessTheRunIsSilent) {
  constexpr char kRemote[] = "*VRMA011";
  reg::Put(Ndi(Set("RX Adapter")), {{"PropSheet", "recording_library.dll,Properties"}});
  for (const BOOL silent : {TRUE, FALSE}) {
    reg::Erase(Definition(kRemote));
    Define(kRemote);
    AutoInstall(kRemote, silent, "");
    EXPECT_EQ(reg::Get(reg::Path(kKeyRoot, "Calls"), "properties").value_or("not shown"),
              silent ? "not shown" : "RX Adapter");
  }
}

TEST_F(Installing, MostDefinitionsGetOneAttemptAndNeedAnInstallerEntry) {
  for (const char* id : {kId, "*VRMA070", "*VRMT200"}) Define(id);
  reg::Put(Definition("*VRMT200"), {{"Installer", "demo.dll,"}});
  for (const auto& [id, boards] : {std::pair{kId, 1u}, {"*VRMA070", 2u}, {"*VRMT200", 0u}}) {
    AutoInstall(id, TRUE, "");
    AutoInstall(id, TRUE, "");
    EXPECT_EQ(BoardsOf(id), boards) << id;
    EXPECT_EQ(reg::Get(Definition(id), "OnceAutoInstalled"), CString("true"));
  }
}

TEST_F(Installing, AFailedRequestLeavesNoMarks) {
  reg::Put(Definition(kId), {{"Installer", "demo.dll,Install"}, {"NT_PrimaryDriver", "DemoDrv"}});
  reg::Put(kKeyWqsp, {{"Silent", "stale"}, {"Installation", "stale"}});
  AutoInstall(kId, TRUE, "");
  EXPECT_THAT(reg::ValuesOf(kKeyWqsp), IsEmpty());
}

TEST_F(Installing, RunOnceEntriesGoAsideOnlyForAUserWhoMayInstall) {
  reg::Put(kKeyRunOnce, {{"Later", "later.exe"}});
  AutoInstall(kId, TRUE, "");
  EXPECT_FALSE(reg::Exists(kKeyRunOnceBackup)) << "this definition does not need it";

  g_uac = std::make_unique<CQ9IxaAcc>(0);
  ASSERT_FALSE(g_uac->CanInstallDrivers());
  AutoInstall("*VRMA040", TRUE, "");
  EXPECT_FALSE(reg::Exists(kKeyRunOnceBackup));

  g_uac.reset();
  AutoInstall("*VRMA042", TRUE, "");
  EXPECT_TRUE(reg::Exists(kKeyRunOnceBackup));
}

// A window in front that shows another title each time it is asked, and so looks new to the
// watcher.
class FrontWindow {
 public:
  using Controls = std::vector<std::pair<const char*, int>>;

  explicit FrontWindow(const Controls& controls) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = "Front";
    RegisterClassA(&windowClass);
    m_window = CreateWindowA("Front", "", WS_POPUP | WS_VISIBLE, 0, 0, 99, 99, 0, 0, 0, 0);
    for (const auto& [type, id] : controls) {
      CreateWindowA(type, "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, m_window,
                    reinterpret_cast<HMENU>(id), 0, 0);
    }
    EXPECT_TRUE(SetForegroundWindow(m_window));
  }
  ~FrontWindow() { DestroyWindow(m_window); }

  // The title that the watcher sets, followed by " OK" if it presses that button.
  CString Watch(BOOL click) {
    s_seen.Empty();
    InstallDialogWatch watch{click, kId};
    WQSP_WatchInstallDialog(&watch);
    for (MSG message; PeekMessageA(&message, 0, 0, 0, PM_REMOVE);) DispatchMessageA(&message);
    return s_seen;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    static int titles = 0;
    char* text = reinterpret_cast<char*>(l);
    if (message == WM_GETTEXT) return std::snprintf(text, w, "%d", ++titles);
    if (message == WM_SETTEXT) s_seen += text;
    if (message == WM_COMMAND && w == IDOK) s_seen += " OK";
    return DefWindowProcA(window, message, w, l);
  }

  static inline CString s_seen;
  HWND m_window;
};

TEST_F(Installing, TheWatcherTouchesOnlyADialogWithExactlyTheInstallersControls) {
  reg::Put(Definition(kId), {{"Alias", "Demo"}});
  const FrontWindow::Controls installer = {
      {"Static", 0x6C},  {"ListBox", 0x6A}, {"ListBox", 0x64}, {"Static", 0x6D}, {"ListBox", 0x6B},
      {"ListBox", 0x6E}, {"Button", 0x67},  {"Button", 0x68},  {"Button", 0x65}, {"Button", 1},
      {"Button", 2},     {"Static", 0x69},  {"Static", 0x66},  {"Static", 0x6F}};
  EXPECT_EQ(FrontWindow(installer).Watch(FALSE), "Installation - Demo");
  EXPECT_EQ(FrontWindow(installer).Watch(TRUE), "Installation - Demo OK");

  std::vector<FrontWindow::Controls> others(5, installer);
  others[0].clear();
  others[1].pop_back();
  others[2].push_back({"Static", 0x70});
  others[3][4].first = "Edit";
  others[4][13].second = 0x70;
  for (const auto& controls : others) EXPECT_EQ(FrontWindow(controls).Watch(TRUE), "");
}

class BoardSets : public SetupTest {
 protected:
  static void Define(const char* name, const char* id = kId, const char* type = "RING") {
    reg::Put(NetType("RING"));
    reg::Put(kKeyLogDevices);
    reg::Put(DefaultSet(name), {{"DeviceID", id}, {"CP_TYPE", type}, {"address", "2"}});
    reg::Put(Ndi(DefaultSet(name)));
  }

  static void Create(const char* board, const char* display, const char* number,
                     const char* id = kId, const char* hardwareId = "") {
    const CStringList definitions = reg::SubKeysOf(kKeyDefaultLogDevices);
    WQSP_DeviceAllLogDevicesCreate(id, hardwareId, board, display, number, &definitions);
  }

  static CStringList Sets() { return reg::SubKeysOf(kKeyLogDevices); }
};

TEST_F(BoardSets, AreCopiedFromTheDefinitionsThatFitTheBoard) {
  Define("Demo(Ring)");
  Define("Demo(Star)", kId, "STAR");
  Define("Other(Ring)", "*VRMT200");
  Create("cp_k4_1", "", "1", kId, R"(PCI\DEMO)");
  Create("Demo2", "", " 2", kId, "*vrm1234");

  ASSERT_THAT(Sets(), ElementsAre("Demo(Ring)", "Demo(Ring)<Board 2>"));
  const reg::Values defaults = reg::ValuesOf(DefaultSet("Demo(Ring)"));
  reg::Values first = defaults, second = defaults;
  first.insert({{"Unit", "cp_k4_1"}, {"L4DEVNAME", "cp_k4_1"}, {"HardwareID", R"(PCI\DEMO)"}});
  second.insert({"Unit", "Demo2"});
  EXPECT_EQ(reg::ValuesOf(Set(Sets()[0])), first);
  EXPECT_EQ(reg::ValuesOf(Set(Sets()[1])), second);
  EXPECT_EQ(reg::ValuesOf(Ndi(Set(Sets()[0]))), (reg::Values{{"DefLogDevice", "Demo(Ring)"}}));
  EXPECT_EQ(reg::Get(Ndi(DefaultSet("Demo(Ring)")), "DefLogDevice"), CString("Demo(Ring)"));
}

TEST_F(BoardSets, OneServesAllBoardsIfTheDefinitionSaysSo) {
  Define("Demo(Ring)");
  reg::Put(Definition(kId), {{"OneLogDeviceOnly", "True"}});
  Create("Demo2", "Demo card", "2");
  EXPECT_THAT(Sets(), ElementsAre("Demo(Ring)"));
  EXPECT_EQ(reg::Get(Set("Demo(Ring)"), "Unit"), CString("Multiple boards possible"));
}

TEST_F(BoardSets, AnExistingOneKeepsItsValuesAndForANetworkBoardItsUnit) {
  for (const auto& [id, unit] : reg::Values{{kId, "New"}, {"*VRM9031", "Old"}}) {
    Define("Demo(Ring)", id);
    reg::Put(Set("Demo(Ring)"), {{"Unit", "Old"}, {"address", "9"}});
    Create("New", "", "1", id);
    EXPECT_EQ(reg::ValuesOf(Set("Demo(Ring)")), (reg::Values{{"Unit", unit}, {"address", "9"}}));
  }
}

TEST_F(BoardSets, ABoardWhoseNameIsTakenGetsAHigherNumber) {
  Define("Demo(Ring)");
  reg::Put(Set("Card"), {{"Unit", "Demo1"}});
  reg::Put(Set("Card<Board 2>"), {{"Unit", "Demo2"}});
  Create("Demo3", "Card", "1");
  EXPECT_EQ(reg::ValuesOf(Set("Card")), (reg::Values{{"Unit", "Demo1"}})) << "it has no Ndi key";

  reg::Put(Ndi(Service("Demo3")));
  Create("Demo3", "Card", "1");
  EXPECT_EQ(reg::Get(Set("Card<Board 3>"), "Unit"), CString("Demo3"));
  EXPECT_EQ(reg::Get(Ndi(Service("Demo3")), "BoardMap"), CString("3"));
}

TEST_F(BoardSets, TheNextNumberFollowsTheDigitsThatTheNameShows) {
  Define("Demo(Ring)");
  reg::Put(Ndi(Service("Demo9")));
  const struct {
    const char *number, *taken, *name, *map;
  } cases[] = {
      {" 2", "Card<Board 2>", "Card<Board 3>", "3"},
      {"-2", "Card<Board -2>", "Card", "1"},
  };
  for (const auto& [number, taken, name, map] : cases) {
    reg::Erase(kKeyLogDevices);
    reg::Put(Set(taken), {{"Unit", "Demo8"}});
    Create("Demo9", "Card", number);
    EXPECT_EQ(reg::Get(Set(name), "Unit"), CString("Demo9")) << number;
    EXPECT_EQ(reg::Get(Ndi(Service("Demo9")), "BoardMap"), CString(map)) << number;
  }
}

TEST_F(BoardSets, ASetWithACutNameIsTakenOverUnderTheFullOne) {
  const CString card = LongText(40);
  const struct {
    const char* definition;
    CString display;
    CString cutName;
    CString name;
  } cases[] = {
      {"Demo(Ring)", card, LongText(32) + "...", card},
      {"TCP/IP(Auto)", CString("TCP/IP -> ") + card,
       CString("TCP/IP(Auto) -> ") + LongText(22) + "...", CString("TCP/IP(Auto) -> ") + card},
  };
  for (const auto& each : cases) {
    reg::Erase(kKeyRoot);
    Define(each.definition);
    reg::Put(Set(each.cutName), {{"address", "9"}});
    Create("Demo1", each.display, "1");
    EXPECT_THAT(Sets(), ElementsAre(each.name));
    EXPECT_EQ(reg::Get(Set(each.name), "address"), CString("9"));
  }
}

TEST_F(BoardSets, ADefinitionThatYieldsNoSetChangesNoOther) {
  Define("TCP/IP(Auto)");
  reg::Put(reg::Path(DefaultSet("TCP/IP(Auto)"), "NotSuported"), {{"Air", ""}});
  reg::Put(Set("TCP/IP(Auto)"), {{"Unit", "Demo1"}});
  reg::Put(Set("Card"), {{"Unit", "Demo1"}});
  const CStringList before = reg::Dump(kKeyLogDevices);
  Create("Demo2", "TCP/IP -> Air card", "1");
  EXPECT_EQ(reg::Dump(kKeyLogDevices), before) << "not supported";

  Define("Demo(Ring)");
  Create("Demo2", R"(Card\Inner)", "1");
  EXPECT_EQ(reg::Dump(kKeyLogDevices), before) << "a backslash";

  reg::Erase(DefaultSet("TCP/IP(Auto)"));
  {
    const UnreadableKey part(Ndi(DefaultSet("Demo(Ring)")));
    Create("Demo2", "Card", "1");
  }
  EXPECT_EQ(reg::Dump(kKeyLogDevices), before) << "a failed copy";
}

TEST_F(BoardSets, ABackgroundStartNotesTheStateOfTheBoard) {
  constexpr char kShortId[] = R"(PCI\VEN_1234&DEV_5678)";
  const CString hardwareId = CString(kShortId) + "&REV_02";
  Define("Demo(Ring)");
  reg::Put(Device(hardwareId), {{"Present", "false"}});
  reg::Put(Device(kShortId), {{"Location", "Slot 3"}});
  g_bBackgroundStart = TRUE;
  Create("Demo1", "", "1", kId, hardwareId);
  EXPECT_EQ(reg::Get(Set("Demo(Ring)"), "HardwareID"), CString(kShortId));
  EXPECT_THAT(reg::ValuesOf(Ndi(Set("Demo(Ring)"))),
              IsSupersetOf(reg::Values{{"Location", "Slot 3"}, {"IsDeact", "false"}}));

  reg::Put(Device(kShortId), {{"Problem", "22"}});
  Create("Demo1", "", "1");
  EXPECT_EQ(reg::Get(Ndi(Set("Demo(Ring)")), "IsDeact"), CString("true"));
}

using Shifting = SetupTest;

TEST_F(Shifting, RaisesTheNumbersOfBoardsAndInTheNamesOfSets) {
  const CString board = reg::Path(kKeyDlls, kId, "a");
  reg::Put(Ndi(board), {{"BoardMap", "9"}});
  reg::Put(Ndi(reg::Path(board, "Inner")), {{"BoardMap", "1"}});
  // Only leading digits count.
  const CString blank = reg::Path(kKeyDlls, kId, "b"), sign = reg::Path(kKeyDlls, kId, "c");
  reg::Put(Ndi(blank), {{"BoardMap", " 9"}});
  reg::Put(Ndi(sign), {{"BoardMap", "-5"}});
  WQSP_BoardMapShiftUp(kKeyDlls);
  EXPECT_EQ(reg::Get(Ndi(board), "BoardMap"), CString("10"));
  EXPECT_EQ(reg::Get(Ndi(reg::Path(board, "Inner")), "BoardMap"), CString("1"));
  EXPECT_EQ(reg::Get(Ndi(blank), "BoardMap"), CString("1"));
  EXPECT_EQ(reg::Get(Ndi(sign), "BoardMap"), CString("1"));

  for (const char* name : {"A<Board 8>", "A<Board 9>", "B", "C<Board x>", "D<Board 1>x"}) {
    reg::Put(Set(name), {{"was", name}});
  }
  WQSP_LogDeviceBoardNameShiftUp();
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices),
              ElementsAre("A<Board 10>", "A<Board 9>", "B", "C<Board x>", "D<Board 1>x"));
  EXPECT_EQ(reg::Get(Set("A<Board 9>"), "was"), CString("A<Board 8>"));
}

}  // namespace
