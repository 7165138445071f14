// The run-once backup, sets completed from their definitions, and the plausibility check, as a
// program sees them.
#include "q9ixatdx/maintenance.hpp"

#include "machine.h"
#include "q9ixatdx/q9ixatdx.h"
#include "support/import_hook.h"
#include "support/restricted_user.h"
#include "support/sample.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

constexpr char kId[] = "*VRMT100";

using RunOnce = MachineTest;

TEST_F(RunOnce, EntriesGoAsideAndComeBackWithTheirTypesAndBytes) {
  EXPECT_EQ(WQSP_SaveRunOnce(), 0);
  EXPECT_FALSE(reg::Exists(kKeyRunOnceBackup));
  EXPECT_EQ(WQSP_RestoreRunOnce(), 0);

  const reg::RawValue expanding{REG_EXPAND_SZ, "%TEMP%\\a.exe\0"s};
  const reg::RawValue binary{REG_BINARY, "\1\0\2"s};
  reg::PutRaw(kKeyRunOnce, "Expanding", expanding);
  reg::PutRaw(reg::Path(kKeyRunOnce, "Setup"), "Binary", binary);
  ASSERT_EQ(WQSP_SaveRunOnce(), 0);
  EXPECT_TRUE(reg::Exists(kKeyRunOnce));
  EXPECT_THAT(reg::ValuesOf(kKeyRunOnce), IsEmpty());
  EXPECT_THAT(reg::SubKeysOf(kKeyRunOnce), IsEmpty());

  reg::Put(kKeyRunOnce, {{"Second", "b.exe"}});
  ASSERT_EQ(WQSP_SaveRunOnce(), 0);
  reg::Put(reg::Path(kKeyRunOnce, "Setup"), {{"Meanwhile", "c.exe"}});
  EXPECT_EQ(WQSP_SaveRunOnce(), 8010);

  ASSERT_EQ(WQSP_RestoreRunOnce(), 0);
  EXPECT_EQ(reg::GetRaw(kKeyRunOnce, "Expanding"), expanding);
  EXPECT_EQ(reg::GetRaw(reg::Path(kKeyRunOnce, "Setup"), "Binary"), binary);
  EXPECT_EQ(reg::Get(kKeyRunOnce, "Second"), CString("b.exe"));
  EXPECT_EQ(reg::Get(reg::Path(kKeyRunOnce, "Setup"), "Meanwhile"), CString("c.exe"));
  EXPECT_FALSE(reg::Exists(kKeyRunOnceBackup));
}

// A setup program that adds and changes entries while the library copies them aside.
LSTATUS WINAPI WriteMeanwhile(HKEY key, const wchar_t* name, DWORD reserved, DWORD type,
                              const BYTE* data, DWORD size) {
  reg::Put(kKeyRunOnce, {{"Meanwhile", "c.exe"}, {"Pending", "newer.exe"}});
  reg::Put(reg::Path(kKeyRunOnce, "Setup"), {{"Later", "d.exe"}});
  return RegSetValueExW(key, name, reserved, type, data, size);
}

TEST_F(RunOnce, WhatIsWrittenWhileTheyAreCopiedStaysToRun) {
  reg::Put(kKeyRunOnce, {{"Pending", "a.exe"}, {"Done", "b.exe"}});
  reg::Put(reg::Path(kKeyRunOnce, "Setup"), {{"Step", "1"}});
  reg::Put(reg::Path(kKeyRunOnce, "Empty"));
  {
    const ImportHook meanwhile("RegSetValueExW", WriteMeanwhile, GetModuleHandleA("q9ixatdx.cpl"));
    ASSERT_EQ(WQSP_SaveRunOnce(), 0);
  }
  EXPECT_EQ(reg::ValuesOf(kKeyRunOnce),
            (reg::Values{{"Meanwhile", "c.exe"}, {"Pending", "newer.exe"}}));
  EXPECT_THAT(reg::SubKeysOf(kKeyRunOnce), ElementsAre("Setup"));
  EXPECT_EQ(reg::ValuesOf(reg::Path(kKeyRunOnce, "Setup")), (reg::Values{{"Later", "d.exe"}}));
  // The entry that was changed meanwhile is no longer the one copied aside.
  EXPECT_EQ(reg::ValuesOf(kKeyRunOnceBackup), (reg::Values{{"Done", "b.exe"}}));
  EXPECT_THAT(reg::SubKeysOf(kKeyRunOnceBackup), ElementsAre("Empty", "Setup"));

  ASSERT_EQ(WQSP_RestoreRunOnce(), 0);
  EXPECT_EQ(reg::ValuesOf(kKeyRunOnce),
            (reg::Values{{"Done", "b.exe"}, {"Meanwhile", "c.exe"}, {"Pending", "newer.exe"}}));
}

TEST_F(RunOnce, ACopyThatFailsEmptiesNothing) {
  reg::Put(kKeyRunOnce, {{"Pending", "a.exe"}});
  reg::Put(kKeyRunOnceBackup, {{"Saved", "b.exe"}});
  {
    const ProtectedKey backup(kKeyRunOnceBackup);
    const RestrictedThread user;
    EXPECT_EQ(WQSP_SaveRunOnce(), 5);
  }
  {
    const ProtectedKey runOnce(kKeyRunOnce);
    const RestrictedThread user;
    EXPECT_EQ(WQSP_RestoreRunOnce(), 5);
  }
  EXPECT_EQ(reg::ValuesOf(kKeyRunOnce), (reg::Values{{"Pending", "a.exe"}}));
  EXPECT_EQ(reg::ValuesOf(kKeyRunOnceBackup), (reg::Values{{"Saved", "b.exe"}}));
}

class FromDefinition : public MachineTest {
 protected:
  FromDefinition() {
    reg::Put(Definition(kId), {{"IsDLL", "true"}});
    reg::Put(DefaultSet("Demo(MPI)"), {{"DeviceID", kId}, {"CP_TYPE", "mpi"}});
    reg::Put(reg::Path(kKeyDlls, kId, "first"));
    reg::Put(Set("Old"), {{"DeviceID", kId}, {"CP_TYPE", "MPI"}, {"address", "7"}});
    reg::Put(Ndi(Set("Old")), {{"DescText", "Mine"}, {"DescDefault", "A demo"}});
  }

  CString m_name = "Old";
};

TEST_F(FromDefinition, CompletesASetInPlace) {
  reg::Put(Set("Old"), {{"subnet_typ", "DP"}, {"highest_adr", "126"}});
  ASSERT_EQ(WQSP_LogDeviceCreateFromDef(m_name, FALSE), 0);

  EXPECT_EQ(m_name, "Old");
  EXPECT_THAT(reg::ValuesOf(Set("Old")),
              IsSupersetOf(reg::Values{
                  {"address", "7"}, {"DP_MODE", "true"}, {"ttr", "134"}, {"Unit", "first"}}));
  EXPECT_THAT(reg::ValuesOf(Ndi(Set("Old"))),
              IsSupersetOf(reg::Values{{"DescText", "A demo"}, {"is_default", "false"}}));
  EXPECT_EQ(reg::Get(Ndi(reg::Path(kKeyDlls, kId, "first")), "BoardMap"), CString("1"));
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices), ElementsAre("Old"));
}

TEST_F(FromDefinition, TheSubnetTypeDecidesDpModeAsWordOrAsCode) {
  for (const auto& [subnet, mode] :
       reg::Values{{"0", "false"}, {"1", "true"}, {"MPI", "false"}, {"mpi", "true"}}) {
    reg::Put(Set("Old"), {{"subnet_typ", subnet}});
    EXPECT_EQ(WQSP_LogDeviceCreateFromDef(m_name, FALSE), 0);
    EXPECT_EQ(reg::Get(Set("Old"), "DP_MODE"), mode) << subnet.c_str();
  }
}

TEST_F(FromDefinition, SavesAsTheDefaultSetOfTheBoardUnlessThereIsOne) {
  ASSERT_EQ(WQSP_LogDeviceCreateFromDef(m_name, TRUE), 0);
  EXPECT_EQ(m_name, "Demo(MPI)");
  EXPECT_EQ(reg::Get(Set(m_name), "address"), CString("7"));
  EXPECT_EQ(reg::Get(Ndi(Set(m_name)), "DescText"), CString("Mine\r\nConverted from: 'Old'"));

  reg::Put(Set("Old"), {{"Unit", "second"}});
  ASSERT_EQ(WQSP_LogDeviceCreateFromDef(m_name = "Old", TRUE), 0);
  EXPECT_EQ(m_name, "Demo(MPI)<Board 2>");

  reg::Put(Set("Old"), {{"address", "9"}});
  ASSERT_EQ(WQSP_LogDeviceCreateFromDef(m_name = "Old", TRUE), 0);
  EXPECT_EQ(m_name, "Old");
  EXPECT_EQ(reg::Get(Ndi(Set("Old")), "enable_delete"), CString("true"));
  EXPECT_EQ(reg::Get(Set("Demo(MPI)<Board 2>"), "address"), CString("7"));
}

TEST_F(FromDefinition, ADefaultSetThatCannotBeOpenedIsNotReplaced) {
  reg::Put(Set("Demo(MPI)"));
  const UnreadableKey existing(Set("Demo(MPI)"));
  EXPECT_EQ(WQSP_LogDeviceCreateFromDef(m_name, TRUE), 0);
  EXPECT_EQ(m_name, "Old");
}

TEST_F(FromDefinition, ANameMayTellTheBusProfile) {
  reg::Put(reg::Path(NetType("MPI"), "Params", "busparam", "2"),
           {{"slot_time", "400"}, {"baudrate", "9600"}});
  const std::pair<CString, std::optional<CString>> cases[] = {
      {"dp187kb", "0"}, {"UN19KB", "2"}, {"DP", {}}, {"UN19", {}}};
  for (auto [name, profile] : cases) {
    reg::Put(Set(name), {{"HardwareID", kId}, {"CP_TYPE", "MPI"}, {"baudrate", "19200"}});
    EXPECT_EQ(WQSP_LogDeviceCreateFromDef(name, FALSE), 0);
    EXPECT_EQ(reg::Get(Set(name), "busparam"), profile) << name.c_str();
  }
  EXPECT_EQ(reg::Get(Set("UN19KB"), "slot_time"), CString("400"));
  EXPECT_EQ(reg::Get(Set("UN19KB"), "baudrate"), CString("19200")) << "stored values go first";
}

TEST_F(FromDefinition, SaysWhatIsLacking) {
  reg::Put(DefaultSet("Twin 1"), {{"DeviceID", kId}, {"CP_TYPE", "RING"}});
  reg::Put(DefaultSet("Twin 2"), {{"DeviceID", kId}, {"CP_TYPE", "RING"}});
  reg::Put(DefaultSet("Demo(K6)"), {{"DeviceID", kId}, {"CP_TYPE", "K6"}});
  reg::Erase(kKeyDlls);
  const std::pair<reg::Values, LONG> cases[] = {
      {{{"DeviceID", kId}}, 8400},
      {{{"CP_TYPE", "MPI"}}, 8400},
      {{{"DeviceID", kId}, {"CP_TYPE", "STAR"}}, 8031},
      {{{"DeviceID", kId}, {"CP_TYPE", "RING"}}, 8031},
      {{{"DeviceID", kId}, {"CP_TYPE", "MPI"}}, 8406},
      {{{"DeviceID", kId}, {"CP_TYPE", "K6"}}, 8406},
      {{{"DeviceID", kId}, {"CP_TYPE", "k6"}}, 8404},
  };
  for (const auto& [values, result] : cases) {
    reg::Erase(Set("Old"));
    reg::Put(Set("Old"), values);
    EXPECT_EQ(WQSP_LogDeviceCreateFromDef(m_name, TRUE), result) << testing::PrintToString(values);
  }
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices), ElementsAre("Old"));
}

TEST_F(FromDefinition, OnlyAnMpiSetGetsARotationTime) {
  const std::pair<reg::Values, std::optional<CString>> cases[] = {
      {{{"CP_TYPE", "MPI"}, {"highest_adr", "none"}}, "8"},
      {{{"CP_TYPE", "MPI"}, {"highest_adr", " 126"}}, "8"},
      {{{"CP_TYPE", "MPI"}, {"highest_adr", "-5"}}, "8"},
      {{{"CP_TYPE", "MPI"}, {"highest_adr", "2147483647"}}, "2147483655"},
      {{{"CP_TYPE", "mpi"}, {"highest_adr", "31"}}, {}},
      {{{"CP_TYPE", "MPI"}}, {}},
  };
  for (const auto& [values, time] : cases) {
    for (auto* calculate : {WQSP_SpezielleBerechnungenEx, WQSP_SpezielleBerechnungen}) {
      reg::Erase(Set("Old"));
      reg::Put(Set("Old"), values);
      calculate("Old");
      EXPECT_EQ(reg::Get(Set("Old"), "ttr"), time) << testing::PrintToString(values);
    }
  }
}

class Plausibility : public MachineTest {
 protected:
  // The access point's set and its mark, with "-" for a missing value.
  static CString State(const char* name) {
    return reg::Get(AccessPoint(name), "LogDevice").value_or("-") + '/' +
           reg::Get(AccessPoint(name), "OnceMapped").value_or("-");
  }

  static void PutFile(const CString& folder, const char* name) {
    CreateDirectoryA(folder, nullptr);
    EXPECT_TRUE(UniqueHandle(CreateFileA(folder + '\\' + name, GENERIC_WRITE, 0, nullptr,
                                         OPEN_ALWAYS, FILE_ATTRIBUTE_READONLY, nullptr)) ||
                IsThere(folder + '\\' + name));
  }
  static bool IsThere(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
  }
};

TEST_F(Plausibility, LeavesASoundConfigurationUnchanged) {
  sample::Import();
  for (const CString& name : reg::SubKeysOf(kKeyLogNames)) {
    reg::Put(AccessPoint(name), {{"OnceMapped", "true"}});
  }
  reg::Put(Set("Board is gone"), {{"DeviceID", sample::kBoard}, {"Unit", "gone"}});
  const CStringList before = reg::Dump(kKeyRoot);
  EXPECT_EQ(Plausibilitaet(TRUE), 0);
  EXPECT_EQ(reg::Dump(kKeyRoot), before);
}

TEST_F(Plausibility, EvenACheckClearsDanglingAssignmentsAndNumbersBoards) {
  reg::Put(Ndi(Set("Hidden")), {{"hidden", "true"}});
  reg::Put(Set("Closed"));
  reg::Put(Set("WQSP_TEMP_LOG_DEVICE____007"));
  reg::Put(AccessPoint("DANGLING"), {{"LogDevice", "Gone"}});
  reg::Put(AccessPoint("HIDDEN"), {{"LogDevice", "Hidden"}});
  reg::Put(AccessPoint("CLOSED"), {{"LogDevice", "Closed"}});
  reg::Put(Definition(kId), {{"IsDLL", "true"}, {"Alias", "Demo"}});
  reg::Put(Definition("*VRMT200"), {{"IsDLL", "true"}});
  for (const char* board : {"*VRMT100\\a", "*VRMT100\\b", "*VRMT200\\c"}) {
    reg::Put(reg::Path(kKeyDlls, board));
  }
  {
    const UnreadableKey closed(Set("Closed"));
    EXPECT_EQ(WQSP_Plausibilitaet(FALSE), 0);
  }
  EXPECT_EQ(State("DANGLING"), "/-");
  EXPECT_EQ(State("HIDDEN"), "Hidden/-");
  EXPECT_EQ(State("CLOSED"), "Closed/-");
  EXPECT_EQ(reg::Get(Ndi(reg::Path(kKeyDlls, kId, "b")), "BoardMap"), CString("2"));
  EXPECT_FALSE(reg::Exists(Ndi(reg::Path(kKeyDlls, "*VRMT200", "c")))) << "it has no alias";
  EXPECT_TRUE(reg::Exists(Set("WQSP_TEMP_LOG_DEVICE____007")));
}

TEST_F(Plausibility, CopesWithListsThatDoNotFitOneReply) {
  CString id;
  for (int i = 10; i < 40; ++i) {
    id = Format("%d", i) + LongText(200);
    reg::Put(Definition(id));
  }
  reg::Put(Definition(id), {{"IsDLL", "true"}, {"Alias", "Last"}});
  reg::Put(reg::Path(kKeyDlls, id, "a"));
  Plausibilitaet(FALSE);
  EXPECT_EQ(reg::Get(Ndi(reg::Path(kKeyDlls, id, "a")), "BoardMap"), CString("1"));
}

TEST_F(Plausibility, AssignsAnAccessPointOnceToTheOnlySetThatFits) {
  reg::Put(Set("Both"), {{"CP_TYPE", "RING |STAR"}});
  reg::Put(Set("Star"), {{"CP_TYPE", "STAR"}});
  reg::Put(Set("Hidden"), {{"CP_TYPE", "RING"}});
  reg::Put(Ndi(Set("Hidden")), {{"hidden", "true"}});
  reg::Put(Set("WQSP_TEMP_LOG_DEVICE____000"), {{"CP_TYPE", "RING"}});
  reg::Put(Set("WQSP_TEMP_LOG_DEVICE____001"), {{"CP_TYPE", "MESH"}});
  reg::Put(Set("WQSP_TEMP_TT_LOG_DEVICE____"), {{"CP_TYPE", "RING"}});
  const struct {
    const char* name;
    reg::Values values;
    const char* state;
  } cases[] = {
      {"NEW", {{"DefaultNetType", "ring"}}, "Both/true"},
      {"DANGLING", {{"DefaultNetType", "RING"}, {"LogDevice", "Gone"}}, "Both/true"},
      {"ASSIGNED", {{"DefaultNetType", "RING"}, {"LogDevice", "Star"}}, "Star/true"},
      {"CLEARED", {{"DefaultNetType", "RING"}, {"OnceMapped", "TRUE"}}, "-/TRUE"},
      {"TWO FIT", {{"DefaultNetType", "STAR"}}, "-/-"},
      {"A TEMPORARY ONE FITS", {{"DefaultNetType", "MESH"}}, "-/-"},
      {"EMPTY TYPE", {{"DefaultNetType", ""}}, "-/-"},
      {"LOCKED", {{"DefaultNetType", "RING"}, {kValueLockedByThread, "1"}}, "-/-"},
  };
  for (const auto& each : cases) reg::Put(AccessPoint(each.name), each.values);
  EXPECT_EQ(Plausibilitaet(TRUE), 0);
  for (const auto& each : cases) EXPECT_EQ(State(each.name), each.state) << each.name;
}

TEST_F(Plausibility, SweepsTemporarySetsAndTheReplicatedValues) {
  reg::Put(Set("WQSP_TEMP_LOG_DEVICE____"));
  reg::Put(Set("WQSP_TEMP_LOG_DEVICE____254"));
  reg::Put(Set("WQSP_TEMP_TT_LOG_DEVICE____"));
  EXPECT_EQ(WQSP_ReplicateEntry("address", "7"), 0);
  EXPECT_EQ(WQSP_ReplicateEntry("busparam", "USER"), 0);
  EXPECT_EQ(reg::ValuesOf(Set("WQSP_TEMP_LOG_DEVICE____REPLICATION")),
            (reg::Values{{"address", "7"}, {"busparam", "3"}}));

  Plausibilitaet(TRUE);
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices), ElementsAre("WQSP_TEMP_TT_LOG_DEVICE____"));
}

TEST_F(Plausibility, DeletesOneInfFilePerNumberedFolder) {
  const CString temp = NewFolder("100%s%n%i");
  PutFile(temp + "\\INF_0", "a.inf");
  PutFile(temp + "\\INF_1", "notes.txt");
  PutFile(temp + "\\INF_19", "a.inf");
  PutFile(temp + "\\INF_19", "b.inf");
  PutFile(temp + "\\INF_20", "a.inf");
  const Environment variable("TMP", temp);

  Plausibilitaet(TRUE);
  EXPECT_FALSE(IsThere(temp + "\\INF_0"));
  EXPECT_TRUE(IsThere(temp + "\\INF_1\\notes.txt"));
  EXPECT_NE(IsThere(temp + "\\INF_19\\a.inf"), IsThere(temp + "\\INF_19\\b.inf"));
  EXPECT_TRUE(IsThere(temp + "\\INF_20\\a.inf"));
}

TEST_F(Plausibility, DeletesNothingBehindALinkOrWhenTheTemporaryFolderIsUnknown) {
  const CString linking = SuiteFile("linking_temp");
  ASSERT_TRUE(GetFileAttributesA(linking + "\\INF_0") & FILE_ATTRIBUTE_REPARSE_POINT);
  PutFile(linking + "\\INF_0", "a.inf");
  const CString current = NewFolder("current");
  PutFile(current + "\\INF_0", "a.inf");
  ASSERT_TRUE(SetCurrentDirectoryA(current));

  for (const CString& temp : {linking, CString("C:\\") + LongText(258)}) {
    const Environment variable("TMP", temp);
    Plausibilitaet(TRUE);
  }
  EXPECT_TRUE(IsThere(linking + "\\INF_0\\a.inf"));
  EXPECT_TRUE(IsThere(current + "\\INF_0\\a.inf"));
}

}  // namespace
