// The state of a board's device, through the shipped device-access library, and driver reinstalls.
#include <windows.h>
#include <winsvc.h>

#include "machine.h"
#include "services/Compatib_boards.h"
#include "services/q9ixaSS_device_state.h"
#include "services/q9ixaSS_libraries.h"
#include "services/q9ixaSS_reinstall.h"
#include "support/import_hook.h"
#include "support/restricted_user.h"
#include "support/ui.h"

namespace {

enum class Database { kUnlocked, kLocked, kUnknown } g_database;

BOOL WINAPI QueryLockStatus(SC_HANDLE, QUERY_SERVICE_LOCK_STATUSA* status, DWORD, DWORD*) {
  status->fIsLocked = g_database == Database::kLocked;
  return g_database != Database::kUnknown;
}

constexpr char kId[] = "*VRMT100";
constexpr char kShortId[] = R"(PCI\VEN_1234&DEV_5678)";
constexpr char kHardwareId[] = R"(PCI\VEN_1234&DEV_5678&REV_02)";
constexpr DWORD kUnwritten = 0xABCD;

class DeviceState : public MachineTest {
 protected:
  DeviceState() { g_database = Database::kUnlocked; }

  bool IsDeactivated(const char* id = kId, const char* adapter = "Demo1") {
    return WQSP_IsBoardDeactivatedEx(id, kHardwareId, adapter, &m_location);
  }

  // Whether the test of this board asks for the device with that record.
  bool AsksFor(const char* record, const char* id, const char* adapter = "Demo1") {
    reg::Erase(Device(kHardwareId));
    reg::Put(reg::Path(Device(kHardwareId), record), {{"Location", "here"}});
    return !IsDeactivated(id, adapter) && m_location == "here";
  }

  // Wine cannot tell whether the service database is locked.
  const ImportHook m_lockStatus{"QueryServiceLockStatusA", QueryLockStatus};
  CString m_location = "untouched";
  DWORD m_status = kUnwritten;
  DWORD m_problem = kUnwritten;
};

TEST(BoardFamilies, AreToldByTheDeviceIdInAnyCase) {
  for (const char* id : {"*VRM9030", "*vrm9031", "*VRM9032x", "*VRM9033", "*VRM9070", "*VRM9090"}) {
    EXPECT_TRUE(WQSP_Is48x3EthernetBoard(id)) << id;
  }
  for (const char* id : {"*VRM9029", "*VRM9033x", "*VRM9034", "*VRM9040", ""}) {
    EXPECT_FALSE(WQSP_Is48x3EthernetBoard(id)) << id;
  }
  EXPECT_TRUE(WQSP_Is27x3ProfibusBoard("*vrm9046"));
  EXPECT_FALSE(WQSP_Is27x3ProfibusBoard("*VRM9041"));
}

TEST_F(DeviceState, ABoardIsDeactivatedWhenItHasAProblemOrIsMissing) {
  const std::pair<reg::Values, bool> cases[] = {
      {{}, false},
      {{{"Status", "0x0A"}, {"Problem", "10"}}, false},
      {{{"Status", "0x400"}, {"Problem", "10"}}, true},
      {{{"Problem", "22"}}, true},
      {{{"Present", "false"}}, true},
  };
  EXPECT_FALSE(IsDeactivated()) << "without any record";
  for (const auto& [record, deactivated] : cases) {
    reg::Erase(Device(kHardwareId));
    reg::Put(Device(kHardwareId), record);
    EXPECT_EQ(IsDeactivated(), deactivated) << testing::PrintToString(record);
    EXPECT_EQ(m_location, "?");
  }
}

TEST_F(DeviceState, ABoardWithoutAPlugAndPlayIdentifierIsNotAskedAbout) {
  reg::Put(Device("mstcp"), {{"Problem", "22"}});
  EXPECT_FALSE(WQSP_IsBoardDeactivatedEx(kId, "", "Demo1", &m_location));
  EXPECT_FALSE(WQSP_IsBoardDeactivatedEx("", "mstcp", "Demo1", &m_location));
  EXPECT_EQ(m_location, "untouched");
  EXPECT_FALSE(WQSP_IsBoardDeactivatedEx(kId, "mstcp", "Demo1", &m_location));
  EXPECT_EQ(m_location, "?");
}

TEST_F(DeviceState, EachFamilyIdentifiesItsBoardsInItsOwnWay) {
  const CString service = Service("Demo1");
  EXPECT_TRUE(AsksFor("Board 1", kId));
  EXPECT_TRUE(AsksFor("Board 0", "*VRM9030"));
  EXPECT_TRUE(AsksFor("Board 0", "*VRM9040"));
  reg::Put(reg::Path(service, "Parameters"), {{"Location", "Slot 3"}});
  EXPECT_TRUE(AsksFor("Location Slot 3", "*VRM9070"));

  reg::Put(Ndi(service), {{"BusNumber", "2"}, {"BoardMap", "0x10"}});
  EXPECT_TRUE(AsksFor("Bus 2,0", "*VRM9030"));
  EXPECT_TRUE(AsksFor("Bus 2,", "*VRM9040"));
  EXPECT_TRUE(AsksFor("Board 16", "*VRM9090"));
  EXPECT_TRUE(AsksFor("Adapter MSTCP", "*VRM9030", "MSTCP"));

  EXPECT_TRUE(IsDeactivated("*VRM9020")) << "its driver does not know it";
  const CString place = reg::Path(Service("q9opciax64"), "Demo1");
  reg::Put(place);
  EXPECT_TRUE(AsksFor("Board 0", "*VRM9020"));
  PutWord(place, "bn", 1);
  EXPECT_TRUE(AsksFor("Bus 1,0", "*VRM9020"));
  PutWord(place, "si", 5);
  EXPECT_TRUE(AsksFor("Bus 1,5", "*VRM9020"));
}

TEST_F(DeviceState, LongTextsOverrunNothing) {
  reg::Put(reg::Path(Service("Demo1"), "Parameters"), {{"Location", LongText(3000)}});
  reg::Put(Device(kHardwareId), {{"Location", LongText(259)}});
  EXPECT_FALSE(IsDeactivated("*VRM9030"));
  EXPECT_EQ(m_location, LongText(259));
  reg::Put(Device(kHardwareId), {{"Location", LongText(260)}});
  EXPECT_FALSE(IsDeactivated("*VRM9030", LongText(3000)));
  EXPECT_EQ(m_location, "?");
}

TEST_F(DeviceState, APciBoardGetsASecondChanceUnderItsShortIdentifier) {
  const auto ask = [&](const char* hardwareId) {
    BOOL shortened = TRUE;
    CString shortId = "-";
    const BOOL deactivated =
        WQSP_IsBoardDeactivatedEx2(kId, hardwareId, "Demo1", &m_location, &shortened, &shortId);
    return Format("%d %d ", deactivated, shortened) + shortId;
  };
  EXPECT_EQ(ask(kHardwareId), "0 0 -");
  reg::Put(Device(kHardwareId), {{"Present", "false"}});
  EXPECT_EQ(ask(kHardwareId), CString("0 1 ") + kShortId);
  reg::Put(Device(kShortId), {{"Present", "false"}});
  EXPECT_EQ(ask(kHardwareId), "1 0 -");
  reg::Put(Device(R"(USB\VID_1234&PID_5678&REV_02)"), {{"Present", "false"}});
  EXPECT_EQ(ask(R"(USB\VID_1234&PID_5678&REV_02)"), "1 0 -");
}

TEST_F(DeviceState, TheLibrarysAnswersReachTheCaller) {
  reg::Put(Device(kHardwareId), {{"Status", "0x402"}, {"Problem", "28"}, {"Serial", "A17"}});
  reg::Put(reg::Path(Device(kHardwareId), "Value 3"), {{"Status", "8"}});
  EXPECT_EQ(WQSP_GetDeviceState(kHardwareId, &m_status, &m_problem), 0);
  EXPECT_EQ(std::pair(m_status, m_problem), std::pair(0x402ul, 28ul));
  EXPECT_EQ(WQSP_GetBoardState(kHardwareId, 3, &m_status, &m_problem), 0);
  EXPECT_EQ(std::pair(m_status, m_problem), std::pair(8ul, 0ul));
  EXPECT_EQ(WQSP_GetBoardState(kHardwareId, 3, nullptr, nullptr), 87);

  GuardedBuffer serial;
  EXPECT_EQ(WQSP_GetBoardInformationEx(kHardwareId, "Serial", serial.data(), &serial.size), 0);
  EXPECT_EQ(serial.Text(), "A17");

  const LoadedEntry<SoinReinstallWdmDriverEntry> reinstall(
      {kDeviceLibrary, "SoinReinstallWdmDriver"});
  ASSERT_TRUE(reinstall);
  EXPECT_EQ(reinstall("DemoDrv", "demo.inf", kHardwareId, 1), ERROR_NOT_SUPPORTED);
}

TEST_F(DeviceState, WithoutTheLibraryOrItsEntryNoBoardCountsAsWorking) {
  {
    const Environment path = LibraryOnPath(ShippedFile("Q9ONLINX.dll"), kDeviceLibrary);
    EXPECT_EQ(WQSP_GetDeviceState(kHardwareId, &m_status, &m_problem), 8104);
    EXPECT_EQ(WQSP_GetBoardState(kHardwareId, 3, &m_status, &m_problem), 8104);
    EXPECT_EQ(WQSP_GetBoardInformationEx(kHardwareId, "", nullptr, nullptr), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(IsDeactivated());
  }
  const Environment path("PATH", NewFolder("empty"));
  ui::Run run([&] { return WQSP_GetDeviceState(kHardwareId, &m_status, &m_problem); });
  EXPECT_EQ(ui::WaitForMessage().Text(), "Error");
  EXPECT_EQ(ui::Answer(IDOK), "Cannot start file 'Q9OSOINX.DLL'.");
  EXPECT_EQ(run.Result(), 8102);
  EXPECT_EQ(m_status, kUnwritten);
}

TEST_F(DeviceState, ADefinitionRulesOutDevicesByAPartOfTheirText) {
  EXPECT_FALSE(IsIeDeviceNotSupported(kId, "Demo FAST/10 card"));
  reg::Put(reg::Path(Definition(kId), "NotSupported"), {{"Air", ""}, {"FAST/10", ""}});
  EXPECT_TRUE(IsIeDeviceNotSupported(kId, "Demo FAST/10 card"));
  EXPECT_FALSE(IsIeDeviceNotSupported(kId, "demo fast/10 card"));
}

TEST_F(DeviceState, OnlyAnUnfinishedInstallationIsRepeatedAndOnlyWhenThatIsSafe) {
  const auto reinstall = [] { return ReinstallDevice("DemoDrv", "demo.inf", kHardwareId); };
  reg::Put(kKeyRunOnce, {{"Later", "later.exe"}});
  reg::Put(Device(kHardwareId), {{"Problem", "22"}});
  EXPECT_FALSE(reinstall());

  reg::Put(Device(kHardwareId), {{"Problem", "1"}});
  {
    const ProtectedKey services(kKeyServices);
    const RestrictedThread user;
    EXPECT_FALSE(reinstall());
    EXPECT_EQ(SearchInvalidInstalledDevices(), 2);
  }
  g_database = Database::kLocked;
  EXPECT_FALSE(reinstall());
  EXPECT_TRUE(WQSP_IsDbLocked(1));
  g_database = Database::kUnknown;
  EXPECT_FALSE(reinstall());
  EXPECT_FALSE(WQSP_IsDbLocked(1));
  EXPECT_FALSE(reg::Exists(kKeyRunOnceBackup));

  g_database = Database::kUnlocked;
  EXPECT_TRUE(reinstall());
  EXPECT_EQ(reg::Get(kKeyRunOnceBackup, "Later"), CString("later.exe"));
}

TEST_F(DeviceState, TheSearchReinstallsBothBoardsAndWarnsOnce) {
  reg::Put(Definition("*VRMA025"),
           {{"HardwareID", "CARD_B"}, {"NT_PrimaryDriver", "DemoDrv"}, {"InfFileW2k", "demo.inf"}});
  EXPECT_EQ(SearchInvalidInstalledDevices(), 1);

  reg::Put(Definition("*VRM9020"), {{"HardwareID", "CARD_A"}});
  const Environment path = LibraryOnPath(SuiteFile("recording_library.dll"), kDeviceLibrary);
  ui::Run first(SearchInvalidInstalledDevices);
  EXPECT_THAT(ui::Answer(IDOK).c_str(),
              testing::HasSubstr("NB-2211 under the following name:  module was installed"));
  EXPECT_EQ(first.Result(), 0);
  EXPECT_EQ(ui::Run(SearchInvalidInstalledDevices).Result(), 0);
  EXPECT_EQ(reg::ValuesOf(reg::Path(kKeyRoot, "Calls")),
            (reg::Values{{"Q9OPCIAX", "Q9OPCIAX.INF CARD_A 1"}, {"DemoDrv", "demo.inf CARD_B 1"}}));
}

}  // namespace
