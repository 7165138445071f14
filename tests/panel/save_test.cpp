// The save against the real server, where other programs have locked what the user changed: what
// stays, what is stored, and that the order of the user's steps makes no difference.
#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "base/resource_ids.h"
#include "framework/module.h"
#include "panel/q9RegBuf.h"
#include "plant.h"
#include "q9ixatdx/q9ixatdx.h"
#include "support/import_hook.h"
#include "support/open_connections.h"
#include "support/restricted_user.h"

namespace {

using namespace plant;
using testing::ElementsAre;
using testing::FieldsAre;

class Saving : public plant::Test {
 protected:
  void Load() { ASSERT_EQ(buffer.WQSP_RegistryRead(), 0); }
  LONG Save() { return buffer.RegistryWrite(failed); }

  CRegBuffer buffer;
  CString failed;
};

// The same as another program's LogNameLock, which locks the access point's set too.
void LockAccessPointAndItsSet(const char* logName) {
  reg::Put(Point(logName), kForeignLock);
  reg::Put(Ndi(Assignment(logName)), kForeignLock);
}

// ---- The roads that lost or misdirected a setting ----

TEST_F(Saving, KeepsWhatALockHoldsWhateverTheOrderOfTheSteps) {
  using Check = std::function<void(const CRegBuffer&)>;
  // Modem is locked: Q9ONLINE is given a copy under its name, and its own set is deleted.
  const auto copyUnderAKeptName = [](CRegBuffer& edited) {
    edited.LogDeviceDelete("Modem");
    edited.LogDeviceCopy("Card2", "Modem");
    edited.LogNameMapLogDevice("Q9ONLINE", "Modem");
    edited.LogDeviceDelete("Card");
  };
  const struct {
    const char* road;
    std::function<void()> lock;
    std::function<void(CRegBuffer&)> steps;
    Check check;
  } cases[] = {
      {"MONITOR locked, Card2 deleted, a new Card2 copied on and deleted again",
       [] { reg::Put(Point("MONITOR"), kForeignLock); },
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card2");
         edited.LogDeviceCopy("Card", "Card2");
         edited.LogDeviceCopy("Card2", "Z");
         edited.LogDeviceDelete("Card2");
       },
       [](const CRegBuffer& saved) {
         EXPECT_THAT(saved.KeptObjects(),
                     ElementsAre(FieldsAre("Card2", WQSP_ERR_LOG_NAME_LOCKED, IDS_NOT_DELETED_USED,
                                           CStringList{"MONITOR"}, "")));
         EXPECT_THAT(saved.UnmetAssignments(), testing::IsEmpty());
         EXPECT_EQ(Assignment("MONITOR"), "Card2");
         EXPECT_EQ(reg::Get(Set("Card2"), "address"), "2");
         EXPECT_EQ(reg::Get(Set("Z"), "address"), "1");
       }},
      {"MONITOR and Card2 locked, Card2 deleted, MONITOR given a new copy",
       [] { LockAccessPointAndItsSet("MONITOR"); },
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card2");
         edited.LogDeviceCopy("Modem", "Spare 2");
         edited.LogNameMapLogDevice("MONITOR", "Spare 2");
       },
       [](const CRegBuffer& saved) {
         EXPECT_THAT(saved.KeptObjects(),
                     ElementsAre(FieldsAre("Card2", WQSP_ERR_LOG_NAME_LOCKED, IDS_NOT_DELETED_USED,
                                           CStringList{"MONITOR"}, "")));
         EXPECT_THAT(saved.UnmetAssignments(),
                     ElementsAre(FieldsAre("MONITOR", "Spare 2", "Card2", WQSP_ERR_LOG_NAME_LOCKED,
                                           IDS_ASSIGNMENT_LOCKED, true)));
         EXPECT_EQ(Assignment("MONITOR"), "Card2");
         EXPECT_EQ(reg::Get(Set("Spare 2"), "CP_TYPE"), "DIAL");
         EXPECT_TRUE(saved.SavedAnything());
       }},
      {"Q9ONLINE given a copy under a kept name, its own set deleted but locked too",
       [] {
         reg::Put(Ndi("Modem"), kForeignLock);
         reg::Put(Ndi("Card"), kForeignLock);
       },
       copyUnderAKeptName,
       [](const CRegBuffer& saved) {
         EXPECT_THAT(saved.KeptObjects(),
                     testing::UnorderedElementsAre(
                         FieldsAre("Card", WQSP_ERR_LOG_DEVICE_LOCKED, IDS_NOT_DELETED_LOCKED,
                                   CStringList{"Q9ONLINE"}, ""),
                         FieldsAre("Modem", WQSP_ERR_LOG_DEVICE_LOCKED, IDS_NOT_DELETED_LOCKED,
                                   testing::IsEmpty(), "Modem")));
         EXPECT_THAT(saved.UnmetAssignments(),
                     ElementsAre(FieldsAre("Q9ONLINE", "Modem", "Card", WQSP_ERR_KEY_EXISTS,
                                           IDS_ASSIGNMENT_NOT_STORED, true)));
         EXPECT_EQ(Assignment("Q9ONLINE"), "Card");
       }},
      {"the same, its own set free to go", [] { reg::Put(Ndi("Modem"), kForeignLock); },
       copyUnderAKeptName,
       [](const CRegBuffer& saved) {
         EXPECT_THAT(saved.UnmetAssignments(),
                     ElementsAre(FieldsAre("Q9ONLINE", "Modem", "", WQSP_ERR_KEY_EXISTS,
                                           IDS_ASSIGNMENT_NOT_STORED, true)));
         EXPECT_EQ(Assignment("Q9ONLINE"), "");
         EXPECT_FALSE(reg::Exists(Set("Card")));
       }},
      {"Q9ONLINE's set deleted and its name given to a copy of another set",
       [] { reg::Put(Ndi("Modem"), kForeignLock); },
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card");
         edited.LogDeviceCopy("Card2", "Card");
         edited.LogDeviceDelete("Modem");
         edited.LogDeviceCopy("Card2", "Modem");
         edited.LogNameMapLogDevice("Q9ONLINE", "Modem");
       },
       [](const CRegBuffer& saved) {
         EXPECT_THAT(saved.UnmetAssignments(),
                     ElementsAre(FieldsAre("Q9ONLINE", "Modem", "", WQSP_ERR_KEY_EXISTS,
                                           IDS_ASSIGNMENT_NOT_STORED, true)));
         EXPECT_EQ(Assignment("Q9ONLINE"), "");
         EXPECT_EQ(reg::Get(Set("Card"), "address"), "2");
       }},
      {"Card edited while another program has locked it",
       [] { reg::Put(Ndi("Card"), kForeignLock); },
       [](CRegBuffer& edited) {
         edited.LogDeviceSetValue("Card", "address", "9");
         edited.LogDeviceSetValue("Card2", "address", "8");
       },
       [](const CRegBuffer& saved) {
         EXPECT_THAT(saved.KeptObjects(),
                     ElementsAre(FieldsAre("Card", WQSP_ERR_LOG_DEVICE_LOCKED,
                                           IDS_VALUES_KEPT_LOCKED, testing::IsEmpty(), "")));
         EXPECT_EQ(reg::Get(Set("Card"), "address"), "1");
         EXPECT_EQ(reg::Get(Set("Card2"), "address"), "8");
       }},
      {"Card2 deleted, while another program gives MONITOR Modem", [] {},
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card2");
         reg::Put(Point("MONITOR"), {{"LogDevice", "Modem"}});
       },
       [](const CRegBuffer& saved) {
         EXPECT_THAT(saved.UnmetAssignments(), testing::IsEmpty());
         EXPECT_EQ(Assignment("MONITOR"), "");
         EXPECT_FALSE(reg::Exists(Set("Card2")));
       }},
      {"Card edited, and deleted by another program", [] {},
       [](CRegBuffer& edited) {
         edited.LogDeviceSetValue("Card", "address", "9");
         edited.LogDeviceSetValue("Card2", "address", "8");
         reg::Erase(Set("Card"));
       },
       [](const CRegBuffer& saved) {
         EXPECT_THAT(saved.KeptObjects(),
                     ElementsAre(FieldsAre("Card", WQSP_ERR_KEY_NOT_FOUND, IDS_VALUES_LOST_DELETED,
                                           testing::IsEmpty(), "")));
         EXPECT_EQ(reg::Get(Set("Card2"), "address"), "8");
         EXPECT_FALSE(reg::Exists(Set("Card")));
       }},
      {"MONITOR edited, and deleted by another program", [] {},
       [](CRegBuffer& edited) {
         edited.LogNameMapLogDevice("MONITOR", "Modem");
         edited.LogNameSetValue("Q9ONLINE", "DescText", "Edited");
         reg::Erase(Point("MONITOR"));
       },
       [](const CRegBuffer& saved) {
         EXPECT_THAT(saved.KeptObjects(),
                     ElementsAre(FieldsAre("MONITOR", WQSP_ERR_KEY_NOT_FOUND,
                                           IDS_VALUES_LOST_DELETED, testing::IsEmpty(), "")));
         EXPECT_FALSE(reg::Exists(Point("MONITOR")));
         EXPECT_EQ(reg::Get(Point("Q9ONLINE"), "DescText"), "Edited");
       }},
      {"Modem deleted, while another program gives MONITOR Modem", [] {},
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Modem");
         reg::Put(Point("MONITOR"), {{"LogDevice", "Modem"}});
       },
       [](const CRegBuffer&) {
         EXPECT_EQ(Assignment("MONITOR"), "");
         EXPECT_FALSE(reg::Exists(Set("Modem")));
       }},
      {"Card2 deleted, while another program adds OTHER on Card2", [] {},
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card2");
         reg::Put(Point("OTHER"), {{"LogDevice", "Card2"}});
       },
       [](const CRegBuffer& saved) {
         EXPECT_THAT(saved.KeptObjects(), testing::IsEmpty());
         EXPECT_EQ(Assignment("OTHER"), "");
         EXPECT_FALSE(reg::Exists(Set("Card2")));
       }},
      {"the same, with OTHER locked", [] {},
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card2");
         reg::Put(Point("OTHER"), {{"LogDevice", "Card2"}});
         reg::Put(Point("OTHER"), kForeignLock);
       },
       [](const CRegBuffer& saved) {
         EXPECT_THAT(saved.KeptObjects(),
                     ElementsAre(FieldsAre("Card2", WQSP_ERR_LOG_NAME_LOCKED, IDS_NOT_DELETED_USED,
                                           testing::UnorderedElementsAre("MONITOR", "OTHER"), "")));
         EXPECT_EQ(Assignment("OTHER"), "Card2");
         // The deletion cleared it, and the set stays.
         EXPECT_EQ(Assignment("MONITOR"), "Card2");
       }},
      {"the same, with MONITOR communicating", [] {},
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Modem");
         reg::Put(Point("MONITOR"), {{"LogDevice", "Modem"}});
         SetOpenConnections(Through::kLogName, "MONITOR", 1);
       },
       [](const CRegBuffer& saved) {
         SetOpenConnections(Through::kLogName, "MONITOR", 0);
         EXPECT_THAT(saved.KeptObjects(),
                     ElementsAre(FieldsAre("Modem", WQSP_ERR_LOG_NAME_NOT_DELETABLE,
                                           IDS_NOT_DELETED_USED, CStringList{"MONITOR"}, "")));
         EXPECT_THAT(saved.UnmetAssignments(), testing::IsEmpty());
         EXPECT_EQ(Assignment("MONITOR"), "Modem");
       }},
  };
  for (const auto& [road, lock, steps, check] : cases) {
    SCOPED_TRACE(road);
    reg::Erase(kKeyLogNames);
    reg::Erase(kKeyLogDevices);
    PutConfiguration();
    lock();
    Load();
    steps(buffer);
    ASSERT_EQ(Save(), 0) << failed.c_str();
    check(buffer);
    EXPECT_FALSE(buffer.m_bEdited);
    EXPECT_EQ(buffer.RegKeyExists(LogNameKey("MONITOR")) == 0, reg::Exists(Point("MONITOR")));
    EXPECT_EQ(buffer.Text(LogNameKey("MONITOR"), kValueLogDevice),
              reg::Get(Point("MONITOR"), kValueLogDevice).value_or(""));
    const CStringList stored = Stored();
    EXPECT_EQ(Save(), 0) << failed.c_str();
    EXPECT_THAT(buffer.KeptObjects(), testing::IsEmpty());
    EXPECT_EQ(Stored(), stored);
  }
}

// A save that fails part-way leaves stored what it did, and the next one does the rest: an early
// copy that an access point has been given stays although Cancel follows, and an assignment that
// could not be written is written then.
TEST_F(Saving, AfterAFailurePartWayTheNextSaveDoesTheRest) {
  Load();
  ASSERT_EQ(buffer.LogDeviceCopy("Card", "X"), 0);
  ASSERT_EQ(buffer.StoreCopyEarly("X"), 0);
  buffer.LogNameMapLogDevice("MONITOR", "X");
  buffer.LogNameMapLogDevice("Q9ONLINE", "Card2");
  {
    const ProtectedKey point(Point("Q9ONLINE"), Writers::kNobody);
    EXPECT_EQ(Save(), ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(failed, "Q9ONLINE");
  EXPECT_EQ(Assignment("MONITOR"), "X");
  buffer.RemoveAll();
  EXPECT_TRUE(reg::Exists(Set("X")));

  Load();
  buffer.LogDeviceDelete("Card");
  buffer.LogNameMapLogDevice("Q9ONLINE", "Modem");
  reg::Erase(Set("Modem"));
  {
    const ProtectedKey point(Point("Q9ONLINE"), Writers::kNobody);
    EXPECT_EQ(Save(), ERROR_ACCESS_DENIED);
  }
  // Card stays while Q9ONLINE, which cannot be written, still has it.
  EXPECT_EQ(Assignment("Q9ONLINE"), "Card");
  ASSERT_EQ(Save(), 0) << failed.c_str();
  EXPECT_FALSE(reg::Exists(Set("Card")));
  EXPECT_EQ(Assignment("Q9ONLINE"), "");
  EXPECT_THAT(buffer.UnmetAssignments(),
              ElementsAre(FieldsAre("Q9ONLINE", "Modem", "", WQSP_ERR_KEY_NOT_FOUND,
                                    IDS_ASSIGNMENT_MISSING, false)));

  // A new access point that the failed save made has no set yet, and cannot get one back.
  Load();
  ASSERT_EQ(buffer.LogNameCreate("X"), 0);
  buffer.LogNameMapLogDevice("X", "Card2");
  buffer.LogDeviceSetValue("Card2", "address", "8");
  {
    const ProtectedKey set(Set("Card2"), Writers::kNobody);
    EXPECT_EQ(Save(), ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(failed, "Card2");
  reg::Put(Ndi("Card2"), kForeignLock);
  buffer.LogDeviceDelete("Card2");
  ASSERT_EQ(Save(), 0) << failed.c_str();
  EXPECT_EQ(Assignment("X"), "");
}

// Whether every access point of the configuration leads to a set that exists, or to none
void ExpectEveryAccessPointOnASetOrNone() {
  for (const CString& logName : reg::SubKeysOf(kKeyLogNames)) {
    const CString logDevice = reg::Get(Point(logName), kValueLogDevice).value_or("");
    EXPECT_TRUE(logDevice.IsEmpty() || reg::Exists(Set(logDevice)))
        << logName.c_str() << " on the missing " << logDevice.c_str();
  }
}

// A save may stop at any write. What it has written by then leads no access point to a set that is
// gone, and the buffer knows what it has stored: Cancel keeps that, and the next OK does the rest.
TEST_F(Saving, AStopAtAnyWriteLeavesEveryAccessPointOnASetAndTheBufferKnowingWhatIsStored) {
  const auto deleteCard2AndEditCard = [](CRegBuffer& edited) {
    edited.LogDeviceDelete("Card2");
    edited.LogDeviceSetValue("Card", "address", "9");
  };
  const struct {
    const char* road;
    CString unwritable;
    std::function<void(CRegBuffer&)> steps;
    bool cancel;
    std::function<void(CRegBuffer&)> then;
    std::function<void()> check;
  } cases[] = {
      {"Card2 deleted, Card's new value cannot be written, Cancel", Set("Card"),
       deleteCard2AndEditCard, true, [](CRegBuffer&) {},
       [] {
         EXPECT_EQ(Assignment("MONITOR"), "");
         EXPECT_EQ(reg::Get(Set("Card"), "address"), "1");
       }},
      {"the same, OK again", Set("Card"), deleteCard2AndEditCard, false, [](CRegBuffer&) {},
       [] {
         EXPECT_EQ(Assignment("MONITOR"), "");
         EXPECT_FALSE(reg::Exists(Set("Card2")));
         EXPECT_EQ(reg::Get(Set("Card"), "address"), "9");
       }},
      {"Card2 deleted and copied anew from Card, the new Card2 deleted after the stop",
       Point("Q9ONLINE"),
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card2");
         edited.LogDeviceCopy("Card", "Card2");
         edited.LogNameSetValue("Q9ONLINE", "DescText", "Edited");
       },
       false, [](CRegBuffer& edited) { edited.LogDeviceDelete("Card2"); },
       [] {
         EXPECT_FALSE(reg::Exists(Set("Card2")));
         EXPECT_EQ(reg::Get(Point("Q9ONLINE"), "DescText"), "Edited");
       }},
      {"MONITOR deleted and added again, deleted again after the stop", Set("Card"),
       [](CRegBuffer& edited) {
         edited.LogNameDelete("MONITOR");
         edited.LogNameCreate("MONITOR");
         edited.LogDeviceSetValue("Card", "address", "9");
       },
       false, [](CRegBuffer& edited) { edited.LogNameDelete("MONITOR"); },
       [] { EXPECT_FALSE(reg::Exists(Point("MONITOR"))); }},
  };
  for (const auto& [road, unwritable, steps, cancel, then, check] : cases) {
    SCOPED_TRACE(road);
    reg::Erase(kKeyLogNames);
    reg::Erase(kKeyLogDevices);
    PutConfiguration();
    Load();
    steps(buffer);
    {
      const ProtectedKey key(unwritable, Writers::kNobody);
      EXPECT_EQ(Save(), ERROR_ACCESS_DENIED);
    }
    EXPECT_TRUE(EqualsNoCase(failed, LastPathPart(unwritable))) << failed.c_str();
    ExpectEveryAccessPointOnASetOrNone();
    for (const CString& logDevice : buffer.LogDevices()) {
      EXPECT_EQ(buffer.IsUnsavedCopy(logDevice), !reg::Exists(Set(logDevice))) << logDevice.c_str();
    }
    for (const CString& logName : buffer.LogNames()) {
      EXPECT_EQ(buffer.IsUnsavedLogName(logName), !reg::Exists(Point(logName))) << logName.c_str();
    }
    if (cancel) {
      buffer.RemoveAll();
    } else {
      then(buffer);
      ASSERT_EQ(Save(), 0) << failed.c_str();
      EXPECT_THAT(buffer.LogDevices(),
                  testing::UnorderedElementsAreArray(reg::SubKeysOf(kKeyLogDevices)));
      EXPECT_THAT(buffer.LogNames(),
                  testing::UnorderedElementsAreArray(reg::SubKeysOf(kKeyLogNames)));
    }
    ExpectEveryAccessPointOnASetOrNone();
    check();
  }
}

// Another program locks Card just before the save's k-th request.
int g_requests = 0;
int g_lockAt = 0;

BOOL WINAPI LockCardAtARequest(HANDLE file, const void* bytes, DWORD length, DWORD* written,
                               OVERLAPPED* overlapped) {
  if (++g_requests == g_lockAt) reg::Put(Ndi("Card"), kForeignLock);
  // The hook is the program's own WriteFile now.
  static const auto writeFile =
      FindEntry<decltype(WriteFile)>(GetModuleHandleA("kernel32.dll"), "WriteFile");
  return writeFile(file, bytes, length, written, overlapped);
}

// A lock that another program takes after the save has read it may be refused by a write: that
// keeps the set and is told like a lock that was there before, and the rest is saved.
TEST_F(Saving, ALockTakenWhileTheSaveRunsKeepsTheSetAndTheRestIsSaved) {
  reg::Put(Set("Card"), {{"former", "x"}});
  int requests = 0;
  for (g_lockAt = 1; requests == 0 || g_lockAt <= requests; ++g_lockAt) {
    SCOPED_TRACE(Format("locked before request %d", g_lockAt));
    reg::Put(Ndi("Card"), {{kValueLockedByThread, ""}});
    reg::Put(Set("Card"), {{"address", "1"}, {"former", "x"}});
    reg::Put(Set("Card2"), {{"address", "2"}});
    Load();
    buffer.RegDeleteValue(LogDeviceKey("Card"), "former");
    buffer.LogDeviceSetValue("Card", "address", "9");
    buffer.LogDeviceSetValue("Card2", "address", "8");
    g_requests = 0;
    {
      const ImportHook lock("WriteFile", LockCardAtARequest);
      ASSERT_EQ(Save(), 0) << failed.c_str();
    }
    if (requests == 0) requests = g_requests;
    EXPECT_EQ(reg::Get(Set("Card2"), "address"), "8");
    // A lock taken after the last of the set's own tests cannot hold it.
    const bool kept = reg::Get(Set("Card"), "address") == "1";
    EXPECT_EQ(buffer.KeptChangesOf("Card"), kept);
    if (kept) {
      EXPECT_EQ(reg::Get(Set("Card"), "former"), "x");
    }
  }
}

// The board state that the page refreshes is no change of the user's: a lock keeps it out of a set
// all the same, the user is not told of it, and what is written of it does not count as saved.
TEST_F(Saving, KeepsTheBoardStateOutOfALockedSetWithoutAWord) {
  reg::Put(Ndi("Card2"), kForeignLock);
  Load();
  buffer.LogDeviceSetSubValue("Card2", kValueIsDeactivated, kTrue);
  buffer.LogDeviceSetSubValue("Card", kValueIsDeactivated, kFalse);
  buffer.LogNameMapLogDevice("MONITOR", "Card");
  reg::Put(Point("MONITOR"), kForeignLock);
  ASSERT_EQ(Save(), 0) << failed.c_str();
  EXPECT_EQ(reg::Get(Ndi("Card2"), kValueIsDeactivated), std::nullopt);
  EXPECT_EQ(reg::Get(Ndi("Card"), kValueIsDeactivated), kFalse);
  EXPECT_THAT(buffer.KeptObjects(), testing::IsEmpty());
  EXPECT_FALSE(buffer.SavedAnything());
}

// ---- Any steps, any locks ----
//
// A run of random steps of the page on a few sets and access points, under random locks of other
// programs, is saved and checked against the rules that every save must keep. The same final state
// is then reached by other steps in a fixed order, and must be saved alike. A failure prints the
// seed and the steps; Q9_SAVE_SEED repeats a run, and Q9_SAVE_RUNS sets how many there are.

// What the user has made of the configuration, as the page's steps leave it.
struct ModelSet {
  CString name;
  bool isNew;
  CString source;  // of a new one: the stored set that it descends from
  CString ident;   // a value that tells it apart in the configuration
  CString netType;
  CString address;     // as the user left it
  bool early = false;  // a new one stored for a board's library
};

struct ModelPoint {
  CString name;
  bool isNew;
  CString loaded;        // its set at the load
  CString given;         // in the buffer
  bool cleared;          // by the deletion of its loaded set
  CString netType;       // the last assigned set's, which no deletion takes away
  bool assigned;         // ever, so that it has the value
  bool touched = false;  // by the user: assigned, or cleared by a deletion
};

struct Locks {
  std::set<CString, LessNoCase> sets, points, talking, fixed;
};

constexpr const char* kStoredSetNames[] = {"Card", "Card2", "Modem", "Spare"};
constexpr const char* kSetNames[] = {"Card", "Card2", "Modem", "Spare", "Z", "card2"};
constexpr const char* kPointNames[] = {"Q9ONLINE", "MONITOR", "BUSY", "NEW", "Monitor"};

void PutRandomConfiguration() {
  reg::Erase(kKeyLogNames);
  reg::Erase(kKeyLogDevices);
  reg::Erase(reg::Path(kKeyRoot, "OpenConnections"));
  PutConfiguration();
  PutSet("Spare", {{"address", "7"}});
  reg::Put(Point("BUSY"), {{"LogDevice", "Modem"}, {"enable_delete", "true"}});
  reg::Put(Point("Q9ONLINE"), {{"enable_delete", "true"}});
  for (const char* name : {"Card", "Card2", "Modem", "Spare"})
    reg::Put(Set(name), {{"ident", name}});
}

class Edits {
 public:
  explicit Edits(std::ostringstream& log) : m_log(log) {
    for (const auto& [name, address] :
         {std::pair("Card", "1"), {"Card2", "2"}, {"Modem", ""}, {"Spare", "7"}}) {
      m_sets.push_back(
          {name, false, "", name, EqualsNoCase(name, "Modem") ? "DIAL" : "BUS", address});
    }
    m_points = {{"Q9ONLINE", false, "Card", "Card", false, "BUS", true},
                {"MONITOR", false, "Card2", "Card2", false, "", true},
                {"BUSY", false, "Modem", "Modem", false, "", true}};
  }

  CRegBuffer buffer;
  std::vector<ModelSet> m_sets;
  std::vector<ModelPoint> m_points;
  std::set<CString, LessNoCase> m_earlyGone;  // early copies that the user deleted

  ModelSet* FindSet(const char* name) {
    const auto found =
        std::ranges::find_if(m_sets, [&](auto& set) { return EqualsNoCase(set.name, name); });
    return found == m_sets.end() ? nullptr : &*found;
  }
  ModelPoint* FindPoint(const char* name) {
    const auto found =
        std::ranges::find_if(m_points, [&](auto& point) { return EqualsNoCase(point.name, name); });
    return found == m_points.end() ? nullptr : &*found;
  }

  void Assign(const CString& logName, const CString& logDevice) {
    ModelPoint* point = FindPoint(logName);
    if (!point || (!logDevice.IsEmpty() && !FindSet(logDevice))) return;
    m_log << " assign " << logName.c_str() << "=" << logDevice.c_str() << ";";
    ASSERT_EQ(buffer.LogNameMapLogDevice(logName, logDevice), 0);
    // The buffer takes the same set again for no change.
    point->touched |= point->cleared || !EqualsNoCase(point->given, logDevice);
    point->given = logDevice;
    point->cleared = false;
    point->assigned = true;
    if (!logDevice.IsEmpty()) point->netType = FindSet(logDevice)->netType;
  }

  void DeleteSet(const CString& logDevice) {
    const ModelSet* set = FindSet(logDevice);
    if (!set) return;
    m_log << " delete " << logDevice.c_str() << ";";
    ASSERT_EQ(buffer.LogDeviceDelete(logDevice), 0);
    for (ModelPoint& point : m_points) {
      if (!EqualsNoCase(point.given, logDevice)) continue;
      point.given = "";
      point.cleared = !set->isNew && !point.isNew && EqualsNoCase(point.loaded, logDevice);
      point.touched = true;
    }
    if (set->early) m_earlyGone.insert(set->name);
    std::erase_if(m_sets, [&](const ModelSet& each) { return EqualsNoCase(each.name, logDevice); });
  }

  void Edit(const CString& logDevice, const CString& address) {
    ModelSet* set = FindSet(logDevice);
    if (!set) return;
    m_log << " edit " << logDevice.c_str() << "=" << address.c_str() << ";";
    ASSERT_EQ(buffer.LogDeviceSetValue(logDevice, "address", address), 0);
    set->address = address;
  }

  // As the page does before it calls a board's library on a new copy. A name that a stored set has
  // had in this buffer stays that set's until the save.
  void Early(const CString& logDevice) {
    ModelSet* set = FindSet(logDevice);
    if (!set || !set->isNew || set->early || m_earlyGone.contains(logDevice) ||
        IsOneOf(logDevice, {"Card", "Card2", "Modem", "Spare"})) {
      return;
    }
    m_log << " early " << logDevice.c_str() << ";";
    ASSERT_EQ(buffer.StoreCopyEarly(logDevice), 0);
    set->early = true;
  }

  void Copy(const CString& from, const CString& to, const CString& ident) {
    const ModelSet* source = FindSet(from);
    if (!source || FindSet(to)) return;
    m_log << " copy " << from.c_str() << ">" << to.c_str() << ";";
    ASSERT_EQ(buffer.LogDeviceCopy(from, to), 0);
    ASSERT_EQ(buffer.LogDeviceSetValue(to, "ident", ident), 0);
    m_sets.push_back({to, true, source->isNew ? source->source : source->name, ident,
                      source->netType, source->address});
  }

  void AddPoint(const CString& logName) {
    if (FindPoint(logName)) return;
    m_log << " add " << logName.c_str() << ";";
    ASSERT_EQ(buffer.LogNameCreate(logName), 0);
    m_points.push_back({logName, true, "", "", false, "", false});
  }

  void SetNetType(const CString& logName, const CString& netType) {
    m_log << " type " << logName.c_str() << "=" << netType.c_str() << ";";
    ASSERT_EQ(buffer.LogNameSetValue(logName, kValueCpType, netType), 0);
    FindPoint(logName)->netType = netType;
  }

  void DeletePoint(const CString& logName) {
    if (!FindPoint(logName)) return;
    m_log << " remove " << logName.c_str() << ";";
    ASSERT_EQ(buffer.LogNameDelete(logName), 0);
    std::erase_if(m_points,
                  [&](const ModelPoint& each) { return EqualsNoCase(each.name, logName); });
  }

 private:
  std::ostringstream& m_log;
};

// The state that a run of steps has left, reached again by other steps in a fixed order: copies of
// the sources under passing names, the deletions, the copies under their own names, the access
// points, the assignments.
void Replay(Edits& done, Edits& again) {
  for (const CString& name : done.m_earlyGone) {
    again.Copy("Card", name, "gone");
    again.Early(name);
    again.DeleteSet(name);
  }
  for (const ModelSet& set : done.m_sets) {
    if (!set.isNew) continue;
    again.Copy(set.source, "~" + set.name, "passing");
  }
  for (const char* name : {"Card", "Card2", "Modem", "Spare"}) {
    const auto kept = std::ranges::find_if(done.m_sets, [&](const ModelSet& set) {
      return !set.isNew && EqualsNoCase(set.name, name);
    });
    if (kept == done.m_sets.end()) again.DeleteSet(name);
  }
  for (const ModelSet& set : done.m_sets) {
    if (!set.isNew) continue;
    again.Copy("~" + set.name, set.name, set.ident);
    again.DeleteSet("~" + set.name);
    if (set.early) again.Early(set.name);
  }
  for (const ModelSet& set : done.m_sets) {
    if (!EqualsNoCase(again.FindSet(set.name)->address, set.address)) {
      again.Edit(set.name, set.address);
    }
  }
  for (const char* name : {"Q9ONLINE", "MONITOR", "BUSY"}) {
    const auto kept = std::ranges::find_if(done.m_points, [&](const ModelPoint& point) {
      return !point.isNew && EqualsNoCase(point.name, name);
    });
    if (kept == done.m_points.end()) again.DeletePoint(name);
  }
  for (const ModelPoint& point : done.m_points) {
    if (point.isNew) again.AddPoint(point.name);
  }
  for (const ModelPoint& point : done.m_points) {
    const ModelPoint& now = *again.FindPoint(point.name);
    const bool differs =
        now.cleared || now.assigned != point.assigned || !EqualsNoCase(now.given, point.given);
    // The same set after a detour is the user's choice all the same.
    const bool detour = point.touched && !now.touched && !differs;
    if (!point.cleared && detour) {
      again.Assign(point.name, point.given.IsEmpty() ? CString("Card") : CString());
    }
    if (!point.cleared && (differs || detour)) again.Assign(point.name, point.given);
    if (!point.netType.IsEmpty() && !EqualsNoCase(now.netType, point.netType)) {
      again.SetNetType(point.name, point.netType);
    }
  }
}

CStringList Sorted(CStringList names) {
  std::ranges::sort(names, LessNoCase());
  return names;
}

CStringList Notes(const CRegBuffer& buffer) {
  CStringList notes;
  for (const KeptObject& kept : buffer.KeptObjects()) {
    notes.push_back(Format("kept %s %ld %u %s", kept.name.c_str(), kept.reason, kept.why,
                           kept.notMade.c_str()));
  }
  for (const UnmetAssignment& unmet : buffer.UnmetAssignments()) {
    notes.push_back(Format("unmet %s %s>%s %ld %u", unmet.logName.c_str(), unmet.given.c_str(),
                           unmet.now.c_str(), unmet.reason, unmet.why));
  }
  return Sorted(notes);
}

CStringList InLowerCase(CStringList lines) {
  for (CString& line : lines) line = ToLower(line);
  return lines;
}

CString Ident(const char* logDevice) {
  return reg::Get(Set(logDevice), "ident").value_or("(none)");
}

// The rules that a save must keep, checked against what the configuration holds afterwards.
void CheckRules(const Edits& run, const Locks& locks,
                const std::map<CString, CStringList, LessNoCase>& lockedSets,
                const std::map<CString, CString, LessNoCase>& storedBefore) {
  const auto storedSet = [&](const char* logName) {
    const auto found = storedBefore.find(logName);
    return found == storedBefore.end() ? CString() : found->second;
  };
  const auto isPinned = [&](const CString& logName) {
    return locks.points.contains(logName) || locks.talking.contains(logName);
  };
  // Nothing that another program holds changes.
  for (const auto& [logDevice, dump] : lockedSets) {
    EXPECT_EQ(reg::Dump(Set(logDevice)), dump) << "locked " << logDevice.c_str();
  }
  for (const CString& logName : locks.points) {
    const CString stored = storedSet(logName).IsEmpty() ? "(no value)" : storedSet(logName);
    EXPECT_TRUE(EqualsNoCase(Assignment(logName), stored)) << "locked " << logName.c_str();
  }
  for (const auto& [logName, stored] : storedBefore) {
    const bool deleted = !std::ranges::any_of(run.m_points, [&](const ModelPoint& point) {
      return !point.isNew && EqualsNoCase(point.name, logName);
    });
    const bool stays = isPinned(logName) || locks.fixed.contains(logName);
    const bool replaced = std::ranges::any_of(run.m_points, [&](const ModelPoint& point) {
      return point.isNew && EqualsNoCase(point.name, logName);
    });
    if (deleted && !replaced) {
      EXPECT_EQ(reg::Exists(Point(logName)), stays) << "deleted " << logName.c_str();
    }
    if (isPinned(logName) || (deleted && stays)) {
      EXPECT_TRUE(EqualsNoCase(Assignment(logName), stored)) << logName.c_str();
    }
  }
  // A deleted set stays exactly when a lock or an access point that stays holds it.
  for (const char* logDevice : {"Card", "Card2", "Modem", "Spare"}) {
    const bool deleted = !std::ranges::any_of(run.m_sets, [&](const ModelSet& set) {
      return !set.isNew && EqualsNoCase(set.name, logDevice);
    });
    if (!deleted) {
      EXPECT_EQ(Ident(logDevice), logDevice);
      continue;
    }
    bool held = locks.sets.contains(logDevice);
    for (const auto& [logName, stored] : storedBefore) {
      const bool pointDeleted = !std::ranges::any_of(run.m_points, [&](const ModelPoint& point) {
        return !point.isNew && EqualsNoCase(point.name, logName);
      });
      const bool stays = isPinned(logName) || (pointDeleted && locks.fixed.contains(logName));
      held |= stays && EqualsNoCase(stored, logDevice);
    }
    EXPECT_EQ(EqualsNoCase(Ident(logDevice), logDevice), held) << "deleted " << logDevice;
  }
  // A new copy is stored unless its name stays taken, and so are the user's values of any set that
  // no lock holds.
  for (const ModelSet& set : run.m_sets) {
    const bool taken = set.isNew && EqualsNoCase(Ident(set.name), set.name);
    if (set.isNew && !taken) {
      EXPECT_EQ(Ident(set.name), set.ident) << "copy " << set.name.c_str();
    }
    if (taken || lockedSets.contains(set.name) || set.address.IsEmpty()) continue;
    EXPECT_EQ(reg::Get(Set(set.name), "address"), set.address) << set.name.c_str();
  }
  // Each access point ends on what the user gave it where that could be stored, else on its stored
  // set if that stays, else on none; and none on a set that is missing.
  for (const ModelPoint& point : run.m_points) {
    // A new one under the name of one that stays is not made.
    if (point.isNew && storedBefore.contains(point.name) &&
        (isPinned(point.name) || locks.fixed.contains(point.name))) {
      continue;
    }
    if (!reg::Exists(Point(point.name))) {
      ADD_FAILURE() << "missing " << point.name.c_str();
      continue;
    }
    const CString now = reg::Get(Point(point.name), kValueLogDevice).value_or("");
    if (!now.IsEmpty()) {
      EXPECT_TRUE(reg::Exists(Set(now))) << point.name.c_str() << " on " << now.c_str();
    }
    if (!point.isNew && isPinned(point.name)) continue;
    const CString loaded = point.isNew ? CString() : storedSet(point.name);
    const ModelSet* given = point.cleared ? nullptr : const_cast<Edits&>(run).FindSet(point.given);
    CString expected;
    if (!point.isNew && !point.touched) {
      // What another program gave it, unless that is a set that the user deleted and that goes.
      // A new copy of that name is another set.
      const bool deleted = !std::ranges::any_of(run.m_sets, [&](const ModelSet& set) {
        return !set.isNew && EqualsNoCase(set.name, loaded);
      });
      const bool goes = !loaded.IsEmpty() && deleted && !EqualsNoCase(Ident(loaded), loaded);
      expected = goes ? CString() : loaded;
    } else if (point.cleared) {
      expected = EqualsNoCase(Ident(point.loaded), point.loaded) ? point.loaded : CString();
    } else if (point.given.IsEmpty()) {
      expected = "";
    } else if (given && Ident(given->name) == given->ident) {
      expected = given->name;
    } else if (!loaded.IsEmpty() && EqualsNoCase(Ident(loaded), loaded)) {
      expected = loaded;
    }
    EXPECT_TRUE(EqualsNoCase(now, expected))
        << point.name.c_str() << " on " << now.c_str() << ", not " << expected.c_str();
  }
}

// What the user is told: each object that stays although the user deleted it, each new one that is
// not made, and each access point that does not have what the user gave it; and no other access
// point.
void CheckTold(const Edits& run, const Locks& locks,
               const std::map<CString, CString, LessNoCase>& storedBefore) {
  const CRegBuffer& saved = run.buffer;
  const auto isTold = [&](const CString& name) {
    return std::ranges::any_of(saved.KeptObjects(), [&](const KeptObject& kept) {
      return EqualsNoCase(kept.name, name) || EqualsNoCase(kept.notMade, name);
    });
  };
  const auto hasStored = [&](const auto& objects, const char* name) {
    return std::ranges::any_of(objects, [&](const auto& object) {
      return !object.isNew && EqualsNoCase(object.name, name);
    });
  };
  // A kept set names the access points that have it, though the page showed them otherwise.
  for (const char* logDevice : {"Card", "Card2", "Modem", "Spare"}) {
    if (hasStored(run.m_sets, logDevice) || !EqualsNoCase(Ident(logDevice), logDevice)) continue;
    EXPECT_TRUE(isTold(logDevice)) << "kept " << logDevice;
    CStringList users;
    for (const CString& logName : reg::SubKeysOf(kKeyLogNames)) {
      if (EqualsNoCase(Assignment(logName), logDevice)) users.push_back(logName);
    }
    for (const KeptObject& kept : saved.KeptObjects()) {
      if (EqualsNoCase(kept.name, logDevice)) {
        EXPECT_EQ(Sorted(kept.users), Sorted(users)) << "kept " << logDevice;
      }
    }
  }
  for (const ModelSet& set : run.m_sets) {
    if (set.isNew && Ident(set.name) != set.ident) {
      EXPECT_TRUE(isTold(set.name)) << "not made " << set.name.c_str();
    }
  }
  for (const auto& [logName, stored] : storedBefore) {
    const bool stays = locks.points.contains(logName) || locks.talking.contains(logName) ||
                       locks.fixed.contains(logName);
    if (!hasStored(run.m_points, logName) && stays) {
      EXPECT_TRUE(isTold(logName)) << "kept " << logName.c_str();
    }
  }
  std::set<CString, LessNoCase> unmet;
  for (const ModelPoint& point : run.m_points) {
    const auto now = reg::Get(Point(point.name), kValueLogDevice);
    if (point.cleared || !now || (point.isNew && isTold(point.name))) continue;
    if (!point.isNew && !point.touched) continue;
    const ModelSet* given = const_cast<Edits&>(run).FindSet(point.given);
    const bool got = EqualsNoCase(*now, point.given) &&
                     (!given || !given->isNew || Ident(given->name) == given->ident);
    if (got) continue;
    unmet.insert(point.name);
    EXPECT_TRUE(std::ranges::any_of(saved.UnmetAssignments(),
                                    [&](const UnmetAssignment& each) {
                                      return EqualsNoCase(each.logName, point.name) &&
                                             EqualsNoCase(each.now, *now);
                                    }))
        << "unmet " << point.name.c_str() << " on " << now->c_str();
  }
  for (const UnmetAssignment& each : saved.UnmetAssignments()) {
    EXPECT_TRUE(unmet.contains(each.logName)) << "told of " << each.logName.c_str();
  }
}

TEST_F(Saving, KeepsItsRulesForAnyStepsAndLocks) {
  const char* fixed = std::getenv("Q9_SAVE_SEED");
  const unsigned seed =
      fixed ? std::stoul(fixed)
            : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  const auto pick = [&](const auto& choices) {
    return CString(
        choices[std::uniform_int_distribution<size_t>(0, std::size(choices) - 1)(random)]);
  };
  const auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  const char* count = std::getenv("Q9_SAVE_RUNS");
  const int runs = count ? std::stoi(count) : 300;
  for (int round = 1; round <= runs && !HasFailure(); ++round) {
    std::ostringstream log;
    log << "seed " << seed << ", run " << round << ":";

    // The steps
    PutRandomConfiguration();
    Edits run(log);
    ASSERT_EQ(run.buffer.WQSP_RegistryRead(), 0);
    int copies = 0;
    for (int step = std::uniform_int_distribution<int>(1, 8)(random); step > 0; --step) {
      switch (std::uniform_int_distribution<int>(0, 7)(random)) {
        case 0:
        case 1:
          run.Assign(pick(kPointNames), chance(20) ? CString() : pick(kSetNames));
          break;
        case 2:
          run.DeleteSet(pick(kSetNames));
          break;
        case 3:
          run.Copy(pick(kSetNames), pick(kSetNames), Format("copy %d", ++copies));
          break;
        case 4:
          run.AddPoint(pick(kPointNames));
          break;
        case 5:
          run.DeletePoint(pick(kPointNames));
          break;
        case 6:
          run.Edit(pick(kSetNames), Format("edit %d", ++copies));
          break;
        case 7:
          run.Early(pick(kSetNames));
          break;
      }
    }

    // Other programs
    Locks locks;
    for (const char* logDevice : {"Card", "Card2", "Modem", "Spare"}) {
      if (chance(20)) locks.sets.insert(logDevice);
    }
    std::map<CString, CString, LessNoCase> moved;  // by another program, to another set
    for (const char* logName : {"Q9ONLINE", "MONITOR", "BUSY"}) {
      if (chance(10)) moved[logName] = pick(kStoredSetNames);
    }
    std::map<CString, CString, LessNoCase> storedBefore;
    for (const char* logName : {"Q9ONLINE", "MONITOR", "BUSY"}) {
      storedBefore[logName] = moved.contains(logName) ? moved[logName] : Assignment(logName);
      if (chance(15)) locks.points.insert(logName);
      if (chance(10)) {
        locks.points.insert(logName);
        locks.sets.insert(storedBefore[logName]);
      }
      if (chance(10)) locks.talking.insert(logName);
      if (chance(15)) locks.fixed.insert(logName);
    }
    const auto putLocks = [&] {
      for (const auto& [logName, logDevice] : moved) {
        log << " moved " << logName.c_str() << "=" << logDevice.c_str() << ";";
        reg::Put(Point(logName), {{kValueLogDevice, logDevice}});
      }
      for (const CString& logDevice : locks.sets) {
        log << " lock " << logDevice.c_str() << ";";
        reg::Put(Ndi(logDevice), kForeignLock);
      }
      for (const CString& logName : locks.points) reg::Put(Point(logName), kForeignLock);
      for (const CString& logName : locks.talking)
        SetOpenConnections(Through::kLogName, logName, 1);
      for (const CString& logName : locks.fixed)
        reg::Put(Point(logName), {{"enable_delete", "false"}});
    };
    putLocks();
    for (const CString& logName : locks.points) log << " lock " << logName.c_str() << ";";
    for (const CString& logName : locks.talking) log << " talking " << logName.c_str() << ";";
    for (const CString& logName : locks.fixed) log << " fixed " << logName.c_str() << ";";
    SCOPED_TRACE(log.str());
    std::map<CString, CStringList, LessNoCase> lockedSets;
    for (const CString& logDevice : locks.sets) lockedSets[logDevice] = reg::Dump(Set(logDevice));

    // The save, and the rules
    ASSERT_EQ(run.buffer.RegistryWrite(failed), 0) << failed.c_str();
    CheckRules(run, locks, lockedSets, storedBefore);
    CheckTold(run, locks, storedBefore);
    const CStringList saved = Stored();
    const CStringList notes = Notes(run.buffer);

    // The page shows what is stored, and the next OK has nothing left to do. What another program
    // changed where the save did not come shows at the next load.
    EXPECT_EQ(Sorted(run.buffer.LogNames()), Sorted(reg::SubKeysOf(kKeyLogNames)));
    EXPECT_EQ(Sorted(run.buffer.LogDevices()), Sorted(reg::SubKeysOf(kKeyLogDevices)));
    for (const CString& logName : run.buffer.LogNames()) {
      const CString stored = reg::Get(Point(logName), kValueLogDevice).value_or("");
      if (moved.contains(logName) && EqualsNoCase(stored, moved[logName])) continue;
      EXPECT_EQ(run.buffer.Text(LogNameKey(logName), kValueLogDevice), stored);
    }
    EXPECT_EQ(run.buffer.RegistryWrite(failed), 0) << failed.c_str();
    EXPECT_THAT(Notes(run.buffer), testing::IsEmpty());
    EXPECT_EQ(Stored(), saved);

    // The same final state, reached in a fixed order
    std::ostringstream replayLog;
    PutRandomConfiguration();
    Edits again(replayLog);
    ASSERT_EQ(again.buffer.WQSP_RegistryRead(), 0);
    Replay(run, again);
    putLocks();
    SCOPED_TRACE("replayed as:" + replayLog.str());
    // A name that the user typed in other case may be stored so: the steps could not always repeat
    // that, and the configuration does not tell the difference.
    ASSERT_EQ(again.buffer.RegistryWrite(failed), 0) << failed.c_str();
    EXPECT_EQ(InLowerCase(Stored()), InLowerCase(saved));
    EXPECT_EQ(InLowerCase(Notes(again.buffer)), InLowerCase(notes));
  }
  std::printf("%d runs from seed %u\n", runs, seed);
}

}  // namespace
