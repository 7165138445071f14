// Parameter sets, access points, temporary sets and templates, against the real server.
#include "configuration.h"
#include "q9ixatdx/definitions.hpp"
#include "support/open_connections.h"

using testing::ElementsAre;
using testing::StartsWith;
using testing::UnorderedElementsAre;

namespace {

using ParameterSets = SmallConfiguration;
using AccessPoints = SmallConfiguration;
using TemporarySets = SmallConfiguration;
using Templates = ConfigurationTest;
using Settings = ConfigurationTest;

TEST_F(ParameterSets, ValuesAndNdiValuesAreKeptApart) {
  EXPECT_EQ(WQSP_LogDeviceSetValue("Card", "note", "plain"), 0);
  EXPECT_EQ(WQSP_LogDeviceSetNdiEx("Card", "note", "ndi"), 0);
  EXPECT_EQ(reg::Get(SetKey("Card"), "note"), "plain");
  EXPECT_EQ(reg::Get(NdiKey("Card"), "note"), "ndi");
  EXPECT_EQ(Read(kGetValue, "Card", "note"), "plain");

  EXPECT_EQ(LogDeviceDelValue("Card", "note"), 0);
  EXPECT_EQ(Read(kGetValue, "Card", "note"), Failure(ERROR_FILE_NOT_FOUND));
  CString text;
  EXPECT_EQ(WQSP_LogDeviceGetNdi("Card", "note", &text), 0);
  EXPECT_EQ(WQSP_LogDeviceDelNdiEx("Card", "note"), 0);
  EXPECT_EQ(WQSP_LogDeviceGetNdi("Card", "note", &text), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(text, "ndi");

  EXPECT_EQ(WQSP_LogDeviceSetNdi("Card", "note", "again"), 0);
  EXPECT_EQ(reg::Get(NdiKey("Card"), "note"), "again");
  EXPECT_EQ(WQSP_LogDeviceSetNdi("Card", "note", nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WQSP_LogDeviceDelNdi("Card", "note"), 0);
  EXPECT_EQ(reg::Get(NdiKey("Card"), "note"), std::nullopt);
  EXPECT_EQ(WQSP_LogDeviceDelNdi("Card", "note"), ERROR_FILE_NOT_FOUND);
}

TEST_F(ParameterSets, WordsAreStoredAsCodesAndCodesShownAsWords) {
  const struct {
    const char *parameter, *written, *stored, *shown;
  } cases[] = {
      {"soft_entry", "false", "0", "no"},
      {"soft_entry", "TRUE", "1", "yes"},
      {"soft_entry", "get_config", "2", "get_config"},
      {"soft_entry", "Get_Config_Go", "3", "get_config_go"},
      {"SOFT_ENTRY", "SEARCH_BAUD", "4", "search_baud"},
      {"soft_entry", "yes", "yes", "yes"},
      {"DP_MODE", "yes", "true", "YES"},
      {"DP_MODE", "NO", "false", "NO"},
      {"busparam", "DP", "0", "DP"},
      {"busparam", "STD", "1", "STD"},
      {"busparam", "UNI", "2", "UNI"},
      {"busparam", "user", "3", "USER"},
      {"busparam", "MPI", "MPI", "MPI"},
      {"subnet_typ", "MPI", "0", "MPI"},
      {"subnet_typ", "DP", "1", "DP"},
      {"address", "true", "true", "true"},
  };
  for (const auto& [parameter, written, stored, shown] : cases) {
    SCOPED_TRACE(Format("%s = %s", parameter, written).c_str());
    CString text;
    EXPECT_EQ(LogDeviceSetValue("Card", parameter, written), 0);
    EXPECT_EQ(reg::Get(SetKey("Card"), parameter), stored);
    EXPECT_EQ(LogDeviceGetValue("Card", parameter, &text), 0);
    EXPECT_EQ(text, shown);
    EXPECT_EQ(WQSP_LogDeviceGetValue("Card", parameter, &text), 0);
    EXPECT_EQ(text, stored);
  }
}

TEST_F(ParameterSets, TheReportedLengthAlwaysSufficesForARetry) {
  reg::Put(SetKey("Card"),
           {{"soft_entry", "2"}, {"DP_MODE", "false"}, {"long", LongText(259)}, {"empty", ""}});
  const reg::Values shown = {
      {"soft_entry", "get_config"}, {"DP_MODE", "NO"}, {"long", LongText(259)}, {"empty", ""}};
  for (const auto& [parameter, text] : shown) {
    SCOPED_TRACE(parameter.c_str());
    const DWORD length = text.GetLength();
    DWORD asked = 0;
    EXPECT_EQ(LogDeviceGetValue("Card", parameter, nullptr, &asked), WQSP_ERR_BUFFER_TOO_SHORT);
    EXPECT_EQ(asked, length);

    GuardedBuffer tight(length), enough(length + 1);
    EXPECT_EQ(LogDeviceGetValue("Card", parameter, tight.data(), &tight.size),
              WQSP_ERR_BUFFER_TOO_SHORT);
    EXPECT_TRUE(tight.IsUntouched());
    EXPECT_EQ(LogDeviceGetValue("Card", parameter, enough.data(), &enough.size), 0);
    EXPECT_EQ(enough.Text(), text);
    EXPECT_EQ(enough.size, length);
  }
}

TEST_F(ParameterSets, AFailedReadTouchesNothing) {
  for (const char* parameter : {"missing", "busparam"}) {
    GuardedBuffer buffer(20);
    EXPECT_EQ(LogDeviceGetValue("Card", parameter, buffer.data(), &buffer.size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(buffer.IsUntouched());
    EXPECT_EQ(buffer.size, 20u);
  }
  reg::Put(SetKey("Card"), {{"long", LongText(300)}});
  CString text = "before";
  EXPECT_EQ(WQSP_LogDeviceGetValue("Card", "long", &text), WQSP_ERR_BUFFER_TOO_SHORT);
  EXPECT_EQ(text, "before");
}

TEST_F(ParameterSets, ACopyIsVisibleAndDeletableAndReplacesNothing) {
  EXPECT_EQ(LogDeviceCopy("Card", "Copy <1>"), 0);
  EXPECT_EQ(reg::ValuesOf(SetKey("Copy <1>")), reg::ValuesOf(SetKey("Card")));
  EXPECT_EQ(reg::ValuesOf(NdiKey("Copy <1>")),
            (reg::Values{{"enable_delete", "true"}, {"hidden", "false"}}));

  const CStringList before = reg::Dump(kKeyRoot);
  EXPECT_EQ(LogDeviceCopy("Spare", "Card"), WQSP_ERR_KEY_EXISTS);
  EXPECT_EQ(reg::Dump(kKeyRoot), before);
}

TEST_F(ParameterSets, AreCreatedFromADefinitionAndDeletedWhateverTheirMark) {
  reg::Put(reg::Path(kKeyDefaultLogDevices, "Default"), {{"address", "7"}});
  reg::Put(reg::Path(kKeyDefaultLogDevices, "Default", "Ndi"), {{"enable_delete", "false"}});
  EXPECT_EQ(LogDeviceCreateFromDef("New", "Default"), 0);
  EXPECT_EQ(LogDeviceExists("New", 0), 0);
  EXPECT_EQ(reg::Get(SetKey("New"), "address"), "7");

  EXPECT_EQ(LogDeviceDel("New"), 0);
  EXPECT_EQ(LogDeviceExists("New", 0), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices), ElementsAre("Card", "Spare"));
}

TEST_F(ParameterSets, DescriptionsComeInTheLanguageAskedFor) {
  reg::Put(NdiKey("Card"), {{"DescText", "Plain"}, {"DescTextA", "Karte"}});
  EXPECT_EQ(Read(LogDeviceGetValueLang, "Card", "DescText", "De"), "Karte");
  EXPECT_EQ(Read(LogDeviceGetValueLang, "Card", "DescText", "Fr"), "Plain");
}

TEST_F(AccessPoints, ANewOneIsDeletableAndAnExistingOneIsNotMadeSo) {
  EXPECT_EQ(LogNameCreate("New"), 0);
  EXPECT_EQ(LogNameExists("New"), 0);
  EXPECT_EQ(LogNameDel("New"), 0);
  EXPECT_EQ(LogNameExists("New"), WQSP_ERR_KEY_NOT_FOUND);

  EXPECT_EQ(WQSP_LogNameSetValue("Line", "enable_delete", "false"), 0);
  EXPECT_EQ(LogNameCreate("Line"), WQSP_ERR_KEY_EXISTS);
  EXPECT_EQ(Read(LogNameGetValue, "Line", "enable_delete"), "false");

  CString value = "kept";
  EXPECT_EQ(WQSP_LogNameGetValue("Line", "missing", value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(WQSP_LogNameGetValue(nullptr, "enable_delete", value), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(value, "kept");
  EXPECT_EQ(WQSP_LogNameGetValue("Line", "enable_delete", value), 0);
  EXPECT_EQ(value, "false");
}

TEST_F(AccessPoints, AreDeletedOnlyWhenMarkedDeletableAndNotInUse) {
  reg::Put(PointKey("Fixed"), {{"enable_delete", "false"}});
  EXPECT_EQ(LogNameDel("Fixed"), WQSP_ERR_LOG_NAME_NOT_DELETABLE);
  EXPECT_EQ(LogNameDelValue("Fixed", "enable_delete"), 0);
  EXPECT_EQ(LogNameDel("Fixed"), ERROR_FILE_NOT_FOUND);

  SetOpenConnections(Through::kLogName, "Line", 1);
  EXPECT_EQ(LogNameDel("Line"), WQSP_ERR_LOG_NAME_NOT_DELETABLE);
  SetOpenConnections(Through::kLogName, "Line", -1);
  SetOpenConnections(Through::kLogDevice, "Line", 1);
  EXPECT_EQ(LogNameDel("Line"), 0);
  EXPECT_THAT(reg::SubKeysOf(kKeyLogNames), ElementsAre("Fixed"));
}

TEST_F(AccessPoints, AnAssignmentBringsTheNetworkTypeAndIsStamped) {
  const CStringList before = reg::Dump(kKeyRoot);
  EXPECT_EQ(LogNameSetLogDevice("Line", "Unknown"), WQSP_ERR_KEY_NOT_FOUND);
  // The server finds a subkey by the path, but that is no set.
  EXPECT_EQ(LogNameSetLogDevice("Line", R"(Card\Ndi)"), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_EQ(LogNameSetLogDevice("Unknown", "Card"), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_EQ(reg::Dump(kKeyRoot), before);

  for (const char* set : {"Spare", ""}) {
    reg::Put(kKeyRoot, {{"LastChangeDate", "2001/01/01 00:00:00:000"}});
    EXPECT_EQ(LogNameSetLogDevice("Line", set), 0);
    EXPECT_EQ(Read(LogNameGetLogDevice, "Line"), set);
    EXPECT_EQ(reg::Get(PointKey("Line"), "CP_TYPE"), "CellBus |LineNet");
    EXPECT_GT(reg::Get(kKeyRoot, "LastChangeDate"), "2001/01/01 00:00:00:000");
  }
}

TEST_F(TemporarySets, ChangesReachTheSetOnlyWhenCommitted) {
  const CString kept = Read(LogDeviceCreateTemp, "Card");
  const CString dropped = Read(LogDeviceCreateTemp, "Card");
  EXPECT_THAT(kept.c_str(), StartsWith(kTempLogDevicePrefix));
  EXPECT_EQ(LogDeviceSetValue(kept, "address", "5"), 0);
  EXPECT_EQ(LogDeviceSetValue(dropped, "address", "6"), 0);
  EXPECT_EQ(LogDeviceDelTemp(dropped), 0);
  EXPECT_EQ(reg::Get(SetKey("Card"), "address"), "2");

  EXPECT_EQ(LogDeviceUpdateWithTemp(kept, "Card"), 0);
  EXPECT_EQ(reg::Get(SetKey("Card"), "address"), "5");
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices), ElementsAre("Card", "Spare"));
}

TEST_F(TemporarySets, ACopyOfADefinitionTakesTheFirstFreeNumber) {
  reg::Put(reg::Path(kKeyDefaultLogDevices, "Default"), {{"address", "7"}});
  reg::Put(SetKey("WQSP_TEMP_LOG_DEVICE____001"));
  CString name;
  for (const char* expected : {"WQSP_TEMP_LOG_DEVICE____000", "WQSP_TEMP_LOG_DEVICE____002"}) {
    EXPECT_EQ(LogDeviceCreateTempFromDef("Default", &name), 0);
    EXPECT_EQ(name, expected);
    EXPECT_EQ(reg::Get(SetKey(name), "address"), "7");
    EXPECT_EQ(reg::Get(NdiKey(name), "DefLogDevice"), "Default");
  }
  EXPECT_THAT(reg::ValuesOf(SetKey("WQSP_TEMP_LOG_DEVICE____001")), testing::IsEmpty());

  EXPECT_EQ(LogDeviceCreateTempFromDef("Unknown", &name), WQSP_ERR_NO_FREE_TEMP_NAME);
  EXPECT_EQ(name, "WQSP_TEMP_LOG_DEVICE____254");
  EXPECT_FALSE(reg::Exists(SetKey(name)));
}

TEST_F(Templates, OfEachTypeAreListedAndRead) {
  const struct {
    const char *type, *key, *name, *path;
  } cases[] = {
      {"boards", kKeyBoardDefinitions, "*SB100", "*SB100"},
      {"DefaultLogdevices", kKeyDefaultLogDevices, "Default", "Default"},
      {"PROTOCOLS", kKeyNetTypeDefinitions, "CellBus", R"(CellBus\Params\busparam\0\baudrate)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.type);
    reg::Put(reg::Path(row.key, row.path), {{"one", "1"}, {"type", row.type}});
    EXPECT_THAT(Walk([&](DWORD i) { return Read(TemplateGetEnum, row.type, i); }),
                ElementsAre(row.name));
    EXPECT_THAT(Walk([&](DWORD i) { return Read(WQSP_TemplateGetEnumNoPrefix, row.type, i); }),
                ElementsAre(row.name));
    EXPECT_EQ(TemplateExists(row.type, row.name, 0), 0);
    EXPECT_EQ(TemplateExists(row.type, "Unknown", 0), WQSP_ERR_KEY_NOT_FOUND);
    EXPECT_EQ(Read(TemplateGetValue, row.type, row.path, "type"), row.type);
    EXPECT_THAT(
        Walk([&](DWORD i) { return ReadPair(TemplateGetEnumValue, row.type, row.path, i); }),
        UnorderedElementsAre("one=1", CString("type=") + row.type));
  }
}

TEST_F(Settings, MetaDataIsReadBackFromTheDataFolder) {
  EXPECT_EQ(WQSP_SetParameterMetaData(nullptr, "LLDP", "SystemName", "cell-7", "string"), 0);
  EXPECT_EQ(Read(WQSP_GetParameterMetaData, "data", nullptr, "LLDP", "SystemName"), "cell-7");
}

TEST_F(Settings, AskingForTheLengthOfAnLldpValueDoesNotEraseIt) {
  EXPECT_EQ(WQSP_LldpSetValue("{adapter}", "Port", "port-001"), 0);
  DWORD size = 0;
  EXPECT_EQ(WQSP_LldpGetValue("{adapter}", "Port", nullptr, &size), WQSP_ERR_BUFFER_TOO_SHORT);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(Read(WQSP_LldpGetValue, "{adapter}", "Port"), "port-001");

  EXPECT_EQ(WQSP_LldpSetValue("{adapter}", "Port", ""), 0);
  EXPECT_EQ(Read(WQSP_LldpGetValue, "{adapter}", "Port"), "");
  EXPECT_EQ(WQSP_LldpDelValue("{adapter}", "Port"), 0);
  EXPECT_EQ(Read(WQSP_LldpGetValue, "{adapter}", "Port"), Failure(ERROR_FILE_NOT_FOUND));
}

}  // namespace
