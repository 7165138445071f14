// Definitions, the descriptions of parameters, and bus profiles.
#include "server/wire.h"

namespace {

class Definitions : public ServerTest {
 protected:
  Definitions() {
    reg::Put(BoardKey("*DEMO1"), {{"Alias", "Demo"}, {"AliasC", "Essai"}});
    reg::Put(BoardKey("*DEMO1\\9.6"),
             {{"BaudrateResource", "slow"}, {"BaudrateResourceA", "lahm"}});
    reg::Put(BoardKey("*DEMO1\\Params\\baudrate"),
             {{"0", "9.6/slow"}, {"1", "19.2/fair"}, {"2", "500/fast"}, {"4", "after a gap"}});
    reg::Put(BoardKey("*DEMO1\\Params\\address"), {{"max", "31"}});
    reg::Put(NetTypeKey("Ring"), {{"Alias", "Ring bus"}});
    reg::Put(NetTypeKey("Ring\\0"), {{"BusparamResource", "Default profile"}});
    reg::Put(NetTypeKey("Ring\\Params\\address"), {{"max", "126"}, {"min", "1"}});
    reg::Put(NetTypeKey("Ring\\Params\\baudrate"), {{"0", "500/a"}, {"1", "19.2/b"}, {"2", "1/c"}});
    reg::Put(NetTypeKey("Ring\\Params\\busparam\\enum"), {{"0", "0/old"}});
    reg::Put(NetTypeKey("Ring\\Params\\busparam\\enum2"), {{"0", "0/DP"}, {"1", "3/own"}});
    reg::Put(NetTypeKey("Ring\\Params\\busparam\\0"), {{"retries", "1"}, {"slot", "100"}});
    reg::Put(NetTypeKey("Ring\\Params\\busparam\\0\\baudrate\\19.2"), {{"slot", "150"}});
    reg::Put(NetTypeKey("Ring\\Params\\busparam\\0\\baudrate\\500"), {{"slot", "300"}});
    reg::Put(DefaultKey("Demo(Ring)"), {{"DeviceID", "*DEMO1"}});
    reg::Put(DefaultKey("Demo(Ring)\\Ndi"), {{"hidden", "false"}});
    reg::Put(SetKey("Card"), kCard);
  }

  const reg::Values kCard = {
      {"DeviceID", "*DEMO1"}, {"CP_TYPE", "Star |Ring"}, {"baudrate", "500"}};
};

TEST_F(Definitions, FoldersAreListedAndSearched) {
  m_server.Expect({
      {Request(0xD3, {"boards", 4096}), List({"*DEMO1"})},
      {Request(0x80, {"DefaultLogdevices", 0, kSize}), Texts({"Demo(Ring)"})},
      {Request(0x81, {"PROTOCOLS", 0, kSize}), Texts({"Ring"})},
      {Request(0x81, {"Protocols", 1, kSize}), kPastTheEnd},
      {Request(0x80, {"Cables", 0, kSize}), kMalformed},
      {Request(0x85, {"Protocols", "ring", 0}), kDone},
      {Request(0x85, {"Boards", "Ring", 0}), kNoObject},
      {Request(0x87, {"Boards", "*DEMO1", "Params\\address", "max"}), kDone},
      {Request(0x87, {"Boards", "*DEMO1", "Params", "address"}), kDone},
      {Request(0x87, {"Boards", "*DEMO1", "Params\\address", "min"}), kNoValue},
      {Request(0x25, {"Boards", "*DEMO1", "Params\\address", nullptr}), kDone},
      {Request(0x25, {"Boards", "*DEMO1", "Params\\other", nullptr}), kNoObject},
  });
}

TEST_F(Definitions, ValuesAreReadByNamePathLanguageAndIndex) {
  m_server.Expect({
      {Request(0xA1, {"*demo1", "Alias", kSize, 1}), Texts({"Demo"})},
      {Request(0xA1, {"*DEMO1", "DeviceID", kSize, 1}), Texts({"*DEMO1"})},
      {Request(0xA1, {"*DEMO2", "DeviceID", kSize, 1}), kNoObject},
      {Request(0xA2, {"*DEMO1", "Alias", "fr", kSize, 1}), Texts({"Essai"})},
      {Request(0xA0, {"*DEMO1", 1, kSize, kSize}), Texts({"AliasC", "Essai"})},
      {Request(0x60, {"*DEMO1", "Params\\address", "max", kSize}), Texts({"31"})},
      {Request(0x61, {"Ring", nullptr, "Alias", kSize}), Texts({"Ring bus"})},
      {Request(0x62, {"Demo(Ring)", "Ndi", "hidden", kSize}), Texts({"false"})},
      {Request(0x91, {"Demo(Ring)", "DeviceID", kSize, 1}), Texts({"*DEMO1"})},
      {Request(0x90, {"Demo(Ring)", 0, kSize, kSize}), Texts({"DeviceID", "*DEMO1"})},
      {Request(0xB1, {"Ring", "", "", "", "", "Alias", kSize}), Texts({"Ring bus"})},
      {Request(0xB1, {"Ring", "Params", "address", "", "", "min", kSize, 1}), Texts({"1"})},
      {Request(0xB1, {"Ring", "address", "", "", "", "min", kSize}), Texts({"1"})},
      {Request(0xB1, {"Ring", "address", "", "", "", "step", kSize}), kNoValue},
      {Request(0xB1, {"Ring", "other", "", "", "", "min", kSize}), kNoObject},
      {Request(0xB0, {"Ring", "busparam", "0", "", "", 1, kSize, kSize}), Texts({"slot", "100"})},
      {Request(0xB0, {"Ring", "", "", "", "", 1, kSize, kSize}), kPastTheEnd},
      {Request(0x86, {"Boards", "*DEMO1", "9.6\\BaudrateResource", "DE", kSize, 1}),
       Texts({"lahm"})},
      {Request(0x86, {"Protocols", "Star |Ring", "0\\BusparamResource", "EN", kSize, 1}),
       Texts({"Default profile"})},
      {Request(0x86, {"Boards", "*DEMO1", "500\\BaudrateResource", "DE", kSize, 1}), kNoValue},
      {Request(0x86, {"", "", "", "DE", kSize, 1}), kMalformed},
  });
}

TEST_F(Definitions, TheBoardDescribesAParameterBeforeTheNetworkTypeDoes) {
  m_server.Expect({
      {Request(0x2C, {"Card", "address", "max", kSize}), Texts({"31"})},
      {Request(0x2C, {"Card", "address", "min", kSize}), Texts({"1"})},
      {Request(0x2C, {"Card", "busparam\\0", "slot", kSize}), Texts({"100"})},
      {Request(0x2C, {"Card", "other", "min", kSize}), kNoValue},
      {Request(0x2C, {"Other", "address", "min", kSize}), kNoObject},
      {Request(0x77, {"Card", "baudrate", 2048}), List({"9.6/slow", "19.2/fair", "500/fast"})},
      {Request(0x78, {"Card", "baudrate", 2048}), List({"19.2/fair", "500/fast"})},
      {Request(0x77, {"Card", "busparam", 2048}), List({"0/DP", "3/own"})},
      {Request(0x78, {"Card", "address", 2048}), List({})},
      {Request(0x63, {"Protocols", "Ring", "baudrate", 2, kSize}), Texts({"1/c"})},
      {Request(0x63, {"Boards", "*DEMO1", "baudrate", 3, kSize}), kPastTheEnd},
  });
}

TEST_F(Definitions, ProfilesAndTheirBaudRatesAreListed) {
  m_server.Expect({
      {Request(0xB2, {"Ring", 0, kSize}), Texts({"0"})},
      {Request(0xB2, {"Ring", 1, kSize}), kPastTheEnd},
      {Request(0xB3, {"Ring", "dp", 1, kSize}), Texts({"500"})},
      {Request(0xB3, {"Ring", "1", 0, kSize}), kNoObject},
      {Request(0x57, {"Ring", "busparam", "DP"}), kDone},
      {Request(0x57, {"Ring", "busparam\\0\\baudrate", "19.2"}), kDone},
      {Request(0x57, {"Ring", "busparam\\0\\baudrate", "9.6"}), kNoObject},
  });
}

TEST_F(Definitions, AProfileGivesASetTheValuesForItsBaudRate) {
  reg::Values expected = kCard;
  expected["busparam"] = "3";
  m_server.Expect({
      {Request(0x79, {"Card", "Ring", "busparam"}), kNoValue},
      {Request(0x33, {"Card", "User"}), kDone},
      {Request(0x79, {"Card", "Ring", "busparam"}), kNoObject},
  });
  EXPECT_EQ(reg::ValuesOf(SetKey("Card")), expected);

  expected["busparam"] = "0";
  expected.insert({{"retries", "1"}, {"slot", "300"}});
  m_server.Expect({{Request(0x33, {"Card", "DP"}), kDone}});
  EXPECT_EQ(reg::ValuesOf(SetKey("Card")), expected);

  m_server.Expect({
      {Request(0x22, {"Card", "baudrate", "9.6"}), kDone},
      {Request(0x79, {"Card", "Star |Ring", "busparam"}), kDone},
      {Request(0x21, {"Card", "slot", kSize}), Texts({"100"})},
  });
}

}  // namespace
