// What the Access Path page lists and allows, decided without a window.
#include "panel/q9ixaPge_rules.h"
#include "plant.h"
#include "q9ixatdx/definitions.hpp"
#include "support/restricted_user.h"

namespace {

using namespace plant;

constexpr char kShortPciId[] = R"(PCI\VEN_1A2B&DEV_3C4D)";
constexpr char kLongPciId[] = R"(PCI\VEN_1A2B&DEV_3C4D&REV_01)";

class PageRules : public plant::Test {
 protected:
  ~PageRules() override { WQSP_SpecialSetValue(kServiceValueBoardDispMode, "0"); }

  void Load() { ASSERT_EQ(buffer.WQSP_RegistryRead(), 0); }

  // The names in one line, with "!" after those of deactivated boards.
  CString Listed(const LogDeviceFilter& filter = {}) {
    CString line;
    for (const auto& [name, deactivated] : ListedLogDevices(buffer, filter)) {
      line += Format("%s%s ", name.c_str(), deactivated ? "!" : "");
    }
    return line.Left(line.GetLength() - 1);
  }

  CString Buttons(const char* logDevice, const CQ9IxaAcc& rights) const {
    const LogDeviceButtons on = ButtonsFor(buffer, logDevice, rights);
    return Format("%s%s%s%s%s%s", on.properties ? "properties " : "",
                  on.diagnosis ? "diagnosis " : "", on.copy ? "copy " : "",
                  on.remove ? "delete " : "", on.standard ? "standard " : "",
                  on.lift ? "lift " : "");
  }

  static void PutDevice(const char* hardwareId, const reg::Values& record) {
    reg::Put(reg::Path(kKeyRoot, "Devices", hardwareId), record);
  }

  CRegBuffer buffer;
};

TEST_F(PageRules, FiltersByTheWholeNetworkTypeAndTheHiddenMark) {
  PutSet("Both", {{"CP_TYPE", "BUS |DIAL"}});
  reg::Put(Set("Untyped"));
  for (const char* hidden : {"true", "no", "", "FALSE"}) {
    PutSet(CString("Hidden=") + hidden, {}, {{"hidden", hidden}});
  }
  Load();
  EXPECT_EQ(Listed(), "Both Card Card2 Hidden=FALSE Modem Untyped");
  EXPECT_EQ(Listed({.netType = "dial"}), "Modem");
}

TEST_F(PageRules, FiltersByWhatOtherProgramsHaveAskedFor) {
  reg::Erase(kKeyLogDevices);
  PutSet("A", {{"DeviceID", "*VRM9031"}}, {{"DefLogDevice", "x(ISO)"}});
  PutSet("B", {{"DeviceID", "*VRM9031"}}, {{"DefLogDevice", "x(iso)"}});
  PutSet("C", {{"DeviceID", "*VRM9040"}}, {{"DefLogDevice", "x(PROFIBUS)"}});
  PutSet("D", {{"DeviceID", "*VRM9040"}}, {{"DefLogDevice", "x(ISO)"}});
  PutSet("E", {{"DeviceID", "kvpro"}});
  PutSet("F", {{"DeviceID", "OTHER"}, {"SupportVeltime", "TRUE"}});
  PutSet("G", {{"DeviceID", "OTHER"}});
  PutSet("H");
  Load();

  reg::Put(kKeyWqsp, {{"Filter1", "(ISO)"}});
  EXPECT_EQ(Listed(LogDeviceFilter::FromSettings("", true)), "A D E F G H");
  reg::Put(kKeyWqsp, {{"F_RVB", "True"}});
  EXPECT_EQ(Listed(LogDeviceFilter::FromSettings("", false)), "A C E F H");
}

TEST_F(PageRules, NotesTheStateOfEachBoard) {
  PutDevice(kLongPciId, {{"Present", "false"}});
  PutDevice(kShortPciId, {{"Location", "Slot 3"}});
  PutDevice("USB\\GONE", {{"Present", "false"}});
  for (const char* name : {"Card", "Card2"}) {
    PutSet(name, {{"DeviceID", "BOARD"}, {"HardwareID", kLongPciId}, {"Unit", "one"}});
  }
  PutSet("Modem", {{"DeviceID", "STICK"}, {"HardwareID", "USB\\GONE"}, {"Unit", "two"}});
  Load();

  EXPECT_EQ(Listed(), "Card Card2 Modem!");
  EXPECT_EQ(buffer.Text(Set("Card2"), "HardwareID"), kShortPciId);
  EXPECT_EQ(buffer.Text(Ndi("Card2"), "Location"), "Slot 3");
  EXPECT_EQ(buffer.Text(Ndi("Card2"), "IsDeact"), "false");
  EXPECT_EQ(buffer.Text(Ndi("Modem"), "IsDeact"), "true");
  EXPECT_TRUE(CanSelectLogDevice(buffer, "Modem"));

  WQSP_SpecialSetValue(kServiceValueBoardDispMode, "1");
  EXPECT_EQ(Listed(LogDeviceFilter::FromSettings("", false)), "Card Card2");
  EXPECT_FALSE(CanSelectLogDevice(buffer, "Modem"));
  EXPECT_TRUE(CanSelectLogDevice(buffer, "Card"));
}

TEST_F(PageRules, EnablesTheButtonsThatASetAllows) {
  PutSet("Full", {}, {{"PropSheet", "a,b"}, {"Diagnosis", "a,c"}, {"is_default", "FALSE"}});
  PutSet("Fixed", {}, {{"enable_delete", "False"}, {"PropSheet", ""}});
  PutSet("Unique", {}, {{"DisableCopy", "TRUE"}});
  reg::Put(Ndi("Unmarked"), {{"is_default", "false"}});
  Load();
  CQ9IxaAcc rights(0);
  rights.Init();

  EXPECT_EQ(Buttons("Full", rights), "properties diagnosis copy delete standard ");
  EXPECT_EQ(Buttons("Fixed", rights), "copy ");
  EXPECT_EQ(Buttons("Unique", rights), "delete ");
  EXPECT_EQ(Buttons("Unmarked", rights), "delete ");
  EXPECT_EQ(Buttons("", rights), "");
}

TEST_F(PageRules, OffersAnAdministratorRaisedRightsInPlaceOfCopy) {
  Load();
  CQ9IxaAcc rights(0);
  {
    const ProtectedKey services(kKeyServices);
    const RestrictedThread restricted;
    rights.Init();
  }
  EXPECT_EQ(Buttons("Card", rights), "copy delete ");
  rights.CurrentConfigurationNeedsLift = TRUE;
  EXPECT_EQ(Buttons("Card", rights), "delete lift ");
}

TEST_F(PageRules, ClearsOnlyVisibleLinksToSetsThatAreGone) {
  reg::Put(Point("BROKEN"), {{"LogDevice", "Gone"}});
  reg::Put(Point("HIDDEN"), {{"LogDevice", "Gone"}, {"hidden", "TRUE"}});
  reg::Put(Point("MONITOR"), {{"LogDevice", "card2"}});
  Load();
  ClearBrokenLinks(buffer);
  EXPECT_EQ(AssignedLogDevice(buffer, "BROKEN"), "");
  EXPECT_EQ(AssignedLogDevice(buffer, "HIDDEN"), "Gone");
  EXPECT_EQ(AssignedLogDevice(buffer, "MONITOR"), "card2");

  EXPECT_EQ(LogNameOrFallback(buffer, "HIDDEN"), "Q9ONLINE");
  buffer.LogNameDelete("Q9ONLINE");
  EXPECT_EQ(LogNameOrFallback(buffer, "HIDDEN"), "BROKEN");
}

TEST_F(PageRules, ReportsAChangedPathOnlyIfItLedSomewhereThatStillExists) {
  reg::Put(Point("Q9ONLINE"), {{"Alias", "Standard"}});
  reg::Put(Point("UNUSED"));
  Load();
  const std::vector<AccessPath> before = AccessPaths(buffer);
  for (const CString& logName : buffer.LogNames()) buffer.LogNameMapLogDevice(logName, "Modem");
  buffer.LogDeviceDelete("Card2");
  EXPECT_EQ(ChangedAccessPaths(buffer, before), "  Standard => Modem\n");
}

TEST(TypedNames, MustNotLookLikeAPathOrOneOfOurMarks) {
  const struct {
    CString name;
    bool logName;
    bool logDevice;
  } cases[] = {
      {" Cell 1 (*)", true, true},
      {LongText(255), true, true},
      {LongText(256), false, false},
      {"a\\b", false, false},
      {"a/b", false, false},
      {"a\tb", false, false},
      {"<add / delete>", false, false},
      {"<NONE>", true, false},
      {"a  <Active>b", true, false},
      {"wqsp_temp_log_device____x", true, false},
      {"WQSP_TEMP_TT_LOG_DEVICE____", true, false},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(IsValidLogName(each.name), each.logName) << each.name.c_str();
    EXPECT_EQ(IsValidLogDeviceName(each.name), each.logDevice) << each.name.c_str();
  }
}

TEST(TypedNames, AreCheckedForJapaneseCharactersOnlyInTheirCodePage) {
  for (const char* text : {"a\x83\x41", "a\xB1"}) {
    EXPECT_FALSE(IsSingleByteText(text, 932));
    EXPECT_TRUE(IsSingleByteText(text, 1252));
  }
  EXPECT_TRUE(IsSingleByteText("plain", 932));
}

}  // namespace
