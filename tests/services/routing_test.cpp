// The WQSP_Reg family, against the real server and the registry.
#include "services/q9ixaSS_language.h"
#include "services/q9ixaSS_registry.h"
#include "support/fixture.h"
#include "support/restricted_user.h"

namespace {

using reg::Path;
using testing::ElementsAre;

const CString kSet = Path(kKeyLogDevices, "Rack");
const CString kPoint = Path(kKeyLogNames, "Line");
const CString kBoard = Path(kKeyBoardDefinitions, "*ACME1");
const CString kNetType = Path(kKeyNetTypeDefinitions, "RING");
const CString kDefault = Path(kKeyDefaultLogDevices, "Acme(RING)");
const CString kOtherDefinition = Path(kKeyDefDevices, "WQs", "Desk");
const CString kSibling = R"(SOFTWARE\VORMANT\TAVRI\LogDevicesOld\Rack)";

// Every key holds its own path, so that a value from the wrong key shows.
const CString kServedKeys[] = {
    kSet,
    Path(kSet, "Ndi"),
    Path(kSet, "SubDevices", "Port"),
    kPoint,
    kBoard,
    Path(kBoard, "Params", "speed"),
    kNetType,
    Path(kNetType, "Params"),
    Path(kNetType, "Params", "speed"),
    Path(kNetType, "Params", "speed", "a", "b", "c"),
    Path(kNetType, "Timing", "speed"),
    kDefault,
    Path(kDefault, "Ndi"),
    kSibling,
};

class RoutingTest : public ConfigurationTest {
 protected:
  RoutingTest() {
    for (const CString& key : kServedKeys) reg::Put(key, {{"Where", key}});
    reg::Put(kOtherDefinition, {{"Where", kOtherDefinition}});
    g_sLangExt = "";
  }

  static void ExpectRead(const CString& key, const CString& expected) {
    SCOPED_TRACE(key.c_str());
    CString text;
    GuardedBuffer buffer;
    EXPECT_EQ(WQSP_RegGetValue(key, "Where", &text), 0);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(WQSP_RegGetValue(key, "Where", buffer.data(), &buffer.size), 0);
    EXPECT_EQ(buffer.Text(), expected);
    EXPECT_EQ(static_cast<int>(buffer.size), expected.GetLength());
  }
};

TEST_F(RoutingTest, FindsAndReadsKeysAtAnyDepth) {
  for (const CString& key : kServedKeys) {
    EXPECT_EQ(WQSP_RegKeyExists(key, KEY_READ), 0) << key.c_str();
    EXPECT_EQ(WQSP_RegKeyExists(Path(key, "Missing"), KEY_READ), 8012) << key.c_str();
    ExpectRead(key, key);
  }
  ExpectRead(ToUpper(kSet) + '\\', kSet);
  ExpectRead(kOtherDefinition, kOtherDefinition);
  EXPECT_EQ(WQSP_RegKeyExists(kKeyLogDevices, KEY_READ), 0);
  EXPECT_EQ(WQSP_RegKeyExists(kOtherDefinition, KEY_READ), 87);
}

TEST_F(RoutingTest, AFailedReadLeavesTheCallersTextAlone) {
  reg::Put(Path(kPoint, "Line"), {{"Where", "too deep"}});
  const struct {
    CString key;
    const char* name;
    LONG result;
  } cases[] = {
      {kSet, "Missing", 2},
      {kSibling, "Missing", 2},
      {Path(kKeyRoot, "Missing"), "Where", 8012},
      {Path(kPoint, "Line"), "Where", 8012},
      {Path(kKeyLogDevices, "Missing", "Rack"), "Where", 8012},
      {Path(kNetType, "Params", "speed", "a", "b", "c", "d"), "Where", 8012},
      {kSet, "", 87},
  };
  for (const auto& [key, name, result] : cases) {
    CString text = "kept";
    GuardedBuffer buffer;
    EXPECT_EQ(WQSP_RegGetValueLang(key, name, text), result) << key.c_str();
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(WQSP_RegGetValue(key, name, buffer.data(), &buffer.size), result) << key.c_str();
    EXPECT_TRUE(buffer.IsUntouched());
  }
}

TEST_F(RoutingTest, ShortBuffersAndLongPathsOverrunNothing) {
  for (const CString& key : {kSet, kPoint, kBoard, kNetType, kDefault, kSibling}) {
    for (const DWORD capacity : {0, key.GetLength()}) {
      GuardedBuffer buffer(capacity);
      EXPECT_EQ(WQSP_RegGetValue(key, "Where", buffer.data(), &buffer.size), 234) << key.c_str();
      EXPECT_EQ(static_cast<int>(buffer.size), key.GetLength());
      EXPECT_TRUE(buffer.IsUntouched());
    }
    CString text;
    GuardedBuffer name, value;
    const CString longPath = Path(key, "Params", LongText(5000));
    EXPECT_NE(WQSP_RegGetValue(longPath, "Where", &text), 0);
    EXPECT_NE(WQSP_RegGetEnumValue(longPath, "Missing", 0, name.data(), &name.size, value.data(),
                                   &value.size),
              0);
  }
}

TEST_F(RoutingTest, TheRegistryPrefersTheValueOfTheCurrentLanguage) {
  reg::Put(kSibling, {{"WhereA", "Hier"}});
  g_sLangExt = "A";
  ExpectRead(kSibling, "Hier");
  g_sLangExt = "C";
  ExpectRead(kSibling, kSibling);
}

TEST_F(RoutingTest, AWriteChangesOnlyTheKeyThatThePathNames) {
  reg::Put(Path(kKeyLogDevices, "Ndi"));
  for (const CString& key :
       {kSet, Path(kSet, "Ndi"), Path(kSet, "SubDevices", "Port"), kPoint, kSibling}) {
    const CStringList before = reg::Dump(kKeyRoot);
    EXPECT_EQ(WQSP_RegSetValue(key, "New", "1"), 0) << key.c_str();
    EXPECT_EQ(reg::Get(key, "New"), "1") << key.c_str();
    EXPECT_EQ(WQSP_RegDelValue(key, "New"), 0);
    EXPECT_EQ(reg::Dump(kKeyRoot), before) << key.c_str();
  }

  // Only a set's own values are stored as codes.
  reg::Erase(Path(kSet, "Ndi"));
  EXPECT_EQ(WQSP_RegSetValue(kSet, "busparam", "UNI"), 0);
  EXPECT_EQ(WQSP_RegSetValue(Path(kSet, "ndi"), "busparam", "UNI"), 0);
  EXPECT_EQ(reg::Get(kSet, "busparam"), "2");
  EXPECT_EQ(reg::Get(Path(kSet, "Ndi"), "busparam"), "UNI");
}

TEST_F(RoutingTest, WritesToDefinitionsAndToMissingKeysStoreNothing) {
  const CStringList before = reg::Dump(kKeyRoot);
  for (const CString& key : {kBoard, kNetType, kDefault, kOtherDefinition}) {
    EXPECT_EQ(WQSP_RegSetValue(key, "New", "1"), 0) << key.c_str();
  }
  for (const CString& key :
       {Path(kKeyLogDevices, "Missing"), Path(kKeyLogDevices, "Missing", "Rack"),
        Path(kKeyLogNames, "Missing"), Path(kPoint, "Line"), CString(kKeyLogDevices),
        Path(kKeyRoot, "Missing")}) {
    EXPECT_EQ(WQSP_RegSetValue(key, "New", "1"), 8012) << key.c_str();
  }
  EXPECT_EQ(reg::Dump(kKeyRoot), before);
}

TEST_F(RoutingTest, EnumeratesKeys) {
  const std::pair<CString, const char*> cases[] = {
      {kKeyLogDevices, "Rack"},
      {Path(kKeyLogNames, "Anything"), "Line"},
      {kKeyBoardDefinitions, "*ACME1"},
      {kKeyNetTypeDefinitions, "RING"},
      {kKeyDefaultLogDevices, "Acme(RING)"},
      {Path(kKeyRoot, "LogDevicesOld"), "Rack"},
  };
  CString name;
  for (const auto& [key, only] : cases) {
    EXPECT_EQ(WQSP_RegGetEnumKey(key, 0, &name), 0) << key.c_str();
    EXPECT_EQ(WQSP_RegGetEnumKey(key, 1, &name), 259) << key.c_str();
    EXPECT_EQ(name, only);
  }
  EXPECT_EQ(WQSP_RegGetEnumKey(kKeyDefDevices, 0, &name), 87);
}

TEST_F(RoutingTest, EnumeratesValuesToTheirEnd) {
  const struct {
    CString key, subKey, expected;
  } cases[] = {
      {kKeyLogDevices, "Rack", kSet},
      {kSet, "Ndi", Path(kSet, "Ndi")},
      {kKeyLogNames, "Line", kPoint},
      {kKeyBoardDefinitions, "*ACME1", kBoard},
      {Path(kBoard, "Params", "speed"), "*ACME1", Path(kBoard, "Params", "speed")},
      {kKeyNetTypeDefinitions, "RING", kNetType},
      {Path(kNetType, "Params", "speed"), "RING", Path(kNetType, "Params", "speed")},
      {kKeyDefaultLogDevices, "Acme(RING)", kDefault},
      {Path(kKeyDefDevices, "WQs"), "Desk", kOtherDefinition},
      {Path(kKeyRoot, "LogDevicesOld"), "Rack", kSibling},
  };
  for (const auto& [key, subKey, expected] : cases) {
    for (const DWORD index : {0, 1}) {
      GuardedBuffer name, value;
      EXPECT_EQ(WQSP_RegGetEnumValue(key, subKey, index, name.data(), &name.size, value.data(),
                                     &value.size),
                index == 0 ? 0 : 259)
          << key.c_str();
      if (index == 0) {
        EXPECT_EQ(name.Text() + '=' + value.Text(), CString("Where=") + expected);
      }
    }
  }
}

TEST_F(RoutingTest, TheAccessAskedForCountsInTheRegistry) {
  const ProtectedKey protectedKey(kSibling);
  const RestrictedThread restricted;
  EXPECT_EQ(WQSP_RegKeyExists(kSibling, KEY_READ), 0);
  EXPECT_EQ(WQSP_RegKeyExists(kSibling, KEY_WRITE), 5);
  EXPECT_EQ(WQSP_RegSetValue(kSibling, "New", "1"), 5);
}

TEST_F(RoutingTest, ThePlainFunctionsGoStraightToTheRegistry) {
  const CString key = Path(kKeyBoardDefinitions, "*NEW");
  DWORD number = 7, type = REG_NONE, size = sizeof number;
  BYTE* const bytes = reinterpret_cast<BYTE*>(&number);
  ASSERT_EQ(WQSP_RegCreateKey(key), 0);
  EXPECT_EQ(WQSP_RegSetValueTyped(key, "Count", REG_DWORD, bytes, size), 0);
  EXPECT_EQ(WQSP_RegSetValue(kKeyBoardDefinitions, "*NEW", "Name", "text"), 0);

  CString name, value;
  number = 0;
  EXPECT_EQ(WQSP_RegGetValueTyped(key, "Count", type, bytes, size), 0);
  EXPECT_THAT(std::vector({number, type}), ElementsAre(7, REG_DWORD));
  number = type = 0;
  EXPECT_EQ(WQSP_RegGetEnumValueTyped(key, 0, nullptr, bytes, &size, &type), 0);
  EXPECT_THAT(std::vector({number, type}), ElementsAre(7, REG_DWORD));
  EXPECT_EQ(WQSP_RegGetEnumValueTyped(key, 0, &name, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(name, "Count");
  EXPECT_EQ(WQSP_RegGetEnumValue(key, 1, &name, &value), 0);
  EXPECT_EQ(name + '=' + value, "Name=text");

  reg::PutRaw(key, "Nothing", {REG_BINARY, ""});
  GuardedBuffer room, noRoom(0);
  EXPECT_EQ(WQSP_RegGetValue(kKeyBoardDefinitions, "*NEW", "Nothing", room.data(), &room.size), 0);
  EXPECT_EQ(room.Text(), "");
  WQSP_RegGetValue(kKeyBoardDefinitions, "*NEW", "Nothing", noRoom.data(), &noRoom.size);

  EXPECT_EQ(WQSP_RegCopyKeyEx(key, kBoard), 8010);
  EXPECT_EQ(WQSP_RegCopyKeyTyped(key, key + '2', TRUE), 8018);
  EXPECT_EQ(WQSP_RegCopyKeyEx(key, key + '2'), 0);
  EXPECT_EQ(WQSP_RegDelKey(key), 0);
  EXPECT_FALSE(reg::Exists(key));
  EXPECT_EQ(reg::Get(key + '2', "Name"), "text");
  EXPECT_EQ(WQSP_RegCopyKey(key + '2', kBoard), 8010);
  EXPECT_EQ(WQSP_RegCopyKey(key + '2', key), 0);
  EXPECT_EQ(reg::Dump(key), reg::Dump(key + '2'));

  UniqueKey root;
  EXPECT_EQ(WQSP_RegOpen(nullptr, root.Put(), KEY_READ), 0);
}

TEST_F(RoutingTest, RefusesNullPointers) {
  CString text;
  GuardedBuffer buffer;
  char* const data = buffer.data();
  DWORD* const size = &buffer.size;
  const std::vector results = {
      WQSP_RegKeyExists(nullptr, KEY_READ),
      WQSP_RegGetValue(nullptr, "Where", &text),
      WQSP_RegGetValue(kSet, "Where", nullptr),
      WQSP_RegGetValue(kSet, "Where", nullptr, size),
      WQSP_RegGetValue(kSibling, "Where", data, nullptr),
      WQSP_RegSetValue(nullptr, "Where", "1"),
      WQSP_RegSetValue(kSet, nullptr, "1"),
      WQSP_RegSetValue(kSet, "Where", nullptr),
      WQSP_RegSetValue(kKeyRoot, nullptr, "Where", "1"),
      WQSP_RegSetValueTyped(nullptr, "Where", REG_NONE, nullptr, 0),
      WQSP_RegGetEnumKey(nullptr, 0, &text),
      WQSP_RegGetEnumKey(kKeyRoot, 0, data, nullptr),
      WQSP_RegGetEnumValue(kKeyRoot, nullptr, 0, data, size, data, size),
      WQSP_RegGetEnumValue(kSibling, "", 0, data, size, data, nullptr),
      WQSP_RegGetEnumValue(kSibling, 0, &text, nullptr),
      WQSP_RegOpen(kKeyRoot, nullptr, KEY_READ),
  };
  EXPECT_THAT(results, testing::Each(87));
}

}  // namespace
