// The save against the real server, where other programs have locked what the user changed: what
// stays, what is stored, and that the order of the user's steps makes no difference.
#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <span>
#include <sstream>

#include "base/resource_ids.h"
#include "config/temp_sets.h"
#include "pipe/requests.h"
#include "q9ixatdx/q9ixatdx.h"
#include "saving.h"
#include "support/open_connections.h"
#include "support/request_watch.h"
#include "support/restricted_user.h"

namespace {

using namespace plant;
using testing::ElementsAre;
using testing::FieldsAre;

using Saving = SaveTest;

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
    Fresh();
    steps(buffer);
    {
      const ProtectedKey key(unwritable, Writers::kNobody);
      EXPECT_EQ(Save(), ERROR_ACCESS_DENIED);
    }
    EXPECT_TRUE(EqualsNoCase(failed, LastPathPart(unwritable))) << failed.c_str();
    ExpectEveryAccessPointOnASetOrNone();
    ExpectTheBufferToKnowWhatIsStored(buffer);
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
// A run of random steps of the page on a few sets and access points, under random locks and
// changes of other programs, is saved and checked against the rules that every save must keep, at
// each of its writes and at its end. The same steps are then saved on a fresh configuration once
// more, and that save meets trouble at a random write: a key that the server may not read, after
// which the user cancels, or OK is pressed again once the key is readable, with or without a
// further deletion; or a lock that another program takes there. Whatever happens, no access point
// leads to a missing set, the buffer knows what is stored, and a save that is repeated stores what
// the unbroken one did. Last, the same final state is reached by other steps in a fixed order, and
// must be saved alike. A failure prints the seed, the steps, the other programs' changes and where
// the save met trouble; Q9_SAVE_SEED repeats a run, and Q9_SAVE_RUNS sets how many there are.

// What the user has made of the configuration, as the page's steps leave it.
struct ModelSet {
  CString name;
  bool isNew;
  CString source;  // of a new one: the stored set that it descends from
  CString ident;   // a value that tells it apart in the configuration
  CString netType;
  CString address;      // as the user left it
  bool early = false;   // a new one stored for a board's library
  bool edited = false;  // by the user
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
  CString ident = {};    // a value that tells a new one apart in the configuration
};

struct Locks {
  std::set<CString, LessNoCase> sets, points, talking, fixed;
};

constexpr const char* kStoredSetNames[] = {"Card", "Card2", "Modem", "Spare"};
constexpr const char* kSetNames[] = {"Card", "Card2", "Modem", "Spare", "Z", "card2"};
constexpr const char* kStoredPointNames[] = {"Q9ONLINE", "MONITOR", "BUSY"};
constexpr const char* kPointNames[] = {"Q9ONLINE", "MONITOR", "BUSY", "NEW", "Monitor"};
// What other programs add
constexpr char kOtherPoint[] = "OTHER";
constexpr const char* kOtherSetNames[] = {"Z", "Extra"};

bool IsStoredSetName(const CString& name) {
  return std::ranges::any_of(kStoredSetNames,
                             [&](const char* each) { return EqualsNoCase(name, each); });
}
bool IsStoredPointName(const CString& name) {
  return std::ranges::any_of(kStoredPointNames,
                             [&](const char* each) { return EqualsNoCase(name, each); });
}

// The set of a stored access point in the configuration that the run starts from
CString FirstSet(const CString& logName) {
  return logName == "Q9ONLINE" ? "Card" : logName == "MONITOR" ? "Card2" : "Modem";
}

void PutRandomConfiguration() {
  reg::Erase(kKeyLogNames);
  reg::Erase(kKeyLogDevices);
  reg::Erase(reg::Path(kKeyRoot, "OpenConnections"));
  PutConfiguration();
  PutSet("Spare", {{"address", "7"}});
  reg::Put(Point("BUSY"), {{"LogDevice", "Modem"}, {"enable_delete", "true"}});
  reg::Put(Point("Q9ONLINE"), {{"enable_delete", "true"}});
  for (const char* name : kStoredSetNames) reg::Put(Set(name), {{"ident", name}});
  for (const char* name : kStoredPointNames) reg::Put(Point(name), {{"ident", name}});
}

class Random {
 public:
  explicit Random(unsigned seed) : m_engine(seed) {}
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
  bool Chance(int percent) { return Between(0, 99) < percent; }
  template <class Choices>
  CString Pick(const Choices& choices) {
    return choices[Between(0, static_cast<int>(std::size(choices)) - 1)];
  }

 private:
  std::mt19937 m_engine;
};

class Edits {
 public:
  explicit Edits(std::ostringstream& log) : m_log(log) {
    for (const auto& [name, address] :
         {std::pair("Card", "1"), {"Card2", "2"}, {"Modem", ""}, {"Spare", "7"}}) {
      m_sets.push_back(
          {name, false, "", name, EqualsNoCase(name, "Modem") ? "DIAL" : "BUS", address});
    }
    for (const char* name : kStoredPointNames) {
      m_points.push_back({name, false, FirstSet(name), FirstSet(name), false,
                          EqualsNoCase(name, "Q9ONLINE") ? "BUS" : "", true});
    }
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
  // Whether a stored object of the name was loaded, and the user has deleted it
  bool DeletedSet(const CString& name) const {
    return IsStoredSetName(name) && !std::ranges::any_of(m_sets, [&](const ModelSet& set) {
             return !set.isNew && EqualsNoCase(set.name, name);
           });
  }
  bool DeletedPoint(const CString& name) const {
    return IsStoredPointName(name) && !std::ranges::any_of(m_points, [&](const ModelPoint& point) {
             return !point.isNew && EqualsNoCase(point.name, name);
           });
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
    set->edited = true;
  }

  // As the page does before it calls a board's library on a new copy. A name that a stored set has
  // had in this buffer stays that set's until the save.
  void Early(const CString& logDevice) {
    ModelSet* set = FindSet(logDevice);
    if (!set || !set->isNew || set->early || m_earlyGone.contains(logDevice) ||
        IsStoredSetName(logDevice)) {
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

  void AddPoint(const CString& logName, const CString& ident) {
    if (FindPoint(logName)) return;
    m_log << " add " << logName.c_str() << ";";
    ASSERT_EQ(buffer.LogNameCreate(logName), 0);
    ASSERT_EQ(buffer.LogNameSetValue(logName, "ident", ident), 0);
    m_points.push_back({logName, true, "", "", false, "", false, false, ident});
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

// A step of the user's, as data, so that the same steps can be taken on two buffers.
struct Step {
  enum Kind {
    kAssign,
    kDeleteSet,
    kCopy,
    kAddPoint,
    kDeletePoint,
    kEdit,
    kEarly,
    kReplaceSet,    // delete a stored set, and copy another under its name
    kReplacePoint,  // delete a stored access point, and add one of its name
  } kind;
  CString name, other = {}, text = {};
};

std::vector<Step> RandomSteps(Random& random) {
  std::vector<Step> steps;
  for (int made = 1, count = random.Between(1, 8); made <= count; ++made) {
    // Assignments come twice as often as each other kind of step.
    const auto kind = static_cast<Step::Kind>(std::max(0, random.Between(-1, Step::kReplacePoint)));
    const bool isOnPoint =
        kind == Step::kAssign || kind == Step::kAddPoint || kind == Step::kDeletePoint;
    using Names = std::span<const char* const>;
    const Names names = kind == Step::kReplaceSet     ? Names(kStoredSetNames)
                        : kind == Step::kReplacePoint ? Names(kStoredPointNames)
                        : isOnPoint                   ? Names(kPointNames)
                                                      : Names(kSetNames);
    Step step = {kind, random.Pick(names)};
    if (kind == Step::kAssign || kind == Step::kCopy || kind == Step::kReplaceSet) {
      step.other = kind == Step::kAssign && random.Chance(20) ? CString() : random.Pick(kSetNames);
    }
    step.text = Format("made %d", made);
    steps.push_back(step);
  }
  return steps;
}

void Take(Edits& edits, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kAssign:
        edits.Assign(step.name, step.other);
        break;
      case Step::kDeleteSet:
        edits.DeleteSet(step.name);
        break;
      case Step::kCopy:
        edits.Copy(step.name, step.other, step.text);
        break;
      case Step::kAddPoint:
        edits.AddPoint(step.name, step.text);
        break;
      case Step::kDeletePoint:
        edits.DeletePoint(step.name);
        break;
      case Step::kEdit:
        edits.Edit(step.name, step.text);
        break;
      case Step::kEarly:
        edits.Early(step.name);
        break;
      case Step::kReplaceSet:
        edits.DeleteSet(step.name);
        edits.Copy(step.other, step.name, step.text);
        break;
      case Step::kReplacePoint:
        edits.DeletePoint(step.name);
        edits.AddPoint(step.name, step.text);
        break;
    }
  }
}

// What other programs do between the load and the save.
struct Others {
  std::map<CString, CString, LessNoCase> moved;  // access points, to another stored set
  Locks locks;
  CString otherOn;                   // the set of the access point that another program adds
  CString addedSet;                  // a set that another program adds
  CString deletedSet, deletedPoint;  // stored ones that another program deletes
};

Others RandomOthers(Random& random) {
  Others others;
  Locks& locks = others.locks;
  for (const char* logDevice : kStoredSetNames) {
    if (random.Chance(20)) locks.sets.insert(logDevice);
  }
  for (const char* logName : kStoredPointNames) {
    if (random.Chance(10)) others.moved[logName] = random.Pick(kStoredSetNames);
  }
  for (const char* logName : kStoredPointNames) {
    if (random.Chance(15)) locks.points.insert(logName);
    if (random.Chance(10)) {
      locks.points.insert(logName);
      locks.sets.insert(others.moved.contains(logName) ? others.moved[logName] : FirstSet(logName));
    }
    if (random.Chance(10)) locks.talking.insert(logName);
    if (random.Chance(15)) locks.fixed.insert(logName);
  }
  if (random.Chance(25)) {
    others.otherOn = random.Pick(kStoredSetNames);
    if (random.Chance(20)) locks.points.insert(kOtherPoint);
    if (random.Chance(20)) locks.talking.insert(kOtherPoint);
  }
  if (random.Chance(15)) others.addedSet = random.Pick(kOtherSetNames);
  if (random.Chance(15)) others.deletedSet = random.Pick(kStoredSetNames);
  if (random.Chance(15)) others.deletedPoint = random.Pick(kStoredPointNames);
  return others;
}

// Another program adds only under a free name, and deletes only a set that no access point uses
// and an access point that nothing holds, as the configuration's own calls would let it. The
// result is what it did.
Others PutOthers(Others others, std::ostream& log) {
  Locks& locks = others.locks;
  for (const auto& [logName, logDevice] : others.moved) {
    log << " moved " << logName.c_str() << "=" << logDevice.c_str() << ";";
    reg::Put(Point(logName), {{kValueLogDevice, logDevice}});
  }
  if (!others.otherOn.IsEmpty()) {
    log << " added " << kOtherPoint << "=" << others.otherOn.c_str() << ";";
    reg::Put(
        Point(kOtherPoint),
        {{kValueLogDevice, others.otherOn}, {"enable_delete", "true"}, {"ident", kOtherPoint}});
  } else {
    locks.points.erase(kOtherPoint);
    locks.talking.erase(kOtherPoint);
  }
  if (!others.addedSet.IsEmpty() && !reg::Exists(Set(others.addedSet))) {
    log << " added " << others.addedSet.c_str() << ";";
    PutSet(others.addedSet, {{"ident", others.addedSet}});
  } else {
    others.addedSet.Empty();
  }
  const auto isUsed = [](const CString& logDevice) {
    return std::ranges::any_of(reg::SubKeysOf(kKeyLogNames), [&](const CString& logName) {
      return EqualsNoCase(Assignment(logName), logDevice);
    });
  };
  if (!others.deletedSet.IsEmpty() && !locks.sets.contains(others.deletedSet) &&
      !isUsed(others.deletedSet)) {
    log << " deleted " << others.deletedSet.c_str() << ";";
    reg::Erase(Set(others.deletedSet));
  } else {
    others.deletedSet.Empty();
  }
  const CString& gone = others.deletedPoint;
  if (!gone.IsEmpty() && !locks.points.contains(gone) && !locks.talking.contains(gone) &&
      !locks.fixed.contains(gone)) {
    log << " deleted " << gone.c_str() << ";";
    reg::Erase(Point(gone));
  } else {
    others.deletedPoint.Empty();
  }
  for (const CString& logDevice : locks.sets) {
    log << " lock " << logDevice.c_str() << ";";
    reg::Put(Ndi(logDevice), kForeignLock);
  }
  for (const CString& logName : locks.points) {
    log << " lock " << logName.c_str() << ";";
    reg::Put(Point(logName), kForeignLock);
  }
  for (const CString& logName : locks.talking) {
    log << " talking " << logName.c_str() << ";";
    SetOpenConnections(Through::kLogName, logName, 1);
  }
  for (const CString& logName : locks.fixed) {
    log << " fixed " << logName.c_str() << ";";
    reg::Put(Point(logName), {{"enable_delete", "false"}});
  }
  return others;
}

bool IsTemporary(const CString& name) { return StartsWithNoCase(name, kTempLogDevicePrefix); }

// The names that the buffer shows as the configuration held them at the load, where other programs
// have changed that: the page learns of those at the next load. Nor does it show the temporary
// sets that a save may leave where it could not delete them.
CStringList WithoutOthers(CStringList names, const Others& others) {
  std::erase_if(names, [&](const CString& name) {
    return IsOneOf(name, {kOtherPoint, others.addedSet, others.deletedSet, others.deletedPoint}) ||
           IsTemporary(name);
  });
  return names;
}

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
  for (const char* name : kStoredSetNames) {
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
  for (const char* name : kStoredPointNames) {
    const auto kept = std::ranges::find_if(done.m_points, [&](const ModelPoint& point) {
      return !point.isNew && EqualsNoCase(point.name, name);
    });
    if (kept == done.m_points.end()) again.DeletePoint(name);
  }
  for (const ModelPoint& point : done.m_points) {
    if (point.isNew) again.AddPoint(point.name, point.ident);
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
void CheckRules(const Edits& run, const Others& others,
                const std::map<CString, CStringList, LessNoCase>& lockedSets,
                const std::map<CString, CString, LessNoCase>& storedBefore) {
  const Locks& locks = others.locks;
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
    const bool deleted = run.DeletedPoint(logName);
    if (!IsStoredPointName(logName) && !isPinned(logName)) {
      // One that the buffer never loaded keeps its set, unless the user deleted that set and it
      // goes.
      const bool goes = run.DeletedSet(stored) && !EqualsNoCase(Ident(stored), stored);
      EXPECT_TRUE(EqualsNoCase(Assignment(logName), goes ? CString() : stored))
          << "other " << logName.c_str() << " on " << Assignment(logName).c_str();
    }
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
  for (const char* logDevice : kStoredSetNames) {
    if (!run.DeletedSet(logDevice)) {
      const bool isGone = EqualsNoCase(logDevice, others.deletedSet);
      EXPECT_EQ(EqualsNoCase(Ident(logDevice), logDevice), !isGone) << logDevice;
      continue;
    }
    bool held = locks.sets.contains(logDevice);
    for (const auto& [logName, stored] : storedBefore) {
      const bool stays =
          isPinned(logName) || (run.DeletedPoint(logName) && locks.fixed.contains(logName));
      held |= stays && EqualsNoCase(stored, logDevice);
    }
    EXPECT_EQ(EqualsNoCase(Ident(logDevice), logDevice), held) << "deleted " << logDevice;
  }
  if (!others.addedSet.IsEmpty()) {
    EXPECT_EQ(Ident(others.addedSet), others.addedSet) << "added by another program";
  }
  // A new copy is stored unless its name stays taken or its source is gone, and so are the user's
  // values of any set that no lock holds and that is there.
  for (const ModelSet& set : run.m_sets) {
    const bool taken = set.isNew && EqualsNoCase(Ident(set.name), set.name);
    const bool noSource = set.isNew && !set.early && EqualsNoCase(set.source, others.deletedSet);
    if (set.isNew && !taken) {
      EXPECT_EQ(Ident(set.name) == set.ident, !noSource) << "copy " << set.name.c_str();
    }
    if (taken || noSource || lockedSets.contains(set.name) || set.address.IsEmpty() ||
        (!set.isNew && EqualsNoCase(set.name, others.deletedSet))) {
      continue;
    }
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
    if (!point.isNew && EqualsNoCase(point.name, others.deletedPoint)) {
      EXPECT_FALSE(reg::Exists(Point(point.name))) << "deleted " << point.name.c_str();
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
      const bool goes = run.DeletedSet(loaded) && !EqualsNoCase(Ident(loaded), loaded);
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
void CheckTold(const Edits& run, const Others& others,
               const std::map<CString, CString, LessNoCase>& storedBefore) {
  const Locks& locks = others.locks;
  const CRegBuffer& saved = run.buffer;
  const auto isTold = [&](const CString& name) {
    return std::ranges::any_of(saved.KeptObjects(), [&](const KeptObject& kept) {
      return EqualsNoCase(kept.name, name) || EqualsNoCase(kept.notMade, name);
    });
  };
  // A kept set names the access points that have it, though the page showed them otherwise, and
  // those that the page never showed.
  for (const char* logDevice : kStoredSetNames) {
    if (!run.DeletedSet(logDevice) || !EqualsNoCase(Ident(logDevice), logDevice)) continue;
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
    if (run.DeletedPoint(logName) && stays) {
      EXPECT_TRUE(isTold(logName)) << "kept " << logName.c_str();
    }
  }
  // What the user changed of an object that another program deleted is lost, and told.
  for (const ModelSet& set : run.m_sets) {
    if (!set.isNew && set.edited && EqualsNoCase(set.name, others.deletedSet)) {
      EXPECT_TRUE(isTold(set.name)) << "lost " << set.name.c_str();
    }
  }
  for (const ModelPoint& point : run.m_points) {
    // A clearing that the deletion of its set brought is no loss once the access point is gone.
    if (!point.isNew && point.touched && !point.cleared &&
        EqualsNoCase(point.name, others.deletedPoint)) {
      EXPECT_TRUE(isTold(point.name)) << "lost " << point.name.c_str();
    }
  }
  std::set<CString, LessNoCase> unmet;
  for (const ModelPoint& point : run.m_points) {
    // A new access point that has never been given a set has no value for it.
    const std::optional<CString> now =
        reg::Exists(Point(point.name))
            ? std::optional(reg::Get(Point(point.name), kValueLogDevice).value_or(""))
            : std::nullopt;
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

// ---- Trouble part-way ----

// At a moment of the run, every access point of the configuration leads to a set that exists, or
// to none.
void CheckNoneLeadsNowhere(const char* when) {
  SCOPED_TRACE(when);
  ExpectEveryAccessPointOnASetOrNone();
}

// The requests that name an object of the configuration first and change it, and those by which
// its lock is tested; and which key they touch
enum class Family { kNothing, kSet, kNdi, kPoint };

struct Touch {
  Request code;
  bool writes;
  Family family;
};

constexpr Touch kTouches[] = {
    {ReqLogDeviceSetValue, true, Family::kSet},
    {ReqLogDeviceDelValue, true, Family::kSet},
    {ReqLogDeviceDel, true, Family::kSet},
    {ReqLogDeviceCopy, true, Family::kSet},
    {ReqLogDeviceCreateTemp, true, Family::kSet},
    {ReqLogDeviceDelTemp, true, Family::kSet},
    {ReqLogDeviceUpdateWithTemp, true, Family::kSet},
    {ReqLogDeviceSetNdiValue, true, Family::kNdi},
    {ReqLogDeviceDelNdiValue, true, Family::kNdi},
    {ReqLogNameSetValue, true, Family::kPoint},
    {ReqLogNameDelValue, true, Family::kPoint},
    {ReqLogNameCreate, true, Family::kPoint},
    {ReqLogNameDel, true, Family::kPoint},
    {ReqLogDeviceGetNdiValue, false, Family::kNdi},
    {ReqLogNameGetValue, false, Family::kPoint},
};

Family Touched(BYTE code, bool writes) {
  const auto touch = std::ranges::find_if(
      kTouches, [&](const Touch& each) { return each.code == code && each.writes == writes; });
  return touch == std::end(kTouches) ? Family::kNothing : touch->family;
}

// The object of a write: a new one's for a creation or a copy
CString ObjectOf(const SentRequest& request) {
  const bool isNew = request.code == ReqLogDeviceCopy || request.code == ReqLogDeviceUpdateWithTemp;
  return (isNew ? request.second : request.first).value_or("");
}

CString KeyOf(Family names, const CString& object) {
  if (object.IsEmpty()) return "";
  return names == Family::kPoint ? Point(object)
         : names == Family::kNdi ? Ndi(object)
                                 : Set(object);
}

// A key that the server can neither read nor write while this lives. A missing one is made
// first, a name taken by what the server cannot read, and goes with the failure.
class Denied {
 public:
  explicit Denied(const CString& key) : m_key(key), m_made(!reg::Exists(key)) {
    reg::Put(key);
    SetAccess(key, kUnreadable);
  }
  ~Denied() {
    UniqueKey opened;
    UniqueLocal descriptor;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, m_key, 0, WRITE_DAC, opened.Put()) != ERROR_SUCCESS) {
      return;
    }
    ConvertStringSecurityDescriptorToSecurityDescriptorA(kEveryone, SDDL_REVISION_1,
                                                         descriptor.Put(), nullptr);
    RegSetKeySecurity(opened.Get(), DACL_SECURITY_INFORMATION, descriptor.Get());
    if (m_made) reg::Erase(m_key);
  }
  Denied(const Denied&) = delete;
  Denied& operator=(const Denied&) = delete;

 private:
  CString m_key;
  bool m_made;
};

// What the save meets part-way, and what the user does then
struct Trouble {
  enum Kind { kDenied, kLocked } kind;
  double at;  // where, as a share of the writes of the unbroken save
  enum Then { kCancel, kAgain, kDeleteAndAgain } then;
  double pick;  // which of the user's objects a further deletion takes

  // The write at which it happens, counted from 1
  int Write(int writes) const { return 1 + std::min(writes - 1, static_cast<int>(at * writes)); }
};

Trouble RandomTrouble(Random& random) {
  const auto share = [&] { return random.Between(0, 9999) / 10000.0; };
  const Trouble::Kind kind = random.Chance(30) ? Trouble::kLocked : Trouble::kDenied;
  const double at = share();
  const auto then = static_cast<Trouble::Then>(random.Between(0, 2));
  return {kind, at, then, share()};
}

// The deletion after a stopped save, of one of the user's objects; rather a new one, which may
// have the name of a stored one that the save deleted.
struct Deletion {
  CString name;
  bool isSet;

  void From(CRegBuffer& buffer) const {
    isSet ? buffer.LogDeviceDelete(name) : buffer.LogNameDelete(name);
  }
};

Deletion PickDeletion(const Edits& run, double pick) {
  std::vector<Deletion> made, all;
  for (const ModelSet& set : run.m_sets) (set.isNew ? made : all).push_back({set.name, true});
  for (const ModelPoint& point : run.m_points) {
    (point.isNew ? made : all).push_back({point.name, false});
  }
  const std::vector<Deletion>& from = made.empty() ? all : made;
  if (from.empty()) return {};
  return from[std::min(from.size() - 1, static_cast<size_t>(pick * from.size()))];
}

// The idents of the configuration's objects, by which a save's replacement of a stored object of a
// name shows
struct Idents {
  std::map<CString, CString, LessNoCase> sets, points;

  static Idents Read() {
    Idents idents;
    for (const CString& name : reg::SubKeysOf(kKeyLogDevices)) {
      idents.sets[name] = reg::Get(Set(name), "ident").value_or("");
    }
    for (const CString& name : reg::SubKeysOf(kKeyLogNames)) {
      idents.points[name] = reg::Get(Point(name), "ident").value_or("");
    }
    return idents;
  }
};

bool IsMadeBySave(const std::map<CString, CString, LessNoCase>& before,
                  const std::map<CString, CString, LessNoCase>& after, const CString& name) {
  const auto was = before.find(name);
  const auto is = after.find(name);
  return is != after.end() && (was == before.end() || was->second != is->second);
}

// After a save that stopped, the page still shows the user's objects, and each counts as stored
// exactly when the configuration holds it: a stored one, or a new one that the save has made. An
// early copy is left out: it is stored, but not yet for good. So are objects that another program
// deleted, which the buffer learns of at the next load, and a copy named as its source, which the
// configuration cannot tell from that source.
void CheckKnowsWhatIsStored(const Edits& run, const Others& others, const Idents& before) {
  const Idents after = Idents::Read();
  CStringList sets, points;
  for (const ModelSet& set : run.m_sets) {
    sets.push_back(set.name);
    if (set.early || EqualsNoCase(set.name, others.deletedSet) ||
        (set.isNew && EqualsNoCase(set.source, set.name))) {
      continue;
    }
    const bool isStored = !set.isNew || IsMadeBySave(before.sets, after.sets, set.name);
    EXPECT_EQ(run.buffer.IsUnsavedCopy(set.name), !isStored) << "set " << set.name.c_str();
  }
  for (const ModelPoint& point : run.m_points) {
    points.push_back(point.name);
    if (!point.isNew && EqualsNoCase(point.name, others.deletedPoint)) continue;
    const bool isStored = !point.isNew || IsMadeBySave(before.points, after.points, point.name);
    EXPECT_EQ(run.buffer.IsUnsavedLogName(point.name), !isStored)
        << "access point " << point.name.c_str();
  }
  EXPECT_EQ(Sorted(run.buffer.LogDevices()), Sorted(sets));
  EXPECT_EQ(Sorted(run.buffer.LogNames()), Sorted(points));
}

using Dumps = std::map<CString, CStringList, LessNoCase>;

// Every object of the configuration, by its key
Dumps DumpObjects() {
  Dumps dumps;
  for (const CString& name : reg::SubKeysOf(kKeyLogDevices))
    dumps[Set(name)] = reg::Dump(Set(name));
  for (const CString& name : reg::SubKeysOf(kKeyLogNames))
    dumps[Point(name)] = reg::Dump(Point(name));
  return dumps;
}

// Cancel leaves what is stored as it is. It may take away only early copies that no access point
// uses, and the save's own temporary sets.
void CheckCancelKeeps(const Edits& run, const Dumps& stored) {
  const Dumps now = DumpObjects();
  for (const auto& [key, dump] : now) {
    EXPECT_TRUE(stored.contains(key) && stored.at(key) == dump) << "cancel changed " << key.c_str();
  }
  for (const auto& [key, dump] : stored) {
    if (now.contains(key)) continue;
    const CString name = LastPathPart(key);
    // The save's temporary copy of a source that it deleted, kept for its next try
    if (IsTempLogDevice(name)) continue;
    const ModelSet* set = const_cast<Edits&>(run).FindSet(name);
    const bool isEarly = (set && set->early) || run.m_earlyGone.contains(name);
    const bool isUsed = std::ranges::any_of(reg::SubKeysOf(kKeyLogNames), [&](const CString& p) {
      return EqualsNoCase(Assignment(p), name);
    });
    EXPECT_TRUE(isEarly && !isUsed) << "cancel deleted " << key.c_str();
  }
}

// The watch of a save's writes: it counts them, checks before each that no access point leads to
// a missing set, and makes the trouble at the one that is due.
class Writes {
 public:
  // With no trouble due, it only counts and checks.
  Writes(const Trouble* trouble = nullptr, int due = 0)
      : m_trouble(trouble), m_due(due), m_watch([this](const SentRequest& r) { See(r); }) {}

  int Count() const { return m_count; }
  // Where the trouble happened, for the log
  const CString& Place() const { return m_place; }
  // Ends the trouble: a denied key is readable again, and no more trouble comes.
  void Lift() {
    m_denied.reset();
    m_trouble = nullptr;
  }
  // The key that the trouble locked, and its content then, before and after the lock
  const CString& LockedKey() const { return m_lockedKey; }
  const CStringList& BeforeLock() const { return m_beforeLock; }
  const CStringList& AtLock() const { return m_atLock; }

 private:
  void See(const SentRequest& request) {
    const Family written = Touched(request.code, true);
    const bool testsLock =
        request.second == kValueLockedByThread &&
        (request.code == ReqLogDeviceGetNdiValue || request.code == ReqLogNameGetValue);
    if (m_trouble && m_trouble->kind == Trouble::kLocked && m_count >= m_due - 1 &&
        m_lockedKey.IsEmpty() && testsLock) {
      Lock(request, Touched(request.code, false));
    }
    if (written == Family::kNothing) return;
    if (!m_denied) CheckNoneLeadsNowhere(Format("before write %d", m_count + 1));
    ++m_count;
    if (m_trouble && m_trouble->kind == Trouble::kDenied && m_count == m_due) {
      const CString key = KeyOf(written, ObjectOf(request));
      m_place = Format("denied %s at write %d, request 0x%02X", key.c_str(), m_count, request.code);
      if (!key.IsEmpty()) m_denied.emplace(key);
    }
  }

  // Another program locks the object whose lock the save, or a call of the configuration, is about
  // to test: after the save has read the configuration and written part of it. A lock taken after
  // the last test of an object cannot hold it, unless the writes themselves test again.
  void Lock(const SentRequest& request, Family names) {
    if (names == Family::kNothing) return;
    const CString object = ObjectOf(request);
    const CString key = KeyOf(names == Family::kNdi ? Family::kSet : names, object);
    // Not the save's temporary sets
    const bool isOurs =
        std::ranges::any_of(kSetNames, [&](const char* name) { return object == name; }) ||
        std::ranges::any_of(kOtherSetNames, [&](const char* name) { return object == name; }) ||
        std::ranges::any_of(kPointNames, [&](const char* name) { return object == name; }) ||
        object == kOtherPoint;
    if (key.IsEmpty() || !isOurs || !reg::Exists(key)) return;
    m_lockedKey = key;
    m_beforeLock = reg::Dump(key);
    reg::Put(names == Family::kPoint ? key : reg::Path(key, kSubKeyNdi), kForeignLock);
    m_atLock = reg::Dump(key);
    m_place = Format("locked %s before request 0x%02X after write %d", key.c_str(), request.code,
                     m_count);
  }

  const Trouble* m_trouble;
  int m_due;
  int m_count = 0;
  CString m_place;
  std::optional<Denied> m_denied;
  CString m_lockedKey;
  CStringList m_beforeLock, m_atLock;
  RequestWatch m_watch;
};

// What two saves may store in different forms, the same to the configuration: a name that the user
// typed in other case may be stored so, and an access point that has no set may have no value for
// it. A temporary set that a save could not delete is none of the user's.
CStringList Comparable(CStringList lines) {
  std::erase_if(lines, [](const CString& line) {
    return line.Find(CString("\\") + kValueLogDevice + " (1) = \"\\0\"") >= 0 || IsTemporary(line);
  });
  return InLowerCase(lines);
}

// The configuration stores the same as after another save; a failure names the lines that differ.
void ExpectStored(
    const CStringList& stored, const char* after,
    CStringList (*seen)(CStringList) = [](CStringList lines) { return lines; }) {
  const CStringList now = seen(Stored());
  const CStringList expected = seen(stored);
  const auto missing = [](const CStringList& lines, const CStringList& others) {
    CString text;
    for (const CString& line : lines) {
      if (std::ranges::count(others, line) == 0) text += "\n  " + line;
    }
    return text;
  };
  EXPECT_EQ(now, expected) << "after " << after << ", only now:" << missing(now, expected).c_str()
                           << "\nonly then:" << missing(expected, now).c_str();
}

// Whether the last save told of the object: as kept, or as one that keeps a set, not made, or not
// given its set
bool IsTold(const CRegBuffer& saved, const CString& name) {
  const auto isName = [&](const CString& each) { return EqualsNoCase(each, name); };
  return std::ranges::any_of(saved.KeptObjects(),
                             [&](const KeptObject& kept) {
                               return isName(kept.name) || isName(kept.notMade) ||
                                      std::ranges::any_of(kept.users, isName);
                             }) ||
         std::ranges::any_of(saved.UnmetAssignments(), [&](const UnmetAssignment& unmet) {
           return EqualsNoCase(unmet.logName, name);
         });
}

TEST_F(Saving, KeepsItsRulesForAnyStepsAndLocks) {
  const char* fixed = std::getenv("Q9_SAVE_SEED");
  const unsigned seed =
      fixed ? std::stoul(fixed)
            : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random random(seed);
  const char* count = std::getenv("Q9_SAVE_RUNS");
  const int runs = count ? std::stoi(count) : 200;
  for (int round = 1; round <= runs && !HasFailure(); ++round) {
    std::ostringstream log;
    log << "seed " << seed << ", run " << round << ":";
    const std::vector<Step> steps = RandomSteps(random);
    const Others wanted = RandomOthers(random);
    const Trouble trouble = RandomTrouble(random);

    // The steps, the other programs, and the save
    PutRandomConfiguration();
    Edits run(log);
    ASSERT_EQ(run.buffer.WQSP_RegistryRead(), 0);
    Take(run, steps);
    ASSERT_FALSE(HasFatalFailure());
    log << " |";
    const Others others = PutOthers(wanted, log);
    SCOPED_TRACE(log.str());
    std::map<CString, CStringList, LessNoCase> lockedSets;
    for (const CString& logDevice : others.locks.sets) {
      lockedSets[logDevice] = reg::Dump(Set(logDevice));
    }
    std::map<CString, CString, LessNoCase> storedBefore;
    for (const CString& logName : reg::SubKeysOf(kKeyLogNames)) {
      storedBefore[logName] = reg::Get(Point(logName), kValueLogDevice).value_or("");
    }
    int writes = 0;
    {
      const Writes watch;
      ASSERT_EQ(run.buffer.RegistryWrite(failed), 0) << failed.c_str();
      writes = watch.Count();
    }
    CheckNoneLeadsNowhere("saved");
    CheckRules(run, others, lockedSets, storedBefore);
    CheckTold(run, others, storedBefore);
    const CStringList saved = Stored();
    const CStringList notes = Notes(run.buffer);
    const Dumps savedObjects = DumpObjects();

    // The page shows what is stored, and the next OK has nothing left to do. What other programs
    // changed where the save did not come shows at the next load.
    EXPECT_EQ(Sorted(WithoutOthers(run.buffer.LogNames(), others)),
              Sorted(WithoutOthers(reg::SubKeysOf(kKeyLogNames), others)));
    EXPECT_EQ(Sorted(WithoutOthers(run.buffer.LogDevices(), others)),
              Sorted(WithoutOthers(reg::SubKeysOf(kKeyLogDevices), others)));
    for (const CString& logName : WithoutOthers(run.buffer.LogNames(), others)) {
      const CString stored = reg::Get(Point(logName), kValueLogDevice).value_or("");
      if (others.moved.contains(logName) && EqualsNoCase(stored, others.moved.at(logName))) {
        continue;
      }
      EXPECT_EQ(run.buffer.Text(LogNameKey(logName), kValueLogDevice), stored);
    }
    EXPECT_EQ(run.buffer.RegistryWrite(failed), 0) << failed.c_str();
    EXPECT_THAT(Notes(run.buffer), testing::IsEmpty());
    EXPECT_EQ(Stored(), saved);

    const Deletion deletion = PickDeletion(run, trouble.pick);
    const bool deletesMore = trouble.kind == Trouble::kDenied &&
                             trouble.then == Trouble::kDeleteAndAgain && !deletion.name.IsEmpty();

    // The same final state, reached in a fixed order
    {
      std::ostringstream replayLog;
      PutRandomConfiguration();
      Edits again(replayLog);
      ASSERT_EQ(again.buffer.WQSP_RegistryRead(), 0);
      Replay(run, again);
      PutOthers(others, replayLog);
      SCOPED_TRACE("replayed as:" + replayLog.str());
      // A name that the user typed in other case may be stored so: the steps could not always
      // repeat that, and the configuration does not tell the difference.
      ASSERT_EQ(again.buffer.RegistryWrite(failed), 0) << failed.c_str();
      EXPECT_EQ(InLowerCase(Stored()), InLowerCase(saved));
      EXPECT_EQ(InLowerCase(Notes(again.buffer)), InLowerCase(notes));
    }
    if (writes == 0) continue;

    // The same steps once more, and trouble part-way
    std::ostringstream stepsAgain;
    PutRandomConfiguration();
    Edits stopped(stepsAgain);
    ASSERT_EQ(stopped.buffer.WQSP_RegistryRead(), 0);
    Take(stopped, steps);
    PutOthers(others, stepsAgain);
    const Idents before = Idents::Read();
    Writes watch(&trouble, trouble.Write(writes));
    const LONG result = stopped.buffer.RegistryWrite(failed);
    watch.Lift();
    SCOPED_TRACE(Format("%s, of %d writes, and the save gave %ld for '%s'; then %s",
                        watch.Place().IsEmpty() ? "no trouble" : watch.Place().c_str(), writes,
                        result, failed.c_str(),
                        trouble.kind == Trouble::kLocked   ? "OK"
                        : trouble.then == Trouble::kCancel ? "Cancel"
                        : deletesMore ? Format("delete %s, OK", deletion.name.c_str()).c_str()
                                      : "OK"));
    CheckNoneLeadsNowhere("stopped");

    if (trouble.kind == Trouble::kLocked) {
      // A lock is no failure. What it holds stays as it was then, and the user is told of what
      // the save would have changed.
      EXPECT_EQ(result, 0) << failed.c_str();
      if (const CString& key = watch.LockedKey(); !key.IsEmpty()) {
        EXPECT_EQ(reg::Dump(key), watch.AtLock()) << "changed although locked: " << key.c_str();
        const auto unbroken = savedObjects.find(key);
        const CStringList wouldBe =
            unbroken == savedObjects.end() ? CStringList() : unbroken->second;
        // The page showed an access point that the deletion of its set cleared on none, and does
        // not say why it keeps what it has.
        const ModelPoint* point = EqualsNoCase(key, Point(LastPathPart(key)))
                                      ? stopped.FindPoint(LastPathPart(key))
                                      : nullptr;
        if (wouldBe != watch.BeforeLock() && !(point && point->cleared)) {
          EXPECT_TRUE(IsTold(stopped.buffer, LastPathPart(key))) << "not told: " << key.c_str();
        }
      }
      const CStringList stored = Stored();
      EXPECT_EQ(stopped.buffer.RegistryWrite(failed), 0) << failed.c_str();
      EXPECT_EQ(Stored(), stored);
      continue;
    }
    // A name that the server cannot read may stop the load after the save, which leaves the
    // buffer empty and writing nothing.
    if (!stopped.buffer.IsLoaded()) continue;
    if (result != ERROR_SUCCESS) CheckKnowsWhatIsStored(stopped, others, before);
    if (trouble.then == Trouble::kCancel) {
      const Dumps stored = DumpObjects();
      stopped.buffer.RemoveAll();
      CheckNoneLeadsNowhere("cancelled");
      CheckCancelKeeps(stopped, stored);
      continue;
    }
    if (deletesMore) {
      // What the user deletes then goes, or the user is told why it stays; and the page shows what
      // is stored. What the stopped save left decides as much as the steps before, so nothing
      // here is compared with the unbroken save.
      deletion.From(stopped.buffer);
      EXPECT_EQ(stopped.buffer.RegistryWrite(failed), 0) << failed.c_str();
      CheckNoneLeadsNowhere("deleted after the stop");
      const CString key = deletion.isSet ? Set(deletion.name) : Point(deletion.name);
      // Another program's object of the name is none of the user's.
      if (reg::Exists(key) && !WithoutOthers({deletion.name}, others).empty()) {
        EXPECT_TRUE(IsTold(stopped.buffer, deletion.name)) << "deleted, but stays: " << key.c_str();
      }
      EXPECT_EQ(Sorted(WithoutOthers(stopped.buffer.LogNames(), others)),
                Sorted(WithoutOthers(reg::SubKeysOf(kKeyLogNames), others)));
      EXPECT_EQ(Sorted(WithoutOthers(stopped.buffer.LogDevices(), others)),
                Sorted(WithoutOthers(reg::SubKeysOf(kKeyLogDevices), others)));
      continue;
    }
    EXPECT_EQ(stopped.buffer.RegistryWrite(failed), 0) << failed.c_str();
    CheckNoneLeadsNowhere("saved again");
    ExpectStored(saved, "the unbroken save", Comparable);
  }
  std::printf("%d runs from seed %u\n", runs, seed);
}

}  // namespace
