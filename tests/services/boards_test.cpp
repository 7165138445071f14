// Finding, numbering and mapping boards, and the searches in Windows' device keys.
#include "q9ixatdx/boards.hpp"

#include "machine.h"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_mapping.h"
#include "services/q9ixadlg_reports.h"
#include "services/q9ixadlg_setup.h"
#include "services/service_pattern.h"
#include "support/open_connections.h"
#include "support/restricted_user.h"
#include "support/ui.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kId[] = "*VRMT100";

// Each board as "name=number", with "-" where the enumeration wrote no number.
CStringList Walk(const char* id, bool giveNumbers = false) {
  CStringList boards;
  for (;;) {
    CString name;
    CString number = "-";
    const LONG result = WQSP_BoardGetEnum(id, boards.size(), &name, &number, giveNumbers, nullptr);
    if (result != ERROR_SUCCESS) {
      EXPECT_EQ(result, WQSP_ERR_NO_MORE_ITEMS);
      return boards;
    }
    boards.push_back(name + '=' + number);
  }
}

class Boards : public MachineTest {
 protected:
  static CString Instance(const char* board) { return reg::Path(kKeyDlls, kId, board); }

  // A null number makes a board without one.
  static void PutLibraryBoards(const std::map<CString, const char*>& numbers) {
    reg::Put(Definition(kId), {{"IsDLL", "true"}});
    reg::Erase(kKeyDlls);
    for (const auto& [board, number] : numbers) {
      reg::Put(Instance(board));
      if (number) reg::Put(Ndi(Instance(board)), {{"BoardMap", number}});
    }
  }
};

TEST_F(Boards, LibraryServedOnesAreTheKeysBelowDlls) {
  PutLibraryBoards({{"a", "2"}, {"b", nullptr}, {"c", nullptr}});
  reg::Put(Instance("a"), {{"DriverDesc", "First"}});
  const CStringList before = reg::Dump(kKeyRoot);

  EXPECT_THAT(Walk(kId), ElementsAre("a=2", "b=-", "c=-"));
  EXPECT_EQ(reg::Dump(kKeyRoot), before);
  EXPECT_THAT(Walk(kId, true), ElementsAre("a=2", "b=1", "c=3"));
  EXPECT_EQ(reg::ValuesOf(Ndi(Instance("c"))), (reg::Values{{"BoardMap", "3"}}));

  CString description;
  EXPECT_EQ(WQSP_BoardGetEnum(kId, 0, nullptr, nullptr, FALSE, &description), 0);
  EXPECT_EQ(description, "First");
  EXPECT_EQ(WQSP_BoardGetEnum(kId, 1, nullptr, nullptr, FALSE, &description), 0);
  EXPECT_EQ(description, "");

  EXPECT_EQ(WQSP_BoardGetEnum(nullptr, 0, nullptr, nullptr, FALSE, nullptr), 87);
  reg::Put(Definition(kId), {{"IsDLL", "TRUE"}});
  EXPECT_THAT(Walk(kId), IsEmpty());
}

TEST_F(Boards, ASingleServiceCountsWhileItHasADevice) {
  reg::Put(Definition(kId), {{"NT_PrimaryDriver", "DemoDrv"}});
  EXPECT_THAT(Walk(kId), IsEmpty());
  PutDriver("DemoDrv", 0);
  EXPECT_THAT(Walk(kId), IsEmpty());

  PutDriver("DemoDrv", 2);
  EXPECT_THAT(Walk(kId, true), ElementsAre("DemoDrv=1"));
  EXPECT_EQ(reg::ValuesOf(Ndi(Service("DemoDrv"))),
            (reg::Values{{"BoardMap", "1"}, {"DeviceID", kId}}));
  EXPECT_TRUE(WQSP_WdmDriverInstanceExists(kId, "DemoDrv", 1));
  EXPECT_FALSE(WQSP_WdmDriverInstanceExists(kId, "DemoDrv", 2));

  PutDriver("DemoCard");
  reg::Put(Definition(kId), {{"NT_Adapter", "DemoCard"}});
  EXPECT_THAT(Walk(kId), ElementsAre("DemoCard=-"));
  EXPECT_THAT(Walk("DemoCard"), IsEmpty()) << "there is no such definition";
}

TEST_F(Boards, TheScanTakesMatchingServicesThatNameNoOtherDefinition) {
  reg::Put(Definition(kId), {{"NT_Adapter", "Demo%i"}});
  reg::Put(Definition("*VRM9012"), {{"NT_Adapter", "Demo%i"}, {"NT_PrimaryDriver", "DemoDrv"}});
  reg::Put(Definition("*VRM9014"), {{"NT_Adapter", "Demo%i"}, {"NT_PrimaryDriver", "DemoDrv"}});
  reg::Put(Ndi(Service("demo2")), {{"DeviceID", "*vrmt100"}, {"BoardMap", "1"}});
  reg::Put(Ndi(Service("Demo3")), {{"DeviceID", "*VRMT999"}});
  reg::Put(Service("Demo4x"));
  reg::Put(Service("Demo5"));

  EXPECT_THAT(Walk("*VRM9012"), IsEmpty()) << "such boards are never scanned for";
  EXPECT_THAT(Walk("*VRM9014"), ElementsAre("DEMO5=-"));
  EXPECT_THAT(Walk(kId, true), ElementsAre("DEMO2=1", "DEMO5=2"));
}

TEST_F(Boards, NumberedServicesAreFoundInBothModesAndKeepTheirNumbers) {
  reg::Put(Definition(kId), {{"NT_Adapter", "Demo%02i"}, {"NT_PrimaryDriver", "DemoDrv"}});
  PutDriver("DemoDrv");
  reg::Put(Ndi(Service("Demo01")), {{"BoardMap", "2"}});
  reg::Put(Service("Demo02"));
  reg::Put(Service("Demo03"));
  reg::Put(Service("Demo05"));

  EXPECT_THAT(Walk(kId), ElementsAre("DEMO01=2", "DEMO02=-", "DEMO03=-"));
  EXPECT_THAT(Walk(kId, true), ElementsAre("DEMO01=2", "DEMO02=1", "DEMO03=3"));
  EXPECT_THAT(Walk(kId, true), ElementsAre("DEMO01=2", "DEMO02=1", "DEMO03=3"));
}

TEST_F(Boards, ThePpiAdapterSharesTheBoardsOfThePcAdapter) {
  constexpr char kPpi[] = "*VRMA012";
  reg::Put(Definition("*VRMA010"), {{"NT_PrimaryDriver", "DemoUpper"}});
  reg::Put(
      Definition(kPpi),
      {{"NT_Adapter", "Demo%i"}, {"NT_PrimaryDriver", "DemoDrv"}, {"UPPERDRIVER", "DemoUpper"}});
  PutDriver("DemoDrv");
  PutDriver("DemoUpper");
  reg::Put(Ndi(Service("DemoUpper")), {{"BoardMap", "1"}});
  reg::Put(Service("Demo1"));
  EXPECT_THAT(Walk(kPpi), IsEmpty()) << "the network type is not defined";

  reg::Put(NetType("PPI"));
  EXPECT_EQ(WQSP_BoardFindNew(kPpi, nullptr, nullptr), 0);
  EXPECT_THAT(Walk(kPpi), ElementsAre("DEMO1=2"));
  EXPECT_EQ(reg::Get(Ndi(Service("Demo1")), "DeviceID"), CString("*VRMA010"));
}

TEST_F(Boards, APatternIsNeverAFormat) {
  reg::Put(Definition(kId), {{"NT_Adapter", "D%s%n%i%s"}, {"NT_PrimaryDriver", "DemoDrv"}});
  PutDriver("DemoDrv");
  reg::Put(Service("D%s%n1%s"));
  EXPECT_THAT(Walk(kId, true), ElementsAre("D%S%N1%S=1"));
}

TEST(ServicePatterns, MatchTheirTextAroundOneNumber) {
  const struct {
    const char* pattern;
    const char* service;
    bool matches;
  } cases[] = {
      {"Demo%i", "DEMO12", true},    {"Demo%i", "demo0x1F", true},   {"Demo%i", "Demo7 ", true},
      {"Demo%i", "Demo", false},     {"Demo%i", "Demo1 a", false},   {"Demo%i", "Dem1", false},
      {"Demo%i", "Demo08", false},   {"Demo%02i", "Demo08", true},   {"Demo%02i", "Demo100", false},
      {"Demo%iio", "Demo3IO", true}, {"Demo%iio", "Demo3ix", false}, {"Demo%iio", "Demoo", false},
  };
  for (const auto& [pattern, service, matches] : cases) {
    EXPECT_EQ(ServicePattern::Parse(pattern)->Matches(service), matches) << pattern << service;
  }
  EXPECT_FALSE(ServicePattern::Parse("Demo%I%d%"));
}

TEST_F(Boards, ANewNumberIsTheLowestThatNoBoardCarriesAsText) {
  PutLibraryBoards({{"a", "01"}, {"b", "2"}, {"c", nullptr}});
  EXPECT_EQ(WQSP_BoardGetMap(kId, "b", TRUE), "2");
  EXPECT_EQ(WQSP_BoardGetMap(kId, "c", FALSE), "1");
  EXPECT_FALSE(reg::Exists(Ndi(Instance("c"))));
  EXPECT_EQ(WQSP_BoardGetMap(kId, "c", TRUE), "1");
  EXPECT_EQ(WQSP_BoardSetNewMap(kId, "c", TRUE), "3") << "its own number is taken too";
  EXPECT_THAT(Walk(kId), ElementsAre("a=01", "b=2", "c=3"));
}

TEST_F(Boards, ANameThatIsNoKeyNameWritesNothing) {
  for (const char* board : {"", R"(DemoDrv\Sub)", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(WQSP_BoardWriteMapInService(kId, board, "1"), 87);
    WQSP_BoardSetNewMap(kId, board, TRUE);
  }
  EXPECT_FALSE(reg::Exists(Service("Ndi")));
  EXPECT_FALSE(reg::Exists(Service("DemoDrv")));
}

// Drivers from before WDM are gone, and with them what these calls would have found or changed.
TEST_F(Boards, TheCallsForOlderDriversAndForRemovalChangeNothing) {
  PutLibraryBoards({{"a", "2"}, {"b", nullptr}});
  PutDriver("DemoDrv");
  const CStringList before = reg::Dump(kKeyRoot), service = reg::Dump(Service("DemoDrv"));
  for (const char* board : {"a", "b", "DemoDrv", static_cast<const char*>(nullptr)}) {
    EXPECT_FALSE(WQSP_NtIntDriverLinkageExists(kId, "DemoDrv", 0, board));
    EXPECT_EQ(WQSP_BoardSetNewIntMap(kId, board, "7"), 87);
    EXPECT_EQ(WQSP_BoardSetNewIntNetMap(kId, "PCI\\DEMO", board, "7"), 87);
  }
  EXPECT_EQ(DeinstallBoard(kId), 0);
  EXPECT_EQ(DeinstallBoard(nullptr), 0);
  EXPECT_EQ(reg::Dump(kKeyRoot), before);
  EXPECT_EQ(reg::Dump(Service("DemoDrv")), service);
}

TEST_F(Boards, EachSearchForNewOnesNumbersOne) {
  PutLibraryBoards({{"a", nullptr}, {"b", "1"}, {"c", ""}});
  CString board;
  CString number;
  ASSERT_EQ(WQSP_BoardFindNew(kId, &board, &number), 0);
  EXPECT_EQ(board + number, "a2");
  ASSERT_EQ(WQSP_BoardFindNew(kId, &board, &number), 0);
  EXPECT_EQ(WQSP_BoardFindNew(kId, &board, &number), 8308);
  EXPECT_EQ(board + number, "c3");
  EXPECT_EQ(WQSP_BoardFindNew(nullptr, &board, &number), 8308);
}

TEST_F(Boards, TheSearchPassesOverABoardThatCannotBeNumbered) {
  reg::Put(Definition("KVPRO"), {{"NT_PrimaryDriver", "kvpro"}});
  PutDriver("kvpro");
  EXPECT_THAT(Walk("KVPRO", true), ElementsAre("kvpro=-"));
  EXPECT_EQ(WQSP_BoardFindNew("KVPRO", nullptr, nullptr), 8308);
  EXPECT_FALSE(reg::Exists(Ndi(Service("kvpro"))));

  PutLibraryBoards({{"a", nullptr}, {"b", ""}});
  const ProtectedKey protection(Ndi(Instance("a")));
  const RestrictedThread user;
  CString board;
  EXPECT_EQ(WQSP_BoardFindNew(kId, &board, nullptr), 0);
  EXPECT_EQ(board, "b");
  EXPECT_EQ(WQSP_BoardFindNew(kId, &board, nullptr), 8308);
}

TEST_F(Boards, AnUnknownNumberNamesNoBoard) {
  const struct {
    std::map<CString, const char*> boards;
    const char* number;
    const char* board;
  } cases[] = {
      {{{"a", "2"}, {"b", "1"}}, "2", "a"},
      {{{"a", "2"}, {"b", "1"}}, "3", ""},
      {{{"a", "2"}, {"b", nullptr}}, "3", ""},
      {{{"a", "2"}}, "3", ""},
      {{{"a", nullptr}}, "3", "a"},
      {{{"a", nullptr}, {"b", nullptr}}, "", ""},
      {{}, "1", ""},
  };
  for (const auto& [boards, number, board] : cases) {
    PutLibraryBoards(boards);
    EXPECT_EQ(WQSP_BoardGetBoard(kId, number), board) << testing::PrintToString(Walk(kId));
  }
}

TEST_F(Boards, ASetLacksItsBoardWhenTheKeysOfThatAreGoneOrAnothers) {
  PutLibraryBoards({{"a", "1"}});
  reg::Put(Definition("*VRMT200"), {{"NT_PrimaryDriver", "DemoDrv"}});
  reg::Put(Definition("*VRMA012"), {{"NT_PrimaryDriver", "DemoDrv"}});
  reg::Put(Definition("*VRMT300"), {{"OneLogDeviceOnly", "true"}});
  reg::Put(NetType("PPI"));
  PutDriver("DemoDrv");
  reg::Put(Ndi(Service(R"(DemoDrv\ours)")), {{"DeviceID", "*VRMT200"}});
  reg::Put(Ndi(Service(R"(DemoDrv\theirs)")), {{"DeviceID", "*VRMT999"}});
  const struct {
    const char* id;
    const char* unit;
    bool lacks;
  } cases[] = {
      {kId, "a", false},
      {kId, "b", true},
      {"*VRMT999", "a", true},
      {"*VRMT200", "ours", false},
      {"*VRMT200", "gone", true},
      {"*VRMT200", "theirs", true},
      {"*VRMT300", "gone", false},
      {"*VRMA012", "ours", false},
      {"*VRMA012", "theirs", true},
  };
  for (const auto& [id, unit, lacks] : cases) {
    reg::Put(Set("Demo"), {{"DeviceID", id}, {"Unit", unit}});
    EXPECT_EQ(LacksBoard("Demo"), lacks) << id << ' ' << unit;
  }
  reg::Put(Ndi(Set("Demo")), {{"hidden", "true"}});
  EXPECT_FALSE(LacksBoard("Demo"));
}

class Mapping : public MachineTest {
 protected:
  Mapping() {
    reg::Put(AccessPoint("LINE"), {{"DefaultNetType", "ring"}, {"LogDevice", "Before"}});
    PutSet("A hidden one", "RING", kId, "new");
    reg::Put(Ndi(Set("A hidden one")), {{"hidden", "True"}});
    PutSet("Another board", "RING", kId, "old");
    PutSet("Another definition", "RING", "*VRMT200", "new");
    PutSet("Another type", "RINGS", kId, "new");
    PutSet("WQSP_TEMP_LOG_DEVICE____000", "RING", kId, "new");
    PutSet("WQSP_TEMP_TT_LOG_DEVICE____", "RING", kId, "new");
    PutSet("Yard", "STAR |RING", kId, "NEW");
    PutSet("Yard too", "RING", kId, "new");
  }

  static void PutSet(const char* name, const char* type, const char* id, const char* unit) {
    reg::Put(Set(name), {{"CP_TYPE", type}, {"DeviceID", id}, {"Unit", unit}});
  }
  static LONG Offer() {
    WQSP_MapNewLogDevice("LINE", kId, "new", "2");
    return 0;
  }
  static CString Assigned() { return *reg::Get(AccessPoint("LINE"), "LogDevice"); }
};

TEST_F(Mapping, OffersTheFirstRealSetOfTheBoardAndAssignsItOnYes) {
  for (const auto& [answer, assigned] : {std::pair{IDNO, "Before"}, {IDYES, "Yard"}}) {
    ui::Run run(Offer);
    EXPECT_EQ(ui::WaitForMessage().Text(), "Warning");
    EXPECT_THAT(ui::Answer(answer).c_str(), testing::EndsWith("'LINE' to access 'Yard' now?"));
    run.Result();
    EXPECT_EQ(Assigned(), assigned);
  }
  EXPECT_EQ(ui::Run(Offer).Result(), 0) << "there is nothing left to ask";
}

TEST_F(Mapping, DoesNotAskWithoutADefaultTypeOrWhileConnectionsAreOpen) {
  reg::Put(AccessPoint("LINE"), {{"DefaultNetType", ""}});
  EXPECT_EQ(ui::Run(Offer).Result(), 0);
  reg::Put(AccessPoint("LINE"), {{"DefaultNetType", "RING"}});
  SetOpenConnections(Through::kLogName, "LINE", 1);
  EXPECT_EQ(ui::Run(Offer).Result(), 0);
  EXPECT_EQ(Assigned(), "Before");
}

class DeviceTree : public MachineTest {
 protected:
  const CString m_root = reg::Path(kKeyRoot, "Tree");
  const CString m_card = reg::Path(m_root, "PCI", "Card", "Slot4");
};

TEST_F(DeviceTree, TheFirstKeyWithTheDriverGivesItsNameAndItsParents) {
  reg::Put(reg::Path(m_root, "ISA", "Old", "0"), {{"Driver", R"(Net\0004)"}});
  reg::Put(m_card, {{"Driver", R"(Net\0003)"}});
  reg::Put(reg::Path(m_card, "Child"), {{"Driver", R"(Net\0003)"}});

  CString driver = "NET";
  CString map = "3";
  EXPECT_EQ(WQSP_BoardGetDriverMap(m_root, driver, map), -1);
  EXPECT_EQ(driver + '/' + map, "NET/3");
  map = "0003";
  EXPECT_EQ(WQSP_BoardGetDriverMap(m_root, driver, map), 0);
  EXPECT_EQ(driver + '/' + map, "Card/Slot4");
}

TEST_F(DeviceTree, ABoundCardIsDescribedAsFarAsItsKeysGo) {
  const auto find = [&](const char* instance) {
    CString description = "-", id = "-", driverClass = "-", board = "-";
    const LONG result = WQSP_BoardGetNetcardWithBinding(m_root, "ring", instance, description, id,
                                                        driverClass, board);
    return Format("%ld ", result) + description + ',' + id + ',' + driverClass + ',' + board;
  };
  reg::Put(reg::Path(m_card, "Bindings"), {{R"(Other\0002)", ""}, {R"(RING\0001)", ""}});
  EXPECT_EQ(find("0002"), "-1 -,-,-,-");
  EXPECT_EQ(find("0001"), "0 NDIS,unknown,-,unknown");
  reg::Put(m_card, {{"DeviceDesc", "Demo card"}, {"Driver", R"(DemoNet\0007)"}});
  EXPECT_EQ(find("0001"), "0 Demo card,,DemoNet,0007");
  const CString ndi = Ndi(reg::Path(Service(R"(Class\DemoNet)"), "0007"));
  reg::Put(ndi);
  EXPECT_EQ(find("0001"), "0 Demo card,unknown,DemoNet,0007");
  reg::Put(ndi, {{"DeviceID", kId}});
  EXPECT_EQ(find("0001"), "0 Demo card,*VRMT100,DemoNet,0007");
}

}  // namespace
