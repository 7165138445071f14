// Finding, installing and removing boards, and their default parameter sets.
#include "server/wire.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

Bytes InstalledBoardAt(int index) {
  return Request(0xC0, {index, kSize, kSize, kSize, kSize, kSize, kSize});
}

class Boards : public ServerTest {
 protected:
  Boards() {
    reg::Put(BoardKey("*DEMO1"), {{"Alias", "Demo"}, {"IsDLL", "true"}, {"CP_TYPE", "Ring"}});
    reg::Put(DefaultKey("Demo(Ring)"), {{"DeviceID", "*demo1"}, {"CP_TYPE", "Ring"}});
    reg::Put(DefaultKey("Demo(Star)"), {{"DeviceID", "*DEMO1"}, {"CP_TYPE", "Star"}});
    reg::Put(DefaultKey("Foreign"), {{"DeviceID", "*DEMO9"}});
  }
  ~Boards() override {
    for (const char* name : {"Solo", "Multi1", "Multi2", "Multi3x"}) reg::Erase(ServiceKey(name));
  }

  static CString InstanceKey(const char* name) { return reg::Path(kKeyDlls, "*DEMO1", name); }
  static CString ServiceKey(const char* name) { return reg::Path(kKeyServices, name); }
  static CStringList Sets() { return reg::SubKeysOf(kKeyLogDevices); }
};

TEST_F(Boards, LibraryInstancesAndDriverServicesAreFound) {
  reg::Put(InstanceKey("Left"), {{"DriverDesc", "Left port"}});
  reg::Put(InstanceKey("Left\\Ndi"), {{"BoardMap", "2"}, {"State", "128"}});
  reg::Put(InstanceKey("Left\\Ndi\\Logical Configurations\\A"), {{"IRQConfig", "5,7"}});
  reg::Put(BoardKey("*DEMO2"), {{"NT_PrimaryDriver", "Solo"}, {"HardwareID", "BUS\\2"}});
  reg::Put(ServiceKey("Solo\\Enum"), {{"0", "BUS\\2\\1"}});
  reg::PutRaw(ServiceKey("Solo\\Enum"), "Count", {REG_DWORD, Field(1).bytes});
  reg::Put(BoardKey("*DEMO3"), {{"NT_Adapter", "multi%i"}, {"Alias", "Multi"}});
  reg::Put(ServiceKey("Multi1\\Ndi"), {{"DeviceID", "*DEMO9"}});
  reg::Put(ServiceKey("Multi2"));
  reg::Put(ServiceKey("Multi3x"));
  m_server.Expect({
      {Request(0xC7), kDone},
      {InstalledBoardAt(0),
       Texts({"Left", "*DEMO1", "Ring", "*DEMO1", "", "2"}) + Field(128).bytes},
      {InstalledBoardAt(1),
       Texts({"Solo", "*DEMO2", "", "BUS\\2", "BUS\\2\\1", ""}) + Field(0).bytes},
      {InstalledBoardAt(2), Texts({"Multi2", "*DEMO3", "", "*DEMO3", "", ""}) + Field(0).bytes},
      {InstalledBoardAt(3), kPastTheEnd},
      {Request(0xC2, {1, kSize, kSize}), Texts({"Multi", "*DEMO3"}) + Field(1).bytes},
      {Request(0xC2, {2, kSize, kSize}), kPastTheEnd},
      {Request(0xC3, {6, "left", nullptr, nullptr, nullptr, kSize}), Texts({"Left port"})},
      {Request(0xC3, {1, "Left", "*DEMO2", nullptr, nullptr, kSize}), kNoObject},
      {Request(0xC3, {7, "Left", nullptr, nullptr, nullptr, kSize}), kMalformed},
      {Request(0xC4, {0, "Left", "", "", "", 9, 9, 9, 9}), Texts({"5,7", "", "", ""})},
      {Request(0xC4, {1, "Left", "", "", "", 9, 9, 9, 9}), kPastTheEnd},
      {Request(0xC1, {"*DEMO3", 0, kSize, kSize, kSize, 0}), Texts({"Multi2", "", ""})},
      {Request(0xA3, {"*DEMO3", "Multi2", nullptr, kSize}), kNoValue},
      {Request(0xC1, {"*DEMO3", 0, kSize, kSize, kSize, 1}), Texts({"Multi2", "1", ""})},
      {Request(0xA3, {"*DEMO3", "Multi2", nullptr, kSize}), Texts({"1"})},
  });
  reg::PutRaw(ServiceKey("Solo\\Enum"), "Count", {REG_DWORD, Field(0).bytes});
  m_server.Expect({{InstalledBoardAt(2), kPastTheEnd}});
}

TEST_F(Boards, EachInstalledBoardGetsItsOwnSetsAndTakesOnlyThoseAway) {
  m_server.Expect(
      {{Request(0x05, {"*DEMO1", "B"}), kDone}, {Request(0x05, {"*DEMO1", "B"}), kDone}});
  EXPECT_EQ(reg::Get(InstanceKey("DEMO1_2"), "DriverDesc"), "Demo");
  EXPECT_EQ(reg::Get(InstanceKey("DEMO1_2\\Ndi"), "BoardMap"), std::nullopt);
  EXPECT_THAT(Sets(), ElementsAre("Demo(Ring)", "Demo(Ring)<Board 2>", "Demo(Star)",
                                  "Demo(Star)<Board 2>"));
  EXPECT_EQ(reg::Get(SetKey("Demo(Star)<Board 2>"), "Unit"), "DEMO1_2");

  reg::Put(SetKey("Foreign"), {{"DeviceID", "*DEMO9"}, {"Unit", "DEMO1_1"}});
  reg::Put(SetKey("Loose"), {{"DeviceID", "*DEMO1"}});
  m_server.Expect({
      {Request(0x06, {"*DEMO1", "B", ""}), kMalformed},
      {Request(0x06, {"*DEMO1", "B", "DEMO1_3"}), kNoObject},
      {Request(0x06, {"*DEMO1", "B", "demo1_1"}), kDone},
  });
  EXPECT_THAT(reg::SubKeysOf(reg::Path(kKeyDlls, "*DEMO1")), ElementsAre("DEMO1_2"));
  EXPECT_THAT(Sets(),
              ElementsAre("Demo(Ring)<Board 2>", "Demo(Star)<Board 2>", "Foreign", "Loose"));
}

TEST_F(Boards, AnInstallationOverwritesNoSet) {
  reg::Put(SetKey("Demo(Ring)"), {{"Mine", "1"}});
  m_server.Expect({{Request(0x05, {"*DEMO1", "B"}), kDone}});
  EXPECT_EQ(reg::ValuesOf(SetKey("Demo(Ring)")), (reg::Values{{"Mine", "1"}}));
  EXPECT_THAT(Sets(), ElementsAre("Demo(Ring)", "Demo(Ring)<Board 2>", "Demo(Star)"));
}

TEST_F(Boards, SharedSetsComeWithTheFirstBoardAndGoWithTheLast) {
  reg::Put(BoardKey("*DEMO1"), {{"OneLogDeviceOnly", "true"}});
  m_server.Expect({
      {Request(0x05, {"*DEMO1", "B"}), kDone},
      {Request(0x05, {"*DEMO1", "B"}), kDone},
      {Request(0x06, {"*DEMO1", "B", "DEMO1_1"}), kDone},
      {Request(0xD0, {2048}), List({"Demo(Ring)", "Demo(Star)"})},
      {Request(0x06, {"*DEMO1", "B", "DEMO1_2"}), kDone},
      {Request(0xD0, {2048}), List({})},
  });
}

TEST_F(Boards, WhatTheServerCannotDoItDoesNotClaim) {
  reg::Put(BoardKey("*DEMO1"), {{"IsDLL", "TRUE"}});
  const Bytes notSupported = Status(ERROR_NOT_SUPPORTED);
  m_server.Expect({
      {Request(0x05, {"*DEMO1", "B"}), notSupported},
      {Request(0x06, {"*DEMO1", "B", "Solo"}), notSupported},
      {Request(0x05, {"*DEMO9", "B"}), kNoObject},
      {Request(0x0E, {"Line", nullptr, 0, ""}), notSupported},
      {Request(0x11), notSupported},
      {Request(0x09), notSupported},
      {Request(0x0A), notSupported},
  });
  EXPECT_THAT(Sets(), IsEmpty());
}

TEST_F(Boards, BoardsWithoutSetsGetThemOnceAndTheOthersOnRequest) {
  reg::Put(InstanceKey("Left\\Ndi"), {{"BoardMap", "1"}});
  reg::Put(InstanceKey("Right\\Ndi"), {{"BoardMap", "3"}});
  reg::Put(SetKey("Mine"), {{"DeviceID", "*DEMO1"}, {"Unit", "Left"}, {"CP_TYPE", "Ring"}});
  m_server.Expect({{Request(0x58), Status(1)}, {Request(0xC9), kDone}, {Request(0x58), Status(0)}});
  EXPECT_THAT(Sets(), ElementsAre("Demo(Ring)<Board 3>", "Demo(Star)<Board 3>", "Mine"));

  m_server.Expect({{Request(0xC8, {"*DEMO1", "BUS\\1"}), kDone}});
  EXPECT_THAT(Sets(),
              ElementsAre("Demo(Ring)<Board 3>", "Demo(Star)", "Demo(Star)<Board 3>", "Mine"));
  for (const CString& set : Sets()) EXPECT_EQ(reg::Get(SetKey(set), "HardwareID"), "BUS\\1");
}

}  // namespace
