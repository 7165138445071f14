// Queries about definitions and installed boards, against the real server.
#include "services/q9ixaSS_definitions.h"
#include "support/child_process.h"
#include "support/fixture.h"

namespace {

using reg::Path;
using testing::ElementsAre;

// The text that `query(arguments..., buffer, size)` gives, or its error.
template <class Query, class... Arguments>
CString Ask(Query query, const Arguments&... arguments) {
  GuardedBuffer buffer;
  if (const LONG result = query(arguments..., buffer.data(), &buffer.size)) {
    return Format("error %ld", result);
  }
  EXPECT_EQ(static_cast<int>(buffer.size), buffer.Text().GetLength());
  return buffer.Text();
}

// Overloaded functions need a type before they can be passed on.
constexpr LONG (*GetBoardAttribute)(const char*, const char*, char*,
                                    DWORD*) = WQSP_GetBoardAttribute;
constexpr LONG (*GetNetType)(DWORD, char*, DWORD*) = NetTypeGetEnum;

class DefinitionsTest : public ConfigurationTest {
 protected:
  DefinitionsTest() {
    Define("*ACME1", {{"Alias", "Acme One"},
                      {"CP_TYPE", "RING"},
                      {"DescText", "A card"},
                      {"DescTextA", "Eine Karte"},
                      {"HardwareID", "PCI\\ACME"}});
    reg::Put(Path(kBoard, "Params", "speed"),
             {{"0", "1/slow"}, {"1", "2/fast"}, {"Text", "Speed"}});
    reg::Put(kRing, {{"Alias", "Ring bus"}});
    reg::Put(Path(kRing, "Params", "speed"), {{"type", "enum"}});
    reg::Put(kDefault, {{"DeviceID", "*ACME1"}, {"CP_TYPE", "RING"}});
    reg::Put(Path(kDefault, "Ndi"), {{"hidden", "false"}});
  }

  static void Define(const char* deviceId, reg::Values values) {
    values["IsDLL"] = "true";
    reg::Put(Path(kKeyBoardDefinitions, deviceId), values);
  }

  static void Install(const char* deviceId, const char* board, const char* number) {
    reg::Put(Path(kKeyDlls, deviceId, board, "Ndi"), {{"BoardMap", number}, {"State", "512"}});
  }

  // All that InstDeviceGetEnum lists, a line for each board.
  static CStringList Offered(const char* filter) {
    for (CStringList lines;;) {
      GuardedBuffer id, description, netType;
      DWORD number = 0;
      const LONG result =
          InstDeviceGetEnum(filter, lines.size(), id.data(), &id.size, description.data(),
                            &description.size, netType.data(), &netType.size, &number);
      if (result != 0) {
        EXPECT_EQ(result, 259);
        return lines;
      }
      lines.push_back(
          Format("%s|%s|%s|%lu", id.data(), description.data(), netType.data(), number));
    }
  }

  const CString kBoard = Path(kKeyBoardDefinitions, "*ACME1");
  const CString kRing = Path(kKeyNetTypeDefinitions, "RING");
  const CString kDefault = Path(kKeyDefaultLogDevices, "Acme(RING)");
};

TEST_F(DefinitionsTest, ReadsValuesOfEachKindOfDefinition) {
  EXPECT_EQ(Ask(GetBoardAttribute, "*acme1", "DescText"), "A card");
  EXPECT_EQ(Ask(GetBoardAttribute, "*ACME1", "Missing"), "error 2");
  EXPECT_EQ(Ask(GetBoardAttribute, "*NONE", "DescText"), "error 8012");
  EXPECT_EQ(Ask(WQSP_GetBoardAttributeLang, "*ACME1", "DescText", "de"), "Eine Karte");
  EXPECT_EQ(Ask(WQSP_BoardGetResourceString, "Boards", "*ACME1", "DescText", "DE"), "Eine Karte");
  EXPECT_EQ(Ask(WQSP_GetProtocolAttribute, "RING", "speed", "", "", "", "type"), "enum");
  EXPECT_EQ(Ask(WQSP_GetDefaultLogDeviceValue, "Acme(RING)", "CP_TYPE"), "RING");
  EXPECT_EQ(Ask(WQSP_BoardGetValueRaw, "*ACME1", "Params\\speed", "Text"), "Speed");
  EXPECT_EQ(Ask(WQSP_ProtocolGetValueRaw, "RING", "Params\\speed", "type"), "enum");
  EXPECT_EQ(Ask(WQSP_DefDeviceGetValueRaw, "Acme(RING)", "Ndi", "hidden"), "false");
  EXPECT_EQ(Ask(WQSP_TemplateGetEnumValueRaw, "Boards", "*ACME1", "speed", 1), "2/fast");
  EXPECT_EQ(Ask(WQSP_TemplateGetEnumValueRaw, "Boards", "*ACME1", "speed", 2), "error 259");

  GuardedBuffer exact(6);
  EXPECT_EQ(
      WQSP_BoardGetResourceString("Boards", "*ACME1", "DescText", "EN", exact.data(), &exact.size),
      234);
  EXPECT_EQ(exact.size, 6u);
  EXPECT_EQ(WQSP_GetBoardAttribute("*ACME1", "DescText", exact.data(), nullptr), 234);
  EXPECT_TRUE(exact.IsUntouched());
}

TEST_F(DefinitionsTest, TellsWhatExists) {
  EXPECT_EQ(WQSP_TemplateExists("Protocols", "RING", 0), 0);
  EXPECT_EQ(WQSP_TemplateExists("Boards", "RING", 0), 8012);
  for (const auto exists : {WQSP_TemplateKeyExists, WQSP_TemplateExistsEx}) {
    EXPECT_EQ(exists("Boards", "*ACME1", "Params\\speed", nullptr), 0);
    EXPECT_EQ(exists("Boards", "*ACME1", "Params\\speed", "Text"), 0);
    EXPECT_NE(exists("Boards", "*ACME1", "Params\\speed", "Missing"), 0);
    EXPECT_EQ(exists("Boards", "*ACME1", "Params\\width", nullptr), 8012);
  }
}

TEST_F(DefinitionsTest, ListsNetworkTypesAndDeviceIds) {
  CString name;
  EXPECT_EQ(NetTypeGetEnum(0, &name), 0);
  EXPECT_EQ(NetTypeGetEnum(1, &name), 259);
  EXPECT_EQ(name, "RING");
  EXPECT_EQ(Ask(GetNetType, 0), "RING");
  EXPECT_EQ(Ask(WQSP_ProtocolGetEnum, 0), "RING");

  Define("*BARE", {});
  const struct {
    DWORD index, capacity;
    const char *deviceId, *netType;
  } cases[] = {
      {0, 5, "*ACME1", "RING"}, {0, 4, "*ACME1", ""}, {0, 0, "*ACME1", ""}, {1, 5, "*BARE", ""}};
  for (const auto& [index, capacity, deviceId, expected] : cases) {
    GuardedBuffer netType(capacity);
    EXPECT_EQ(Ask(DeviceIDGetEnum, index, netType.data(), &netType.size), deviceId);
    EXPECT_EQ(netType.Text(), expected);
    EXPECT_EQ(netType.size, std::strlen(expected));
  }
  GuardedBuffer netType;
  EXPECT_EQ(Ask(DeviceIDGetEnum, 2, netType.data(), &netType.size), "error 259");
  EXPECT_TRUE(netType.IsUntouched());
}

TEST_F(DefinitionsTest, TurnsAnAliasBackIntoItsName) {
  // Short names come first: a search that kept the last length as its size would stop after them.
  Define("*A", {});
  reg::Put(Path(kKeyNetTypeDefinitions, "A"));
  reg::Put(Path(kKeyNetTypeDefinitions, "STAR"), {{"Alias", "Ring bus"}});

  EXPECT_EQ(WQSP_AliasRecalcNetType("ring BUS"), "RING");
  EXPECT_EQ(WQSP_AliasRecalcNetType("star"), "star");
  EXPECT_EQ(WQSP_AliasRecalcNetType(""), "");
  EXPECT_EQ(WQSP_AliasRecalcDeviceID("acme one"), "*ACME1");
  EXPECT_EQ(WQSP_AliasRecalcDeviceID("Acme Two"), "Acme Two");
}

TEST_F(DefinitionsTest, OffersInstalledBoardsThatHaveAnAlias) {
  Define("*BARE", {{"CP_TYPE", "RING"}});
  Define("*KB", {{"Alias", "Other"}, {"CP_TYPE", "kbus"}});
  Define("*VRMA030", {{"Alias", "Backplane"}, {"CP_TYPE", "KBUS"}});
  for (const char* deviceId : {"*ACME1", "*BARE", "*KB", "*VRMA030"}) Install(deviceId, "a", "1");
  Install("*ACME1", "b", "12");
  Install("*ACME1", "c", "-5");

  EXPECT_THAT(Offered(nullptr), ElementsAre("*ACME1|A card\ta|RING|1", "*ACME1|A card\tb|RING|12",
                                            "*ACME1|A card\tc|RING|0", "*VRMA030|\ta|KBUS|1"));
  EXPECT_THAT(Offered("kbus"), ElementsAre("*VRMA030|\ta|KBUS|1"));

  GuardedBuffer id(4), noRoom(0), noSize;
  EXPECT_EQ(InstDeviceGetEnum("KBUS", 0, id.data(), &id.size, noRoom.data(), &noRoom.size,
                              noSize.data(), nullptr, nullptr),
            0);
  EXPECT_EQ(id.Text(), "*VR");
  EXPECT_EQ(id.size, 3u);
  EXPECT_TRUE(noSize.IsUntouched());
}

TEST_F(DefinitionsTest, FillsEachFieldOfTheBoardRecord) {
  Install("*ACME1", "Card", "12");
  reg::Put(Path(kKeyDlls, "*ACME1", "Card", "Enum"), {{"0", "PCI\\ACME\\slot 3"}});
  char name[40], map[40], deviceId[40], netType[40], hardwareId[40], instanceId[40];
  WQSP_ENUM_INST_BOARD board = {72, name,       40, map,        40, deviceId, 40, netType,
                                40, hardwareId, 40, instanceId, 40, {1, 2},   0,  {3, 4}};

  ASSERT_EQ(WQSP_EnumInstBoardEx(0, &board), 0);
  EXPECT_THAT(CStringList({name, map, deviceId, netType, hardwareId, instanceId}),
              ElementsAre("Card", "12", "*ACME1", "RING", "PCI\\ACME", "PCI\\ACME\\slot 3"));
  EXPECT_THAT(std::vector({board.dwBoardMapLen, board.dwDeviceIdLen, board.dwHardwareIdLen,
                           board.dwHwInstanceIdLen, board.dwState}),
              ElementsAre(2, 6, 8, 15, 512));
  EXPECT_THAT(board.dwReserved1, ElementsAre(1, 2));
  EXPECT_THAT(board.dwReserved2, ElementsAre(3, 4));

  EXPECT_EQ(WQSP_EnumInstBoardEx(1, &board), 259);
  // The plain form takes the record's fields one by one.
  std::fill_n(map, sizeof map, '\0');
  DWORD sizes[6] = {40, 40, 40, 40, 40, 40}, state = 0;
  EXPECT_EQ(
      WQSP_EnumInstBoard(0, name, &sizes[0], deviceId, &sizes[1], netType, &sizes[2], hardwareId,
                         &sizes[3], instanceId, &sizes[4], map, &sizes[5], &state),
      0);
  EXPECT_EQ(std::tuple(CString(map), sizes[5], state), std::tuple("12", 2ul, 512ul));
  EXPECT_EQ(
      WQSP_EnumInstBoard(0, nullptr, &sizes[0], deviceId, &sizes[1], netType, &sizes[2], hardwareId,
                         &sizes[3], instanceId, &sizes[4], map, &sizes[5], &state),
      87);
  for (const DWORD wrongSize : {68, 76}) {
    board.dwSize = wrongSize;
    EXPECT_EQ(WQSP_EnumInstBoardEx(0, &board), 87);
  }
}

TEST_F(DefinitionsTest, DescribesAndNumbersABoard) {
  reg::Put(Path(kKeyDlls, "*ACME1", "Card", "Ndi", "Logical Configurations", "0"),
           {{"IRQConfig", "5"}, {"MemConfig", "d0-d1"}, {"IOConfig", "30-37,38-3f"}});

  GuardedBuffer name, number, description;
  EXPECT_EQ(WQSP_BoardGetEnum2("*ACME1", 0, name.data(), &name.size, number.data(), &number.size,
                               description.data(), &description.size, 2),
            0);
  EXPECT_EQ(name.Text() + ':' + number.Text(), "Card:1");
  EXPECT_EQ(Ask(WQSP_BoardGetMapEx, "*ACME1", "Card", nullptr), "1");
  EXPECT_EQ(Ask(WQSP_GetBoardInfo, 2, "Card", "*ACME1", nullptr, nullptr), "RING");

  GuardedBuffer irq, memory, io, dma;
  EXPECT_EQ(WQSP_EnumConfiguration(0, "Card", nullptr, nullptr, nullptr, irq.data(), &irq.size,
                                   memory.data(), &memory.size, io.data(), &io.size, dma.data(),
                                   &dma.size),
            0);
  EXPECT_THAT(std::vector({irq.size, memory.size, io.size, dma.size}), ElementsAre(1, 5, 11, 0));
  EXPECT_EQ(memory.Text(), "d0-d1");

  GuardedBuffer alias, deviceId;
  EXPECT_EQ(WQSP_EnumAvailableBoards(0, alias.data(), &alias.size, deviceId.data(), &deviceId.size,
                                     nullptr),
            0);
  EXPECT_EQ(alias.Text() + ':' + deviceId.Text(), "Acme One:*ACME1");
}

TEST_F(DefinitionsTest, HasTheServerCreateAndUpdateABoardsSets) {
  const CString set = Path(kKeyLogDevices, "Acme(RING)");
  Install("*ACME1", "Card", "1");
  EXPECT_EQ(WQSP_Scan(), 0);
  EXPECT_NE(WQSP_HasUninitializedInstances(), 0);
  EXPECT_EQ(WQSP_CreateAllLogdevices(), 0);
  EXPECT_EQ(WQSP_HasUninitializedInstances(), 0);
  EXPECT_EQ(reg::Get(set, "Unit"), "Card");
  EXPECT_EQ(WQSP_UpdateLogdevicesForDevice("*ACME1", "USB\\ACME"), 0);
  EXPECT_EQ(reg::Get(set, "HardwareID"), "USB\\ACME");
}

TEST_F(DefinitionsTest, TheFilteredListFallsBackToAllSets) {
  reg::Put(Path(kKeyLogDevices, "A"), {{"CP_TYPE", "STAR"}});
  reg::Put(Path(kKeyLogDevices, "B"), {{"CP_TYPE", "RING"}});
  std::unique_ptr<CMultiSzList> list;
  ASSERT_EQ(WQSP_LogDeviceGetListEx("RING", "", 0, list), 0);
  EXPECT_THAT(list->m_list, ElementsAre("B"));
  ASSERT_EQ(WQSP_LogDeviceGetListEx(LongText(9000), "", 0, list), 0);
  EXPECT_THAT(list->m_list, ElementsAre("A", "B"));
  EXPECT_EQ(list->GetLength(), 4u);
}

TEST_F(DefinitionsTest, OneBoardHasASecondAsicType) {
  Define("*VRMA010", {{"Asic_Type", "RLX"}});
  Define("*ACME1", {{"Asic_Type", "Own"}});
  const struct {
    const char *deviceId, *device;
    DWORD capacity;
    const char* type;
  } cases[] = {{"*vrma010", "255", 9, "RLX_16_B"},
               {"*VRMA010", "255", 8, "RLX"},
               {"*VRMA010", "1", 9, "RLX"},
               {"*ACME1", "255", 9, "Own"}};
  for (const auto& [deviceId, device, capacity, type] : cases) {
    reg::Put(Path(kKeyLogDevices, "Rack"), {{"DeviceID", deviceId}, {"Device", device}});
    GuardedBuffer buffer(capacity);
    EXPECT_EQ(LogDeviceGetAsicType("Rack", buffer.data(), &buffer.size), 0);
    EXPECT_EQ(buffer.Text(), type);
    EXPECT_EQ(buffer.size, std::strlen(type));
  }
  EXPECT_EQ(Ask(LogDeviceGetAsicType, "Missing"), "error 8012");
}

CHILD_TEST(SeesTheAccessPoint) { EXPECT_EQ(Ask(GetCurrentLogName), "Line 2"); }

TEST_F(DefinitionsTest, ServiceValuesReachOtherProcesses) {
  EXPECT_EQ(Ask(WQSP_SpecialGetValue, "Unknown"), "error 2");
  EXPECT_EQ(WQSP_SpecialSetValue("WQSP_CurrentLogName", "Line 2"), 0);
  EXPECT_TRUE(ChildProcess("SeesTheAccessPoint").Passes());
}

TEST_F(DefinitionsTest, RefusesNullPointers) {
  GuardedBuffer buffer;
  char* const data = buffer.data();
  DWORD* const size = &buffer.size;
  const std::vector results = {
      WQSP_GetBoardAttribute("*ACME1", "Alias", nullptr, size),
      WQSP_GetProtocolAttribute(nullptr, "", "", "", "", "Alias", data, size),
      WQSP_BoardGetResourceString("Boards", "*ACME1", "Alias", "EN", data, nullptr),
      WQSP_ProtocolGetEnumBusprofiles("RING", 0, data, nullptr),
      WQSP_ProtocolGetEnumBaudrate("RING", "DP", 0, data, nullptr),
      WQSP_TemplateExistsEx("Boards", "*ACME1", nullptr, nullptr),
      WQSP_BoardGetValueRaw("*ACME1", "", "Alias", nullptr, size),
      WQSP_BoardGetMapEx("*ACME1", "Card", nullptr, nullptr, size),
      WQSP_EnumInstBoardEx(0, nullptr),
      WQSP_SpecialSetValue("Name", nullptr),
      GetCurrentLogName(nullptr, size),
      DeviceIDGetEnum(0, nullptr, size, data, size),
      DeviceIDGetEnum(0, data, nullptr, data, size),
      NetTypeGetEnum(0, nullptr),
      LogDeviceGetAsicType("Rack", data, nullptr),
  };
  EXPECT_THAT(results, testing::Each(87));
}

}  // namespace
