// The enumerations, by index and from a snapshot, against the real server.
#include "configuration.h"

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

using Enumerations = SmallConfiguration;
using CachedLists = SmallConfiguration;

CStringList CachedSets() {
  return Walk([](DWORD i) { return Read(WQSP_LogDeviceGetEnum, i); });
}

CStringList CachedValues(const char* set, const char* subPath = nullptr) {
  return Walk([&](DWORD i) { return ReadPair(WQSP_LogDeviceGetEnumValue, set, subPath, i); });
}

TEST_F(Enumerations, GiveEachObjectAndValueOnce) {
  EXPECT_THAT(Walk([](DWORD i) { return Read(LogDeviceGetEnum, nullptr, i); }),
              ElementsAre("Card", "Spare"));
  EXPECT_THAT(Walk([](DWORD i) { return Read(LogDeviceGetEnum, "LineNet", i); }),
              ElementsAre("Spare"));
  EXPECT_THAT(CachedSets(), ElementsAre("Card", "Spare"));
  EXPECT_THAT(Walk([](DWORD i) { return Read(LogNameGetEnum, i); }), ElementsAre("Line"));
  EXPECT_THAT(Walk([](DWORD i) { return Read(WQSP_LogNameGetEnum, i); }), ElementsAre("Line"));

  reg::Put(SetKey("Card"), {{"zero", ""}});
  const auto values = UnorderedElementsAre("CP_TYPE=CellBus", "address=2", "zero=");
  EXPECT_THAT(Walk([](DWORD i) { return ReadPair(LogDeviceGetEnumValue, "Card", i); }), values);
  EXPECT_THAT(CachedValues("Card"), values);

  const auto ndi = UnorderedElementsAre("enable_delete=false", "hidden=true");
  EXPECT_THAT(Walk([](DWORD i) { return ReadPair(LogDeviceGetEnumNdiValue, "Card", i); }), ndi);
  EXPECT_THAT(CachedValues("Card", "Ndi"), ndi);

  const auto line = UnorderedElementsAre("LogDevice=Card", "CP_TYPE=CellBus", "enable_delete=TRUE");
  EXPECT_THAT(Walk([](DWORD i) { return ReadPair(LogNameGetEnumValue, "Line", i); }), line);
  EXPECT_THAT(Walk([](DWORD i) { return ReadPair(WQSP_LogNameGetEnumValue, "Line", nullptr, i); }),
              line);
}

TEST_F(Enumerations, ANameThatDoesNotFitLeavesTheValueAlone) {
  for (const bool cached : {false, true}) {
    GuardedBuffer name(7), value;
    EXPECT_EQ(cached ? WQSP_LogDeviceGetEnumValue("Spare", nullptr, 0, name.data(), &name.size,
                                                  value.data(), &value.size)
                     : LogDeviceGetEnumValue("Spare", 0, name.data(), &name.size, value.data(),
                                             &value.size),
              WQSP_ERR_BUFFER_TOO_SHORT);
    EXPECT_EQ(name.size, 7u);
    EXPECT_EQ(value.size, DWORD{MAX_PATH});
    EXPECT_TRUE(name.IsUntouched() && value.IsUntouched());
  }
}

TEST_F(Enumerations, TheSetsOfABoardTypeAreFoundPastLongNames) {
  reg::Put(SetKey("A long name of another board"), {{"DeviceID", "*OTHER"}});
  reg::Put(SetKey("Card"), {{"DeviceID", "*SB100"}, {"Unit", "SB100_1"}});
  reg::Put(SetKey("Spare"), {{"DeviceID", "*sb100"}});
  EXPECT_THAT(Walk([](DWORD i) { return ReadPair(LogDeviceFromDeviceIDEnum, "*SB100", i); }),
              ElementsAre("Card=SB100_1", "Spare="));

  GuardedBuffer set(5), unit;
  const auto find = [&](DWORD index) {
    return LogDeviceFromDeviceIDEnum("*SB100", index, set.data(), &set.size, unit.data(),
                                     &unit.size);
  };
  EXPECT_EQ(find(0), 0);
  EXPECT_EQ(set.size, 5u);
  EXPECT_EQ(unit.size, 7u);
  EXPECT_EQ(find(1), WQSP_ERR_BUFFER_TOO_SHORT);
  EXPECT_EQ(set.Text(), "Card");
}

TEST_F(CachedLists, AWalkReadsOneSnapshotAndTheNextWalkANewOne) {
  EXPECT_EQ(Read(WQSP_LogDeviceGetEnum, 0), "Card");
  reg::Put(SetKey("Adapter"));
  EXPECT_EQ(Read(WQSP_LogDeviceGetEnum, 1), "Spare");
  EXPECT_THAT(CachedSets(), ElementsAre("Adapter", "Card", "Spare"));
}

TEST_F(CachedLists, AnAbandonedWalkNeverAnswersForAnotherObject) {
  reg::Put(SetKey("A"), {{"1", "a"}, {"2", "a"}});
  reg::Put(SetKey("B"), {{"1", "b"}, {"2", "b"}});
  reg::Put(NdiKey("B"), {{"1", "ndi"}, {"2", "ndi"}});
  EXPECT_EQ(ReadPair(WQSP_LogDeviceGetEnumValue, "A", nullptr, 0), "1=a");
  EXPECT_EQ(ReadPair(WQSP_LogDeviceGetEnumValue, "B", nullptr, 1), "2=b");
  EXPECT_EQ(ReadPair(WQSP_LogDeviceGetEnumValue, "B", "Ndi", 1), "2=ndi");
}

TEST_F(CachedLists, TheSizeOfANameChangesOnlyWhenItDoesNotFit) {
  GuardedBuffer enough(30), tight(4);
  EXPECT_EQ(WQSP_LogNameGetEnum(0, enough.data(), &enough.size), 0);
  EXPECT_EQ(enough.size, 30u);
  tight.size = 2;
  EXPECT_EQ(WQSP_LogNameGetEnum(0, tight.data(), &tight.size), WQSP_ERR_BUFFER_TOO_SHORT);
  EXPECT_EQ(tight.size, 4u);
  EXPECT_TRUE(tight.IsUntouched());
}

TEST_F(CachedLists, AListTooLongForOneMessageIsStillComplete) {
  CStringList values;
  for (int number = 10; number < 40; ++number) {
    const CString name = Format("%d", number);
    reg::Put(SetKey(name + LongText(200)));
    reg::Put(SetKey("Big"), {{name, LongText(200)}});
    values.push_back(name + "=" + LongText(200));
  }
  reg::Put(SetKey("Big"), {{"20 too long for any reply", LongText(300)}});
  EXPECT_EQ(CachedSets(), reg::SubKeysOf(kKeyLogDevices));
  EXPECT_THAT(CachedValues("Big"), testing::UnorderedElementsAreArray(values));
}

TEST_F(CachedLists, AMissingSubKeyIsNotAnsweredWithTheSetsOwnValues) {
  EXPECT_THAT(CachedValues("Card", "Missing"), ElementsAre(Failure(WQSP_ERR_KEY_NOT_FOUND)));
  EXPECT_THAT(CachedValues("Missing"), ElementsAre());
}

}  // namespace
