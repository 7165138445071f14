// Parameter descriptions: their lists of values, linked values, bus profiles and the value check.
#include "q9ixatdx/values.hpp"
#include "services/LogDevSS_check.h"
#include "services/q9ixaSS_enum_lists.h"
#include "services/q9ixaSS_language.h"
#include "support/child_process.h"
#include "support/fixture.h"

namespace {

using reg::Path;
using testing::ElementsAre;
using testing::IsEmpty;

const CString kSet = Path(kKeyLogDevices, "Rack");
const CString kSetNdi = Path(kSet, "Ndi");
const CString kBoard = Path(kKeyBoardDefinitions, "*ACME1");
const CString kRing = Path(kKeyNetTypeDefinitions, "RING");

CString OfBoard(const char* parameter) { return Path(kBoard, "Params", parameter); }
CString OfRing(const char* parameter) { return Path(kRing, "Params", parameter); }

CStringList ListOf(void (*fill)(const char*, const char*, CStringList*), const char* parameter,
                   CStringList list = {}) {
  fill("Rack", parameter, &list);
  return list;
}

class DescriptionsTest : public ConfigurationTest {
 protected:
  DescriptionsTest() {
    reg::Put(kSet, {{"DeviceID", "*ACME1"}, {"CP_TYPE", "RING"}});
    reg::Put(OfBoard("baudrate"),
             {{"type", "enum"}, {"0", "9.6/slow"}, {"1", "19.2/usual"}, {"2", "187.5/fast"}});
    reg::Put(OfRing("baudrate"), {{"0", "187.5/quick"}, {"1", "19.2"}, {"2", "500"}});
    g_sLangExt = "";
  }

  static void LockForAnotherThread() { reg::Put(kSetNdi, {{kValueLockedByThread, "1"}}); }
};

TEST_F(DescriptionsTest, TheValidListIsWhatBoardAndNetworkTypeShare) {
  const auto valid = WQSP_LogDeviceGetValidEnumList;
  EXPECT_THAT(ListOf(valid, "baudrate"), ElementsAre("19.2/usual", "187.5/fast"));

  reg::Put(OfBoard("port"), {{"0", "a"}, {"1", "b"}, {"3", "after a gap"}});
  reg::Put(OfRing("mode"), {{"0", "y"}, {"1", "x"}});
  EXPECT_THAT(ListOf(valid, "port", {"old"}), ElementsAre("old", "a", "b"));
  EXPECT_THAT(ListOf(valid, "mode"), ElementsAre("y", "x"));
  EXPECT_THAT(ListOf(valid, "unknown", {"old"}), ElementsAre("old"));
}

CHILD_TEST(ListsInGerman) {
  EXPECT_THAT(ListOf(WQSP_LogDeviceGetMostSpecializedEnumList, "baudrate", {"old"}),
              ElementsAre("old", "9.6/langsam", "19.2/usual", "187.5/rapid"));
  EXPECT_THAT(ListOf(WQSP_LogDeviceGetAverageEnumList, "baudrate"),
              ElementsAre("19.2/usual", "187.5/rapid"));
  EXPECT_THAT(ListOf(WQSP_LogDeviceGetMostSpecializedEnumList, "busparam"), ElementsAre("3/eigen"));
}

TEST_F(DescriptionsTest, TheServersListsComeInTheCurrentLanguage) {
  reg::Put(Path(kBoard, "9.6"), {{"BaudrateResource", "crawl"}, {"BaudrateResourceA", "langsam"}});
  reg::Put(Path(kBoard, "187.5"), {{"BaudrateResource", "rapid"}});
  reg::Put(OfRing("busparam"), {{"0", "/no value"}, {"1", "3/user"}});
  reg::Put(Path(kRing, "3"), {{"BusparamResourceA", "eigen"}});
  EXPECT_TRUE(ChildProcess("ListsInGerman", User::kSame, "/LangExt=A").Passes());

  EXPECT_THAT(ListOf(WQSP_LogDeviceGetAverageEnumList, "unknown", {"old"}), ElementsAre("old"));
  LogDeviceDelValue("Rack", "CP_TYPE");
  EXPECT_THAT(ListOf(WQSP_LogDeviceGetMostSpecializedEnumList, "baudrate"), IsEmpty());
}

TEST_F(DescriptionsTest, AValueIsShownByTheTextOfItsEntry) {
  CString text = "kept";
  EXPECT_EQ(WQSP_LogDeviceGetEnumStringLang("Rack", "mode", text), 2);
  reg::Put(kSet, {{"mode", "AUTO"}});
  EXPECT_EQ(WQSP_LogDeviceGetEnumStringLang("Rack", "mode", text), 259);
  EXPECT_EQ(text, "kept");

  reg::Put(OfRing("mode"), {{"0", "off"}, {"1", "auto/on/off"}, {"2", "auto/second"}});
  EXPECT_EQ(WQSP_LogDeviceGetEnumStringLang("Rack", "mode", text), 0);
  EXPECT_EQ(text, "on/off");

  reg::Put(OfRing("mode\\auto"), {{"Text", "described"}});
  reg::Put(OfRing("mode\\unlisted"), {{"Text", "described"}});
  EXPECT_EQ(LogDeviceGetParamDesc("Rack", "mode\\auto", "Text", &text), 0);
  EXPECT_EQ(text, "auto/on/off");
  EXPECT_EQ(LogDeviceGetParamDesc("Rack", "mode\\unlisted", "Text", &text), 0);
  EXPECT_EQ(LogDeviceGetParamDesc("Rack", "mode", "Missing", &text), 2);
  EXPECT_EQ(text, "described");
}

TEST_F(DescriptionsTest, ItemsComeFromTheLastEnumSubkeyOfAnUnbrokenRow) {
  reg::Put(OfBoard("port\\enum"), {{"0", "first"}});
  reg::Put(OfBoard("port\\enum2"), {{"0", "a"}, {"1", "b"}});
  reg::Put(OfBoard("port\\enum4"), {{"0", "fourth"}});
  reg::Put(OfRing("port\\enum"), {{"0", "ring"}});
  reg::Put(OfRing("mode\\enum2"), {{"0", "no first"}});
  EXPECT_THAT(ListOf(WQSP_ParamGetEnumListDeviceID, "port", {"old"}), ElementsAre("a", "b"));
  EXPECT_THAT(ListOf(WQSP_ParamGetEnumListNetType, "port"), ElementsAre("ring"));
  EXPECT_THAT(ListOf(WQSP_ParamGetEnumListNetType, "mode", {"old"}), IsEmpty());
}

TEST_F(DescriptionsTest, ALinkedValueIsWrittenWhereItIsRead) {
  CString text;
  EXPECT_EQ(WQSP_LogDeviceSetLinkedValue("Rack", "DeviceID", "baudrate", "Text", "Rate"), 0);
  EXPECT_EQ(WQSP_LogDeviceGetLinkedValue("Rack", "DeviceID", "baudrate", "Text", &text), 0);
  EXPECT_EQ(text, "Rate");
  EXPECT_EQ(WQSP_LogDeviceGetLinkedValue("Rack", "CP_TYPE", "baudrate", "Text", &text), 2);
  EXPECT_EQ(WQSP_LogDeviceGetLinkedValue("Rack", "NoLink", "baudrate", "Text", &text), 8042);
  EXPECT_EQ(WQSP_LogDeviceSetLinkedValue("Rack", "NoLink", "baudrate", "Text", "x"), 8042);

  reg::Put(kSetNdi, {{"DeviceID", "*OTHER"}});
  EXPECT_EQ(WQSP_LogDeviceSetLinkedValue("Rack", "DeviceID", "baudrate", "Text", "x"), 8012)
      << "a link among the NDI values goes first";
}

TEST_F(DescriptionsTest, ADescriptionGoesToTheNetworkTypeOrElseTheBoard) {
  reg::Put(OfBoard("port"));
  ASSERT_EQ(LogDeviceLock("Rack"), 0);
  EXPECT_EQ(WQSP_LogDeviceSetParamDesc("Rack", "baudrate", "min", "1"), 0);
  EXPECT_EQ(WQSP_LogDeviceSetParamDesc("Rack", "port", "min", "2"), 0);
  EXPECT_EQ(WQSP_LogDeviceSetParamDesc("Rack", "unknown", "min", "3"), 8044);

  LockForAnotherThread();
  EXPECT_EQ(WQSP_LogDeviceSetLinkedValue("Rack", "CP_TYPE", "baudrate", "min", "4"), 8203);
  EXPECT_EQ(reg::Get(OfRing("baudrate"), "min"), "1");
  EXPECT_EQ(reg::Get(OfBoard("baudrate"), "min"), std::nullopt);
  EXPECT_EQ(reg::Get(OfBoard("port"), "min"), "2");
}

TEST_F(DescriptionsTest, BusProfilesAreListedFoundAndApplied) {
  reg::Put(OfRing("busparam\\2"), {{"tslot", "300"}});
  reg::Put(OfRing("busparam\\2\\baudrate\\500"));
  GuardedBuffer profile, rate;
  EXPECT_EQ(WQSP_ProtocolGetEnumBusprofiles("RING", 0, profile.data(), &profile.size), 0);
  EXPECT_EQ(WQSP_ProtocolGetEnumBaudrate("RING", profile.data(), 0, rate.data(), &rate.size), 0);
  EXPECT_EQ(profile.Text() + ':' + rate.Text(), "2:500");

  EXPECT_EQ(WQSP_ProfileCollectionExists("RING", "Busparam\\UNI\\Baudrate", "500"), 0);
  EXPECT_EQ(WQSP_ProfileCollectionExists("RING", "Busparam\\STD\\Baudrate", "500"), 8012);

  EXPECT_EQ(WQSP_LogDeviceEnumSetProfileEx("Rack", "busparam", "UNI"), 0);
  EXPECT_EQ(reg::Get(kSet, "tslot"), "300");
  EXPECT_EQ(WQSP_LogDeviceEnumSetProfile("Missing", "busparam", "UNI"), 8062);
  LogDeviceDelValue("Rack", "CP_TYPE");
  EXPECT_EQ(WQSP_LogDeviceEnumSetProfile("Rack", "busparam", "DP"), 8062);
  EXPECT_EQ(reg::Get(kSet, "busparam"), "0");
}

TEST_F(DescriptionsTest, TheCheckFollowsTheDescription) {
  reg::Put(OfRing("odd"),
           {{"type", "Long"}, {"min", "-5"}, {"max", "5"}, {"step", "2"}, {"default", "3"}});
  reg::Put(OfRing("count"), {{"type", "word"}, {"max", "10"}, {"step", "4"}});
  reg::Put(OfRing("hex"), {{"type", "int"}, {"base", "16"}, {"min", "10"}, {"max", "1F"}});
  reg::Put(OfRing("wide"), {{"type", "int"}, {"base", "36"}, {"max", "9"}});
  // A base is read by its leading digits, so this one is no base and the numbers are decimal.
  reg::Put(OfRing("spaced"), {{"type", "int"}, {"base", " 16"}, {"max", "15"}});
  reg::Put(OfRing("flag"), {{"type", "BOOL"}});
  reg::Put(OfRing("mode"), {{"type", "enum"}, {"0", "Auto/by itself"}});
  reg::Put(OfRing("none"), {{"type", "enum"}});
  reg::Put(OfRing("name"), {{"type", "string"}, {"max", "1"}});
  const struct {
    const char *parameter, *value;
    LONG result;
    const char* replaced = value;
  } cases[] = {
      {"odd", "-1", 0},           {"odd", "0", 8058},     {"odd", "-7", 8054},
      {"odd", "7", 8056},         {"odd", "MAX", 0, "5"}, {"odd", "min", 0, "-5"},
      {"odd", "Default", 0, "3"}, {"odd", "", 87},        {"count", "7", 0},
      {"count", "11", 8056},      {"count", "-1", 8056},  {"count", "min", 87, ""},
      {"hex", "1f", 0},           {"hex", "F", 8054},     {"hex", "20", 8056},
      {"wide", "9z", 0},          {"spaced", "1F", 0},    {"flag", "False", 0},
      {"flag", "1", 8052},        {"mode", "AUTO", 0},    {"mode", "by itself", 8050},
      {"none", "", 8050},         {"name", "max", 0},     {"undescribed", "", 0},
  };
  for (const auto& [parameter, given, result, replaced] : cases) {
    CString value = given;
    EXPECT_EQ(LogDeviceCheckValue("Rack", parameter, value), result) << parameter << '=' << given;
    EXPECT_EQ(value, replaced);
  }

  CString value = "1";
  LockForAnotherThread();
  EXPECT_EQ(LogDeviceCheckValue("Rack", "odd", value), 8203);
}

TEST_F(DescriptionsTest, ACheckedValueIsStoredAndMarksTheChange) {
  reg::Put(OfRing("address"), {{"type", "int"}, {"max", "126"}, {"address", "ts"}});
  reg::Put(kSet, {{"ts", "126"}});
  reg::Put(Path(kKeyLogDevices, kTempLogDevicePrefix));

  EXPECT_EQ(LogDeviceSetValueHlp("Rack", "address", "127"), 8056);
  EXPECT_EQ(LogDeviceSetValueHlp(kTempLogDevicePrefix, "address", "1"), 0);
  EXPECT_EQ(reg::Get(kKeyRoot, "LastChangeDate"), std::nullopt);

  EXPECT_EQ(LogDeviceSetValueHlp("Rack", "address", "max"), 0);
  EXPECT_NE(reg::Get(kKeyRoot, "LastChangeDate"), std::nullopt);
  EXPECT_EQ(reg::Get(kSetNdi, "is_default"), std::nullopt);

  EXPECT_EQ(LogDeviceSetValueHlp("Rack", "address", "3"), 0);
  EXPECT_EQ(reg::Get(kSet, "ts"), "3");
  EXPECT_EQ(reg::Get(kSetNdi, "is_default"), "false");
}

TEST_F(DescriptionsTest, NullPointersDoNoHarm) {
  for (const auto fill : {WQSP_LogDeviceGetMostSpecializedEnumList, WQSP_LogDeviceGetValidEnumList,
                          WQSP_ParamGetEnumListDeviceID}) {
    fill("Rack", "baudrate", nullptr);
    EXPECT_THAT(ListOf(fill, nullptr), IsEmpty());
  }
  CString value;
  const std::vector results = {
      WQSP_LogDeviceGetLinkedValue("Rack", "DeviceID", "baudrate", "0", nullptr),
      WQSP_LogDeviceSetLinkedValue("Rack", "DeviceID", "baudrate", "0", nullptr),
      WQSP_LogDeviceGetEnumStrinExgLang("Rack", "baudrate", "9.6", nullptr),
      WQSP_ProfileCollectionExists("RING", nullptr, nullptr),
      LogDeviceCheckValue(nullptr, "baudrate", value),
  };
  EXPECT_THAT(results, testing::Each(87));
  EXPECT_EQ(LogDeviceGetParamDesc("Rack", "baudrate", "type", nullptr), 0);
}

}  // namespace
