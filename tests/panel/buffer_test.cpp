// The edit buffer against the real server: what a save stores, and what it leaves alone.
#include "panel/q9RegBuf.h"

#include "base/resource_ids.h"
#include "plant.h"
#include "q9ixatdx/q9ixatdx.h"
#include "support/open_connections.h"
#include "support/restricted_user.h"

// So that a failure shows what the save kept.
void PrintTo(const KeptObject& kept, std::ostream* os) {
  *os << "{" << kept.name.c_str() << ", " << kept.reason << ", " << kept.why << ", users:";
  for (const CString& user : kept.users) *os << " " << user.c_str();
  *os << ", not made: " << kept.notMade.c_str() << "}";
}

void PrintTo(const UnmetAssignment& unmet, std::ostream* os) {
  *os << "{" << unmet.logName.c_str() << ": " << unmet.given.c_str() << " -> " << unmet.now.c_str()
      << ", " << unmet.reason << ", " << unmet.why << (unmet.givenIsNew ? ", new" : "") << "}";
}

namespace {

using namespace plant;
using testing::UnorderedElementsAre;

class Buffer : public plant::Test {
 protected:
  void SetUp() override { Load(); }
  void Load() { ASSERT_EQ(buffer.WQSP_RegistryRead(), 0); }
  LONG Save() { return buffer.RegistryWrite(failed); }
  static CStringList StoredSets() { return reg::SubKeysOf(kKeyLogDevices); }

  CRegBuffer buffer;
  CString failed;
};

// ---- Loading ----

TEST_F(Buffer, LoadsAllButTemporarySetsAndMarksNothing) {
  reg::Put(Set("Bare"));
  PutSet("WQSP_TEMP_LOG_DEVICE____007");
  Load();

  EXPECT_THAT(buffer.LogNames(), UnorderedElementsAre("MONITOR", "Q9ONLINE"));
  EXPECT_THAT(buffer.LogDevices(), UnorderedElementsAre("Bare", "Card", "Card2", "Modem"));
  EXPECT_EQ(buffer.Text(LogDeviceKey("Card2"), "address"), "2");
  EXPECT_EQ(buffer.Text(NdiKey("Card2"), "DescText"), "About Card2");
  EXPECT_EQ(buffer.RegKeyExists(NdiKey("Bare")), 0);
  EXPECT_FALSE(buffer.m_bEdited);
  EXPECT_FALSE(buffer.RegIsKeyModified(LogDeviceKey("Card")));
}

TEST_F(Buffer, LoadsMoreNamesThanFitOneReply) {
  for (int i = 0; i < 40; ++i) PutSet(LongText(200) + std::to_string(i).c_str());
  Load();
  EXPECT_EQ(buffer.LogDevices().size(), 43u);
}

TEST_F(Buffer, PassesOverAValueThatIsTooLongAndLeavesItStored) {
  const reg::Values values = {{"a", "1"}, {"b", LongText(5000)}, {"c", "3"}};
  const CString keys[] = {Point("MONITOR"), Set("Card"), Ndi("Card")};
  for (const CString& key : keys) reg::Put(key, values);
  Load();

  for (const CString& key : keys) {
    EXPECT_EQ(buffer.Text(key, "c"), "3") << key.c_str();
    buffer.RegSetValue(key, "a", "changed", true);
  }
  ASSERT_EQ(Save(), 0);
  for (const CString& key : keys) EXPECT_EQ(reg::Get(key, "b"), LongText(5000)) << key.c_str();
}

TEST_F(Buffer, TakesNoEditAndWritesNothingAfterAPartialLoad) {
  const CStringList before = Stored();
  SetAccess(Set("Card2"), kUnreadable);
  const LONG result = buffer.WQSP_RegistryRead();
  SetAccess(Set("Card2"), kEveryone);

  EXPECT_EQ(result, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(buffer.IsLoaded());
  EXPECT_THAT(buffer.LogNames(), testing::IsEmpty());
  EXPECT_EQ(buffer.LogNameCreate("NEW"), WQSP_ERR_OUTSIDE_ROOT);
  EXPECT_EQ(Save(), 0);
  EXPECT_EQ(Stored(), before);

  Load();
  EXPECT_EQ(buffer.LogNameCreate("NEW"), 0);
}

// The server may read such a key's values but not its subkeys, so it refuses every name in it. The
// enumerations end at that refusal as at their end; the load must not take it for an empty family.
TEST_F(Buffer, FailsToLoadAFamilyThatCannotBeListed) {
  for (const char* family : {kKeyLogNames, kKeyLogDevices}) {
    SCOPED_TRACE(family);
    SetAccess(family, kValuesOnly);
    const LONG result = buffer.WQSP_RegistryRead();
    GuardedBuffer name;
    const LONG enumerated = family == kKeyLogNames
                                ? WQSP_LogNameGetEnum(0, name.data(), &name.size)
                                : WQSP_LogDeviceGetEnum(0, name.data(), &name.size);
    SetAccess(family, kEveryone);

    EXPECT_EQ(result, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(buffer.IsLoaded());
    EXPECT_EQ(enumerated, WQSP_ERR_NO_MORE_ITEMS);
  }
}

TEST_F(Buffer, ReadsATreeStraightFromTheRegistryWithoutHiddenSets) {
  PutSet("Secret", {}, {{"hidden", "TRUE"}});
  buffer.RemoveAll();
  buffer.RegistryRead(kKeyLogDevices);
  EXPECT_THAT(buffer.LogDevices(), UnorderedElementsAre("Card", "Card2", "Modem"));
  EXPECT_EQ(buffer.Text(NdiKey("Modem"), "DescText"), "About Modem");
}

// ---- Keys and values ----

TEST_F(Buffer, FindsNamesWithoutCaseAndKeepsTheirSpelling) {
  EXPECT_EQ(buffer.LogDeviceCopy("Modem", "card"), WQSP_ERR_KEY_EXISTS);
  EXPECT_EQ(buffer.LogNameCreate("q9online"), WQSP_ERR_KEY_EXISTS);
  EXPECT_EQ(buffer.LogDeviceSetValue("CARD", "ADDRESS", "9"), 0);
  ASSERT_EQ(Save(), 0);
  EXPECT_THAT(buffer.LogDevices(), testing::Contains("Card"));
  EXPECT_EQ(reg::ValuesOf(Set("Card")), (reg::Values{{"CP_TYPE", "BUS"}, {"address", "9"}}));
}

TEST_F(Buffer, CountsATextThatDiffersOnlyInCaseAsUnchanged) {
  EXPECT_EQ(buffer.LogDeviceSetValue("Card", "CP_TYPE", "bus"), 0);
  EXPECT_EQ(buffer.Text(LogDeviceKey("Card"), "CP_TYPE"), "BUS");
  EXPECT_FALSE(buffer.m_bEdited);
}

TEST_F(Buffer, RefusesNamesThatWouldReachOtherKeys) {
  PutSet("Ndi");
  Load();
  for (const char* name : {"", "Card\\Ndi"}) {
    EXPECT_EQ(buffer.LogDeviceDelete(name), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(buffer.LogNameDelete(name), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(buffer.LogNameCreate(name), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(buffer.LogDeviceCopy(name, "New"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(buffer.LogDeviceCopy("Card", name), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(buffer.LogDeviceSetSubValue(name, "x", "y"), WQSP_ERR_KEY_NOT_FOUND);
  }
  EXPECT_EQ(buffer.RegCreateKey(CString(kKeyRoot) + "2", true), WQSP_ERR_OUTSIDE_ROOT);
  EXPECT_EQ(buffer.RegCopyKeyInBuffer(kKeyLogDevices, Set("New")), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(buffer.m_bEdited);
}

TEST_F(Buffer, EnumeratesAndDeletesLikeARegistry) {
  CString name = "untouched";
  CString text;
  int count = 0;
  EXPECT_EQ(buffer.LogDeviceGetValue("Card", "missing", &name), WQSP_ERR_VALUE_NOT_FOUND);
  EXPECT_EQ(buffer.LogDeviceQueryValue("Missing", "address", &name), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_EQ(buffer.LogDeviceGetEnum(3, &name), WQSP_ERR_NO_MORE_ITEMS);
  EXPECT_EQ(buffer.RegEnumValue(Set("Modem"), 1, &name, &text), WQSP_ERR_NO_MORE_ITEMS);
  EXPECT_EQ(name, "untouched");
  EXPECT_EQ(buffer.RegGetValueCount(Set("Card"), &count), 0);
  EXPECT_EQ(count, 2);

  GuardedBuffer cutName(3), value;
  EXPECT_EQ(buffer.LogDeviceGetEnumValue("Modem", 0, cutName.data(), 3, value.data(), 99), 0);
  EXPECT_EQ(cutName.Text() + "=" + value.Text(), "CP=DIAL");

  buffer.RegCreateXkKeys();
  EXPECT_EQ(buffer.LogNameGetEnum(2, &name), 0);
  EXPECT_EQ(name, "XK");
  EXPECT_EQ(buffer.RegDeleteKey(Set("card")), 0);
  EXPECT_EQ(buffer.RegKeyExists(Ndi("Card")), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_THAT(buffer.LogDevices(), UnorderedElementsAre("Card2", "Modem"));
}

// ---- Saving ----

TEST_F(Buffer, LeavesWhatOtherProgramsHaveChangedSinceTheLoad) {
  reg::Put(Point("MONITOR"), kForeignLock);
  Load();
  PutSet("Theirs");
  PutSet("WQSP_TEMP_LOG_DEVICE____007");
  reg::Put(Point("MONITOR"), {{"LogDevice", "Theirs"}, {kValueLockedByThread, ""}});
  reg::Put(Point("Q9ONLINE"), {{"DescText", "Theirs"}});
  const reg::Values monitor = reg::ValuesOf(Point("MONITOR"));

  buffer.LogNameMapLogDevice("Q9ONLINE", "Modem");
  CString assigned;
  EXPECT_EQ(buffer.LogNameGetLogDevice("Q9ONLINE", &assigned), 0);
  EXPECT_EQ(assigned, "Modem");
  EXPECT_EQ(buffer.LogNameGetLogDevice("Missing", &assigned), WQSP_ERR_KEY_NOT_FOUND);
  buffer.LogDeviceDelete("Card");
  ASSERT_EQ(Save(), 0);

  EXPECT_THAT(StoredSets(),
              UnorderedElementsAre("Card2", "Modem", "Theirs", "WQSP_TEMP_LOG_DEVICE____007"));
  EXPECT_EQ(reg::ValuesOf(Point("MONITOR")), monitor);
  EXPECT_EQ(reg::ValuesOf(Point("Q9ONLINE")),
            (reg::Values{{"LogDevice", "Modem"}, {"CP_TYPE", "DIAL"}, {"DescText", "Theirs"}}));
  EXPECT_FALSE(buffer.m_bEdited);
  EXPECT_FALSE(buffer.HasRegistryChanged()) << "our own save is no news";
}

TEST_F(Buffer, RepeatsCopiesAndDeletionsInTheUsersOrder) {
  // The buffer never holds this subkey, so only a copy in the server can carry it.
  reg::Put(reg::Path(Set("Card"), "SubDevices"), {{"of", "Card"}});
  reg::Put(reg::Path(Set("Card2"), "SubDevices"), {{"of", "Card2"}});
  for (const auto& [from, to] :
       {std::pair("Card", "Spare"), {"Card2", "Card"}, {"Spare", "Card2"}}) {
    ASSERT_EQ(buffer.LogDeviceCopy(from, to), 0);
    ASSERT_EQ(buffer.LogDeviceDelete(from), 0);
  }
  ASSERT_EQ(Save(), 0);

  EXPECT_THAT(StoredSets(), UnorderedElementsAre("Card", "Card2", "Modem"));
  EXPECT_EQ(reg::Get(Set("Card"), "address"), "2");
  EXPECT_EQ(reg::Get(reg::Path(Set("Card"), "SubDevices"), "of"), "Card2");
  EXPECT_EQ(reg::Get(reg::Path(Set("Card2"), "SubDevices"), "of"), "Card");
}

TEST_F(Buffer, ReplacesAnAccessPointThatWasDeletedAndAddedAgain) {
  buffer.LogNameDelete("MONITOR");
  buffer.LogNameCreate("Monitor");
  buffer.LogNameCreate("PASSING");
  buffer.LogNameDelete("PASSING");
  ASSERT_EQ(Save(), 0);
  EXPECT_THAT(reg::SubKeysOf(kKeyLogNames), UnorderedElementsAre("Monitor", "Q9ONLINE"));
  EXPECT_EQ(reg::ValuesOf(Point("Monitor")), (reg::Values{{"enable_delete", "true"}}));
}

// Another program makes a set under the name of the user's copy: the copy is not made, the user is
// told, and the rest is stored. The next save has nothing left to try.
TEST_F(Buffer, ACopyUnderANameThatAnotherProgramHasTakenIsNotMadeAndTheRestIsStored) {
  buffer.LogDeviceCopy("Modem", "Taken");
  buffer.LogNameMapLogDevice("Q9ONLINE", "Taken");
  buffer.LogDeviceDelete("Modem");
  PutSet("Taken", {{"owner", "another program"}});

  EXPECT_EQ(Save(), 0) << failed.c_str();
  EXPECT_THAT(buffer.KeptObjects(),
              testing::ElementsAre(testing::FieldsAre("Taken", WQSP_ERR_KEY_EXISTS,
                                                      IDS_NOT_MADE_TAKEN, testing::IsEmpty(), "")));
  EXPECT_THAT(buffer.UnmetAssignments(), testing::ElementsAre(testing::FieldsAre(
                                             "Q9ONLINE", "Taken", "Card", WQSP_ERR_KEY_EXISTS,
                                             IDS_ASSIGNMENT_NOT_STORED, true)));
  EXPECT_THAT(StoredSets(), UnorderedElementsAre("Card", "Card2", "Taken"));
  EXPECT_EQ(reg::Get(Set("Taken"), "owner"), "another program");
  EXPECT_EQ(Assignment("Q9ONLINE"), "Card");
  EXPECT_FALSE(buffer.m_bEdited);
  EXPECT_EQ(buffer.Text(LogDeviceKey("Taken"), "owner"), "another program");
}

// Another program holds what the user deleted: the configuration keeps it, the buffer takes it
// back, and all else is stored. The next save has nothing left to try.
TEST_F(Buffer, KeepsWhatCannotBeDeletedAndSavesTheRest) {
  reg::Put(Ndi("Modem"), kForeignLock);
  reg::Put(Point("MONITOR"), kForeignLock);
  reg::Put(Point("BUSY"), {{"enable_delete", "true"}});
  reg::Put(Point("FIXED"), {{"enable_delete", "false"}});
  SetOpenConnections(Through::kLogName, "BUSY", 1);
  Load();
  for (const char* logName : {"MONITOR", "BUSY", "FIXED"}) buffer.LogNameDelete(logName);
  buffer.LogDeviceDelete("Modem");
  buffer.LogDeviceCopy("Card2", "Copy");
  buffer.LogNameMapLogDevice("Q9ONLINE", "Copy");

  ASSERT_EQ(Save(), 0);
  const auto kept = [](const char* name, LONG reason, UINT why) {
    return testing::FieldsAre(name, reason, why, testing::IsEmpty(), "");
  };
  EXPECT_THAT(buffer.KeptObjects(),
              testing::ElementsAre(
                  kept("BUSY", WQSP_ERR_LOG_NAME_NOT_DELETABLE, IDS_NOT_DELETED_IN_USE),
                  kept("FIXED", WQSP_ERR_LOG_NAME_NOT_DELETABLE, IDS_NOT_DELETED_PROTECTED),
                  kept("MONITOR", WQSP_ERR_LOG_NAME_LOCKED, IDS_NOT_DELETED_LOCKED),
                  kept("Modem", WQSP_ERR_LOG_DEVICE_LOCKED, IDS_NOT_DELETED_LOCKED)));
  EXPECT_TRUE(buffer.SavedAnything());
  EXPECT_THAT(buffer.LogNames(), UnorderedElementsAre("BUSY", "FIXED", "MONITOR", "Q9ONLINE"));
  EXPECT_THAT(StoredSets(), UnorderedElementsAre("Card", "Card2", "Copy", "Modem"));
  EXPECT_EQ(Assignment("Q9ONLINE"), "Copy");
  EXPECT_EQ(Assignment("MONITOR"), "Card2");
  EXPECT_EQ(buffer.Text(NdiKey("Modem"), kValueLockedByThread), "7");
  EXPECT_EQ(buffer.Text(LogNameKey("MONITOR"), kValueLogDevice), "Card2");
  EXPECT_FALSE(buffer.m_bEdited);

  buffer.LogDeviceSetValue("Card", "address", "9");
  EXPECT_EQ(Save(), 0);
  EXPECT_THAT(buffer.KeptObjects(), testing::IsEmpty());
  EXPECT_EQ(reg::Get(Set("Card"), "address"), "9");
}

// Deleting Card2 clears MONITOR's assignment. Where a lock keeps Card2, on the set, on both as a
// program's lock of the access point leaves them, or on the access point alone, that clearing must
// neither block the save nor reach the configuration.
TEST_F(Buffer, AKeptSetKeepsTheAccessPointsThatItsDeletionCleared) {
  const reg::Values unlocked = {{kValueLockedByApplication, ""}, {kValueLockedByThread, ""}};
  const struct {
    bool setLocked;
    bool logNameLocked;
    LONG reason;
    UINT why;
  } cases[] = {{true, false, WQSP_ERR_LOG_DEVICE_LOCKED, IDS_NOT_DELETED_LOCKED},
               {true, true, WQSP_ERR_LOG_NAME_LOCKED, IDS_NOT_DELETED_USED},
               {false, true, WQSP_ERR_LOG_NAME_LOCKED, IDS_NOT_DELETED_USED}};
  for (const auto& [setLocked, logNameLocked, reason, why] : cases) {
    SCOPED_TRACE(testing::Message() << "set " << setLocked << ", access point " << logNameLocked);
    reg::Put(Ndi("Card2"), setLocked ? kForeignLock : unlocked);
    reg::Put(Point("MONITOR"), logNameLocked ? kForeignLock : unlocked);
    Load();
    ASSERT_EQ(buffer.LogDeviceDelete("Card2"), 0);
    EXPECT_EQ(buffer.Text(LogNameKey("MONITOR"), kValueLogDevice), "");
    buffer.LogDeviceSetValue("Card", "address", std::to_string(reason).c_str());

    EXPECT_EQ(Save(), 0) << failed.c_str();
    EXPECT_THAT(buffer.KeptObjects(), testing::ElementsAre(testing::FieldsAre(
                                          "Card2", reason, why, CStringList{"MONITOR"}, "")));
    EXPECT_EQ(buffer.Text(LogNameKey("MONITOR"), kValueLogDevice), "Card2");
    EXPECT_EQ(Assignment("MONITOR"), "Card2");
    EXPECT_TRUE(reg::Exists(Set("Card2")));
    EXPECT_EQ(reg::Get(Set("Card"), "address"), std::to_string(reason).c_str());
    EXPECT_EQ(Save(), 0) << failed.c_str();
  }
}

// An access point that the configuration keeps keeps its set too, whether another program has
// locked it or it is communicating, although the user deleted both.
TEST_F(Buffer, AnAccessPointThatStaysKeepsItsSet) {
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "communicating");
    reg::Put(Point("MONITOR"),
             locked ? kForeignLock
                    : reg::Values{{kValueLockedByApplication, ""}, {kValueLockedByThread, ""}});
    SetOpenConnections(Through::kLogName, "MONITOR", locked ? 0 : 1);
    Load();
    buffer.LogNameDelete("MONITOR");
    buffer.LogDeviceDelete("Card2");
    ASSERT_EQ(Save(), 0) << failed.c_str();
    EXPECT_THAT(buffer.KeptObjects(),
                testing::ElementsAre(testing::Field(&KeptObject::name, "MONITOR"),
                                     testing::FieldsAre("Card2", testing::_, IDS_NOT_DELETED_USED,
                                                        CStringList{"MONITOR"}, "")));
    EXPECT_EQ(Assignment("MONITOR"), "Card2");
    EXPECT_TRUE(reg::Exists(Set("Card2")));
    EXPECT_EQ(Save(), 0) << failed.c_str();
  }
  SetOpenConnections(Through::kLogName, "MONITOR", 0);
}

// Another program takes MONITOR's mark that it may be deleted after the load: the configuration
// keeps it, and the rest is saved.
TEST_F(Buffer, AnAccessPointThatLostItsMarkThatItMayBeDeletedStays) {
  buffer.LogNameDelete("MONITOR");
  buffer.LogDeviceSetValue("Card", "address", "9");
  ASSERT_EQ(RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, Point("MONITOR"), kValueEnableDelete), 0);
  ASSERT_EQ(Save(), 0) << failed.c_str();
  EXPECT_THAT(buffer.KeptObjects(), testing::ElementsAre(testing::FieldsAre(
                                        "MONITOR", WQSP_ERR_LOG_NAME_NOT_DELETABLE,
                                        IDS_NOT_DELETED_PROTECTED, testing::IsEmpty(), "")));
  EXPECT_EQ(reg::Get(Set("Card"), "address"), "9");
  EXPECT_EQ(Save(), 0) << failed.c_str();
}

// Q9ONLINE, which another program has locked, has Card. In the buffer the user gives it Modem and
// then deletes Modem, which clears Q9ONLINE: a change of Q9ONLINE all the same, which the lock
// forbids. Q9ONLINE keeps Card and the user is told; Modem, which it never had, goes.
TEST_F(Buffer, AnUnsavedAssignmentToADeletedSetIsAChangeThatALockForbids) {
  reg::Put(Point("Q9ONLINE"), kForeignLock);
  Load();
  buffer.LogNameMapLogDevice("Q9ONLINE", "Modem");
  buffer.LogDeviceDelete("Modem");
  ASSERT_EQ(Save(), 0) << failed.c_str();
  EXPECT_THAT(buffer.KeptObjects(), testing::IsEmpty());
  EXPECT_THAT(buffer.UnmetAssignments(),
              testing::ElementsAre(testing::FieldsAre(
                  "Q9ONLINE", "", "Card", WQSP_ERR_LOG_NAME_LOCKED, IDS_ASSIGNMENT_LOCKED, false)));
  EXPECT_EQ(Assignment("Q9ONLINE"), "Card");
  EXPECT_FALSE(reg::Exists(Set("Modem")));
  EXPECT_EQ(buffer.Text(LogNameKey("Q9ONLINE"), kValueLogDevice), "Card");
}

// The user deletes the locked Modem, copies Card2 as "Modem", and copies that as "Modem 2". The
// first copy is dropped; the second is still the user's copy of Card2.
TEST_F(Buffer, ACopyOfADroppedCopyIsMadeFromItsOwnSource) {
  reg::Put(Set("Modem"), {{"speed", "slow"}});
  reg::Put(Ndi("Modem"), kForeignLock);
  Load();
  buffer.LogDeviceDelete("Modem");
  ASSERT_EQ(buffer.LogDeviceCopy("Card2", "Modem"), 0);
  ASSERT_EQ(buffer.LogDeviceCopy("Modem", "Modem 2"), 0);
  ASSERT_EQ(Save(), 0) << failed.c_str();
  EXPECT_THAT(buffer.KeptObjects(), testing::ElementsAre(testing::FieldsAre(
                                        "Modem", testing::_, testing::_, testing::_, "Modem")));
  EXPECT_EQ(reg::Get(Set("Modem 2"), "address"), "2");
  EXPECT_EQ(reg::Get(Set("Modem 2"), "speed"), std::nullopt);
  EXPECT_EQ(reg::Get(Ndi("Modem 2"), "DescText"), "About Card2");
}

// MONITOR, which another program has locked, uses Card2. The user deletes Card2, copies Card as
// "Card2", and gives MONITOR the new "Card2": a change of MONITOR as well, which the lock forbids.
TEST_F(Buffer, ALockedAccessPointKeepsItsSetAlsoAgainstANewOneOfTheSameName) {
  reg::Put(Point("MONITOR"), kForeignLock);
  Load();
  ASSERT_EQ(buffer.LogDeviceDelete("Card2"), 0);
  ASSERT_EQ(buffer.LogDeviceCopy("Card", "Card2"), 0);
  ASSERT_EQ(buffer.LogNameMapLogDevice("MONITOR", "Card2"), 0);
  ASSERT_EQ(Save(), 0) << failed.c_str();
  EXPECT_THAT(buffer.KeptObjects(), testing::ElementsAre(testing::FieldsAre(
                                        "Card2", WQSP_ERR_LOG_NAME_LOCKED, IDS_NOT_DELETED_USED,
                                        CStringList{"MONITOR"}, "Card2")));
  EXPECT_EQ(Assignment("MONITOR"), "Card2");
  EXPECT_EQ(reg::Get(Set("Card2"), "address"), "2");
  EXPECT_EQ(Save(), 0) << failed.c_str();
}

// Modem is locked. The user makes two new sets under its name in turn, each with a copy of its
// own: each copy is made from the source of the set that it was copied from.
TEST_F(Buffer, CopiesOfTwoDroppedCopiesOfOneNameEachKeepTheirSource) {
  reg::Put(Ndi("Modem"), kForeignLock);
  reg::Put(reg::Path(Set("Card"), "SubDevices"), {{"of", "Card"}});
  reg::Put(reg::Path(Set("Card2"), "SubDevices"), {{"of", "Card2"}});
  Load();
  ASSERT_EQ(buffer.LogDeviceDelete("Modem"), 0);
  ASSERT_EQ(buffer.LogDeviceCopy("Card", "Modem"), 0);
  ASSERT_EQ(buffer.LogDeviceCopy("Modem", "M2"), 0);
  ASSERT_EQ(buffer.LogDeviceDelete("Modem"), 0);
  ASSERT_EQ(buffer.LogDeviceCopy("Card2", "Modem"), 0);
  ASSERT_EQ(buffer.LogDeviceCopy("Modem", "M3"), 0);
  ASSERT_EQ(Save(), 0) << failed.c_str();
  EXPECT_EQ(reg::Get(reg::Path(Set("M2"), "SubDevices"), "of"), "Card");
  EXPECT_EQ(reg::Get(reg::Path(Set("M3"), "SubDevices"), "of"), "Card2");
  EXPECT_EQ(reg::Get(Ndi("M3"), "DescText"), "About Card2");
  EXPECT_THAT(buffer.KeptObjects(),
              testing::ElementsAre(testing::Field(&KeptObject::name, "Modem")));
  EXPECT_EQ(Save(), 0) << failed.c_str();
}

// The copy and the access point under the names of kept ones can never be made. They go, so that
// the next save succeeds, and Q9ONLINE, which the copy was to serve, keeps its stored set.
TEST_F(Buffer, DropsANewObjectUnderTheNameOfAKeptOne) {
  reg::Put(Ndi("Modem"), kForeignLock);
  reg::Put(Point("MONITOR"), kForeignLock);
  Load();
  const CStringList before = Stored();
  buffer.LogDeviceDelete("Modem");
  ASSERT_EQ(buffer.LogDeviceCopy("Card2", "MODEM"), 0);
  buffer.LogNameMapLogDevice("Q9ONLINE", "MODEM");
  buffer.LogNameDelete("MONITOR");
  ASSERT_EQ(buffer.LogNameCreate("MONITOR"), 0);
  buffer.LogNameSetValue("MONITOR", "DescText", "New");
  buffer.LogDeviceSetValue("Card", "address", "9");

  ASSERT_EQ(Save(), 0) << failed.c_str();
  EXPECT_THAT(buffer.KeptObjects(),
              testing::ElementsAre(
                  testing::FieldsAre("MONITOR", WQSP_ERR_LOG_NAME_LOCKED, IDS_NOT_DELETED_LOCKED,
                                     testing::IsEmpty(), "MONITOR"),
                  testing::FieldsAre("Modem", WQSP_ERR_LOG_DEVICE_LOCKED, IDS_NOT_DELETED_LOCKED,
                                     testing::IsEmpty(), "MODEM")));
  EXPECT_EQ(buffer.Text(LogDeviceKey("Modem"), "CP_TYPE"), "DIAL");
  EXPECT_EQ(buffer.Text(LogDeviceKey("Modem"), "address"), "");
  EXPECT_EQ(buffer.Text(LogNameKey("MONITOR"), "DescText"), "");
  EXPECT_EQ(buffer.Text(LogNameKey("Q9ONLINE"), kValueLogDevice), "Card");
  EXPECT_EQ(reg::Get(Set("Card"), "address"), "9");
  reg::Put(Set("Card"), {{"address", "1"}});
  EXPECT_EQ(Stored(), before);

  buffer.LogDeviceSetValue("Card2", "address", "8");
  EXPECT_EQ(Save(), 0) << failed.c_str();
  EXPECT_EQ(reg::Get(Set("Card2"), "address"), "8");
}

// Another program locks MONITOR, or it starts to communicate, after the user gave it Card: it keeps
// Card2 and the rest is stored. Where that change was all, nothing was saved, and the message says
// so.
TEST_F(Buffer, AReassignedAccessPointThatIsLockedOrCommunicatingKeepsItsSet) {
  const struct {
    bool locked;
    bool alone;
    LONG reason;
    UINT why;
  } cases[] = {{true, false, WQSP_ERR_LOG_NAME_LOCKED, IDS_ASSIGNMENT_LOCKED},
               {true, true, WQSP_ERR_LOG_NAME_LOCKED, IDS_ASSIGNMENT_LOCKED},
               {false, false, WQSP_ERR_LOG_NAME_NOT_DELETABLE, IDS_ASSIGNMENT_IN_USE}};
  for (const auto& [locked, alone, reason, why] : cases) {
    SCOPED_TRACE(testing::Message() << "locked " << locked << ", alone " << alone);
    reg::Put(Point("MONITOR"), {{kValueLockedByApplication, ""}, {kValueLockedByThread, ""}});
    PutSet("Modem", {{"CP_TYPE", "DIAL"}});
    Load();
    if (!alone) buffer.LogDeviceDelete("Modem");
    buffer.LogNameMapLogDevice("MONITOR", "Card");
    if (locked) reg::Put(Point("MONITOR"), kForeignLock);
    SetOpenConnections(Through::kLogName, "MONITOR", locked ? 0 : 1);

    EXPECT_EQ(Save(), 0) << failed.c_str();
    SetOpenConnections(Through::kLogName, "MONITOR", 0);
    EXPECT_THAT(buffer.UnmetAssignments(), testing::ElementsAre(testing::FieldsAre(
                                               "MONITOR", "Card", "Card2", reason, why, false)));
    EXPECT_EQ(buffer.SavedAnything(), !alone);
    EXPECT_EQ(Assignment("MONITOR"), "Card2");
    EXPECT_EQ(reg::Exists(Set("Modem")), alone);
    EXPECT_FALSE(buffer.m_bEdited);
  }
}

TEST_F(Buffer, MindsAVanishedSetOnlyIfTheUserNeedsIt) {
  reg::Erase(Set("Modem"));
  buffer.LogDeviceSetSubValue("Modem", kValueIsDeactivated, kFalse);
  EXPECT_EQ(Save(), 0);

  // A working link must not give way to a dead one.
  buffer.LogNameMapLogDevice("MONITOR", "Modem");
  EXPECT_EQ(Save(), 0);
  EXPECT_THAT(buffer.UnmetAssignments(), testing::ElementsAre(testing::FieldsAre(
                                             "MONITOR", "Modem", "Card2", WQSP_ERR_KEY_NOT_FOUND,
                                             IDS_ASSIGNMENT_MISSING, false)));
  EXPECT_EQ(Assignment("MONITOR"), "Card2");
  EXPECT_THAT(buffer.LogDevices(), UnorderedElementsAre("Card", "Card2"));
}

TEST_F(Buffer, SavesAChangeToNdiValuesAlone) {
  buffer.LogDeviceSetSubValue("Card", "note", "new");
  buffer.LogDeviceDelSubValue("Card", "DescText");
  ASSERT_EQ(Save(), 0);
  EXPECT_EQ(reg::ValuesOf(Ndi("Card")), (reg::Values{{"enable_delete", "true"}, {"note", "new"}}));
}

TEST_F(Buffer, StoresACopyWithoutTranslationsLocksOrItsSourcesName) {
  reg::Put(Ndi("Card"), kForeignLock);
  reg::Put(Ndi("Card"), {{"DescTextA", "Karte"}, {"DescTextJ", LongText(300)}});
  reg::Put(Ndi("Card"), {{"enable_delete", "false"}, {"CopyFromLogDevice", "Ancestor"}});
  Load();
  const reg::Values source = reg::ValuesOf(Ndi("Card"));

  buffer.LogDeviceCopy("Card", "Copy");
  buffer.LogDeviceSetSubValue("Copy", kValueCopyFromLogDevice, "Card");
  ASSERT_EQ(Save(), 0);

  EXPECT_EQ(
      reg::ValuesOf(Ndi("Copy")),
      (reg::Values{{"DescText", "About Card"}, {"enable_delete", "true"}, {"hidden", "false"}}));
  EXPECT_EQ(reg::ValuesOf(Ndi("Card")), source);
  EXPECT_EQ(buffer.Text(NdiKey("Copy"), kValueCopyFromLogDevice), "");
}

TEST_F(Buffer, WritesNothingWhenItIsReadOnly) {
  buffer.m_bReadOnly = true;
  buffer.LogNameMapLogDevice("MONITOR", "Card");
  EXPECT_EQ(buffer.WQSP_RegistryWrite(nullptr), SaveResult::kSaved);
  EXPECT_EQ(Assignment("MONITOR"), "Card2");
}

// ---- For a board's libraries ----

TEST_F(Buffer, CopiesMarkedOrAllValuesIntoAnotherSet) {
  // A name that merely ends like the subkey's is a set like any other.
  reg::Put(Set("Gandi"));
  // Lock marks belong to the set that another program has locked, and to no copy of it.
  reg::Put(Set("Card"), kForeignLock);
  Load();
  buffer.LogDeviceSetSubValue("Card", "note", "new");

  EXPECT_EQ(buffer.RegCopyModifiedBufferToReg(Set("Card"), "Gandi"), 0);
  EXPECT_THAT(reg::ValuesOf(Set("Gandi")), testing::IsEmpty());
  EXPECT_EQ(reg::ValuesOf(Ndi("Gandi")), (reg::Values{{"is_default", "false"}, {"note", "new"}}));

  EXPECT_EQ(buffer.RegCopyBufferToReg(Set("Card"), "Gandi"), 0);
  EXPECT_EQ(reg::ValuesOf(Set("Gandi")), (reg::Values{{"CP_TYPE", "BUS"}, {"address", "1"}}));
  EXPECT_EQ(reg::Get(Ndi("Gandi"), "DescText"), "About Card");

  EXPECT_EQ(buffer.RegCopyBufferToReg(Set("Card"), "Missing"), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_EQ(buffer.RegCopyBufferToReg(Set("Missing"), "Gandi"), WQSP_ERR_KEY_NOT_FOUND);
}

// A board's library must not be handed a set that is only half the user's.
TEST_F(Buffer, ACopyThatTheServerCannotWriteFailsAndGoesNoFurther) {
  PutSet("Target");
  buffer.LogDeviceSetValue("Card", "address", "9");
  buffer.LogDeviceSetSubValue("Card", "note", "new");
  const reg::Values ndi = reg::ValuesOf(Ndi("Target"));
  const ProtectedKey values(Set("Target"), Writers::kNobody);

  EXPECT_EQ(buffer.RegCopyBufferToReg(Set("Card"), "Target"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg::ValuesOf(Ndi("Target")), ndi);
  EXPECT_EQ(buffer.RegCopyModifiedBufferToReg(Set("Card"), "Target"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg::Get(Ndi("Target"), "note"), std::nullopt);
}

TEST_F(Buffer, MergesAStoredSetAndMarksOnlyWhatDiffers) {
  reg::Put(Set("Edited"), {{"CP_TYPE", "bus"}, {"speed", "fast"}});
  reg::Put(Ndi("Edited"), {{"note", "new"}});
  EXPECT_EQ(buffer.WQSP_CopyLogdevToBuffer("Missing", Set("Card")), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_EQ(buffer.RegCopyRegToBuffer(Set("Edited"), Set("Card")), 0);

  ASSERT_EQ(Save(), 0);
  EXPECT_EQ(reg::ValuesOf(Set("Card")),
            (reg::Values{{"CP_TYPE", "BUS"}, {"address", "1"}, {"speed", "fast"}}));
  EXPECT_EQ(reg::Get(Ndi("Card"), "note"), "new");
}

TEST_F(Buffer, TakesBackACopyThatWasStoredEarlyUnlessItIsSaved) {
  reg::Put(Ndi("Card"), {{"DescTextA", "Karte"}});
  for (const bool save : {false, true}) {
    buffer.LogDeviceCopy("Card", "Middle");
    buffer.LogDeviceCopy("Middle", "Copy");
    EXPECT_EQ(buffer.StoredSource("Copy"), "Card");
    EXPECT_EQ(buffer.StoreCopyEarly("Copy"), 0);
    EXPECT_EQ(buffer.StoredSource("Copy"), "Copy");
    EXPECT_EQ(reg::Get(Set("Copy"), "address"), "1");
    EXPECT_EQ(reg::Get(Ndi("Copy"), "DescTextA"), std::nullopt);

    EXPECT_EQ(save ? Save() : 0, 0);
    Load();
    EXPECT_EQ(reg::Exists(Set("Copy")), save);
  }
}

TEST_F(Buffer, StoresNoCopyEarlyOverASetThatIsDeletedOnlyInTheBuffer) {
  const CStringList before = Stored();
  buffer.LogDeviceDelete("Card2");
  buffer.LogDeviceCopy("Card", "Card2");
  EXPECT_EQ(buffer.StoreCopyEarly("Card2"), 0);
  EXPECT_EQ(buffer.StoredSource("Card2"), "Card");
  buffer.RemoveAll();
  EXPECT_EQ(Stored(), before);
}

}  // namespace
