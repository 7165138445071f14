// The save against the real server where it stops part-way, cannot read what it needs, or meets a
// lock taken while it runs: what it and the next save leave; and the requests of an ordinary save.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "config/temp_sets.h"
#include "framework/module.h"
#include "panel/q9RegBuf.h"
#include "plant.h"
#include "q9ixatdx/q9ixatdx.h"
#include "support/import_hook.h"
#include "support/restricted_user.h"

namespace {

using namespace plant;

class Stopping : public plant::Test {
 protected:
  void Fresh() {
    reg::Erase(kKeyLogNames);
    reg::Erase(kKeyLogDevices);
    PutConfiguration();
    ASSERT_EQ(buffer.WQSP_RegistryRead(), 0);
  }
  LONG Save() { return buffer.RegistryWrite(failed); }

  CRegBuffer buffer;
  CString failed;
};

void ExpectEveryAccessPointOnASetOrNone() {
  for (const CString& logName : reg::SubKeysOf(kKeyLogNames)) {
    const CString logDevice = reg::Get(Point(logName), kValueLogDevice).value_or("");
    EXPECT_TRUE(logDevice.IsEmpty() || reg::Exists(Set(logDevice)))
        << logName.c_str() << " on the missing " << logDevice.c_str();
  }
}

// A name that the configuration held at the load may still be that object's while the buffer's
// object of that name is a new one: only a new name tells both ways.
void ExpectTheBufferToKnowWhatIsStored(const CRegBuffer& buffer) {
  const auto wasLoaded = [](const CString& name) {
    return IsOneOf(name, {"Card", "Card2", "Modem", "Q9ONLINE", "MONITOR"});
  };
  for (const CString& logDevice : buffer.LogDevices()) {
    if (buffer.IsUnsavedCopy(logDevice) && wasLoaded(logDevice)) continue;
    EXPECT_EQ(buffer.IsUnsavedCopy(logDevice), !reg::Exists(Set(logDevice))) << logDevice.c_str();
  }
  for (const CString& logName : buffer.LogNames()) {
    if (buffer.IsUnsavedLogName(logName) && wasLoaded(logName)) continue;
    EXPECT_EQ(buffer.IsUnsavedLogName(logName), !reg::Exists(Point(logName))) << logName.c_str();
  }
}

// What the user is told, by object and reason
CStringList Notes(const CRegBuffer& saved) {
  CStringList notes;
  for (const KeptObject& kept : saved.KeptObjects()) {
    notes.push_back(Format("kept %s %ld %s", kept.name.c_str(), kept.reason, kept.notMade.c_str()));
  }
  for (const UnmetAssignment& unmet : saved.UnmetAssignments()) {
    notes.push_back(Format("unmet %s %s>%s %ld", unmet.logName.c_str(), unmet.given.c_str(),
                           unmet.now.c_str(), unmet.reason));
  }
  std::ranges::sort(notes, LessNoCase());
  return notes;
}

void ExpectToldOnNone(const CRegBuffer& saved) {
  for (const UnmetAssignment& unmet : saved.UnmetAssignments()) {
    EXPECT_EQ(unmet.now, "") << unmet.logName.c_str() << " told to be on " << unmet.now.c_str();
  }
}

// An access point that a stopped save has stored on none, as the user gave it, is on none: the
// next save must neither change it while another program locks it, nor fall back to the set that
// it had before the stopped save.
TEST_F(Stopping, AnAssignmentToNoneThatAStoppedSaveStoredStaysTheStoredOne) {
  const struct {
    const char* road;
    std::function<void()> other;  // what another program does after the stop
    std::function<void(CRegBuffer&)> then;
    std::function<void(const CRegBuffer&)> check;
  } cases[] = {
      {"MONITOR locked, then given Modem", [] { reg::Put(Point("MONITOR"), kForeignLock); },
       [](CRegBuffer& edited) { edited.LogNameMapLogDevice("MONITOR", "Modem"); },
       [](const CRegBuffer& saved) {
         EXPECT_EQ(Assignment("MONITOR"), "") << "the locked MONITOR was changed";
         ExpectToldOnNone(saved);
       }},
      {"MONITOR given Modem, which another program deletes", [] { reg::Erase(Set("Modem")); },
       [](CRegBuffer& edited) { edited.LogNameMapLogDevice("MONITOR", "Modem"); },
       [](const CRegBuffer& saved) {
         EXPECT_EQ(Assignment("MONITOR"), "");
         ExpectToldOnNone(saved);
       }},
      {"MONITOR locked, then Card2 deleted", [] { reg::Put(Point("MONITOR"), kForeignLock); },
       [](CRegBuffer& edited) { edited.LogDeviceDelete("Card2"); },
       [](const CRegBuffer& saved) {
         EXPECT_FALSE(reg::Exists(Set("Card2"))) << "no access point has Card2";
         for (const KeptObject& kept : saved.KeptObjects()) {
           ADD_FAILURE() << "told that " << kept.name.c_str() << " stays, used by "
                         << (kept.users.empty() ? "" : kept.users.front().c_str());
         }
         EXPECT_EQ(Assignment("MONITOR"), "");
       }},
  };
  for (const auto& [road, other, then, check] : cases) {
    SCOPED_TRACE(road);
    Fresh();
    buffer.LogNameMapLogDevice("MONITOR", "");
    buffer.LogNameSetValue("Q9ONLINE", "DescText", "Edited");
    {
      const ProtectedKey point(Point("Q9ONLINE"), Writers::kNobody);
      EXPECT_EQ(Save(), ERROR_ACCESS_DENIED);
    }
    ASSERT_EQ(failed, "Q9ONLINE");
    ASSERT_EQ(Assignment("MONITOR"), "");
    ASSERT_EQ(buffer.Text(LogNameKey("MONITOR"), kValueLogDevice), "");

    other();
    then(buffer);
    ASSERT_EQ(Save(), 0) << failed.c_str();
    check(buffer);
    EXPECT_EQ(reg::Get(Point("Q9ONLINE"), "DescText"), "Edited");
  }
}

// Each road is saved once unbroken, and once with one key that cannot be written, after which the
// key is freed and the save repeated, or Cancel follows. The stop leaves every access point on a
// set or none and the buffer knowing which objects are stored; Cancel keeps that; and the repeated
// save stores what the unbroken one stores.
TEST_F(Stopping, AStoppedSaveRepeatedStoresWhatAnUnbrokenOneStores) {
  const auto nothing = [] {};
  const struct {
    const char* road;
    std::function<void(CRegBuffer&)> steps;
    std::function<void()> other;  // another program's changes after the load
  } roads[] = {
      {"Card2 deleted, copied anew from Card, Card deleted",
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card2");
         edited.LogDeviceCopy("Card", "Card2");
         edited.LogDeviceDelete("Card");
       },
       nothing},
      {"Card2 deleted, MONITOR given Modem, Card edited",
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card2");
         edited.LogNameMapLogDevice("MONITOR", "Modem");
         edited.LogDeviceSetValue("Card", "address", "9");
       },
       nothing},
      {"Card copied as X, Q9ONLINE given X, Card deleted",
       [](CRegBuffer& edited) {
         edited.LogDeviceCopy("Card", "X");
         edited.LogNameMapLogDevice("Q9ONLINE", "X");
         edited.LogDeviceDelete("Card");
       },
       nothing},
      {"Card deleted, Card2 copied as Card, Q9ONLINE given the new Card",
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card");
         edited.LogDeviceCopy("Card2", "Card");
         edited.LogNameMapLogDevice("Q9ONLINE", "Card");
       },
       nothing},
      {"MONITOR to none, Q9ONLINE to Card2, Modem deleted",
       [](CRegBuffer& edited) {
         edited.LogNameMapLogDevice("MONITOR", "");
         edited.LogNameMapLogDevice("Q9ONLINE", "Card2");
         edited.LogDeviceDelete("Modem");
       },
       nothing},
      {"Card2 deleted, while another program adds OTHER on Card2 and moves Q9ONLINE to it",
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card2");
         edited.LogDeviceSetValue("Card", "address", "9");
       },
       [] {
         reg::Put(Point("OTHER"), {{"LogDevice", "Card2"}});
         reg::Put(Point("Q9ONLINE"), {{"LogDevice", "Card2"}});
       }},
      {"Card2 and Card deleted, Card2 locked by another program",
       [](CRegBuffer& edited) {
         edited.LogDeviceDelete("Card2");
         edited.LogDeviceDelete("Card");
         edited.LogNameMapLogDevice("MONITOR", "Modem");
       },
       [] { reg::Put(Ndi("Card2"), kForeignLock); }},
      {"MONITOR deleted and made anew on Modem, Card2 deleted, NEW made on Card",
       [](CRegBuffer& edited) {
         edited.LogNameDelete("MONITOR");
         edited.LogNameCreate("MONITOR");
         edited.LogNameMapLogDevice("MONITOR", "Modem");
         edited.LogDeviceDelete("Card2");
         edited.LogNameCreate("NEW");
         edited.LogNameMapLogDevice("NEW", "Card");
       },
       nothing},
  };
  const CString keys[] = {Point("MONITOR"), Point("Q9ONLINE"), Point("OTHER"), Set("Card"),
                          Set("Card2"),     Set("Modem"),      Ndi("Card"),    Ndi("Card2"),
                          kKeyLogDevices,   kKeyLogNames};
  const auto start = [&](const auto& road) {
    Fresh();
    road.steps(buffer);
    road.other();
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    start(road);
    ASSERT_EQ(Save(), 0) << failed.c_str();
    const CStringList unbroken = Stored();
    const CStringList unbrokenNotes = Notes(buffer);
    for (const CString& key : keys) {
      for (const bool cancel : {false, true}) {
        SCOPED_TRACE(CString("unwritable: ") + key + (cancel ? ", Cancel" : ", OK again"));
        start(road);
        if (!reg::Exists(key)) continue;
        LONG stopped = 0;
        {
          const ProtectedKey protectedKey(key, Writers::kNobody);
          stopped = Save();
        }
        if (stopped == ERROR_SUCCESS) continue;
        ExpectEveryAccessPointOnASetOrNone();
        ExpectTheBufferToKnowWhatIsStored(buffer);
        if (cancel) {
          // Cancel takes away only what the save keeps for its next try: a temporary copy of a
          // source that it has deleted.
          const auto ownSets = [] {
            CStringList lines = Stored();
            std::erase_if(lines, [](const CString& line) { return IsTempLogDevice(line); });
            return lines;
          };
          const CStringList stored = ownSets();
          buffer.RemoveAll();
          EXPECT_EQ(Stored(), stored);
          continue;
        }
        ASSERT_EQ(Save(), 0) << failed.c_str();
        EXPECT_EQ(Stored(), unbroken);
        EXPECT_EQ(Notes(buffer), unbrokenNotes);
      }
    }
  }
}

// ---- Requests of an ordinary save ----

int g_requests = 0;

BOOL WINAPI CountRequest(HANDLE file, const void* bytes, DWORD length, DWORD* written,
                         OVERLAPPED* overlapped) {
  ++g_requests;
  static const auto writeFile =
      FindEntry<decltype(WriteFile)>(GetModuleHandleA("kernel32.dll"), "WriteFile");
  return writeFile(file, bytes, length, written, overlapped);
}

TEST_F(Stopping, AnOrdinarySaveSendsFewRequests) {
  const struct {
    const char* road;
    std::function<void(CRegBuffer&)> steps;
    int requests;
  } cases[] = {
      // Its set, its lock, the new set, the set and its network type: as before the save's mends
      {"one changed assignment",
       [](CRegBuffer& edited) { edited.LogNameMapLogDevice("MONITOR", "Modem"); }, 5},
      {"one edited value of a stored set",
       [](CRegBuffer& edited) { edited.LogDeviceSetValue("Card", "address", "9"); }, 2},
  };
  for (const auto& [road, steps, requests] : cases) {
    SCOPED_TRACE(road);
    Fresh();
    steps(buffer);
    g_requests = 0;
    {
      const ImportHook count("WriteFile", CountRequest);
      ASSERT_EQ(Save(), 0) << failed.c_str();
    }
    std::printf("%s: %d requests\n", road, g_requests);
    EXPECT_EQ(g_requests, requests);
  }
}

// The set of an access point that the save cannot read is not none: the save must not delete that
// set under it, whether the buffer loaded the access point or not.
TEST_F(Stopping, AnAccessPointWhoseSetCannotBeReadIsNotLeftOnADeletedSet) {
  const struct {
    const char* road;
    const char* logName;
  } cases[] = {
      {"MONITOR, loaded, unreadable at the save", "MONITOR"},
      {"OTHER, made by another program on Card2, unreadable", "OTHER"},
  };
  for (const auto& [road, logName] : cases) {
    SCOPED_TRACE(road);
    Fresh();
    buffer.LogDeviceDelete("Card2");
    reg::Put(Point("OTHER"), {{"LogDevice", "Card2"}});
    SetAccess(Point(logName), kUnreadable);
    const LONG result = Save();
    SetAccess(Point(logName), kEveryone);
    std::printf("%s: the save gave %ld, %s is on '%s', Card2 %s\n", road, result, logName,
                Assignment(logName).c_str(), reg::Exists(Set("Card2")) ? "stays" : "is gone");
    ExpectEveryAccessPointOnASetOrNone();
  }
}

int g_lockAt = 0;

BOOL WINAPI LockCard2AtARequest(HANDLE file, const void* bytes, DWORD length, DWORD* written,
                                OVERLAPPED* overlapped) {
  // A set that is gone has nothing to lock.
  if (++g_requests == g_lockAt && reg::Exists(Set("Card2"))) reg::Put(Ndi("Card2"), kForeignLock);
  static const auto writeFile =
      FindEntry<decltype(WriteFile)>(GetModuleHandleA("kernel32.dll"), "WriteFile");
  return writeFile(file, bytes, length, written, overlapped);
}

// Another program locks a set that the user deletes at any request of the save: the set stays
// with the access points that had it, or goes and leaves them none, and the rest is saved.
TEST_F(Stopping, ALockTakenWhileTheSaveRunsOnASetThatTheUserDeletes) {
  int requests = 0;
  for (g_lockAt = 1; requests == 0 || g_lockAt <= requests; ++g_lockAt) {
    SCOPED_TRACE(Format("locked before request %d", g_lockAt));
    Fresh();
    reg::Put(Point("OTHER"), {{"LogDevice", "Card2"}});
    buffer.LogDeviceDelete("Card2");
    buffer.LogNameMapLogDevice("Q9ONLINE", "Modem");
    g_requests = 0;
    {
      const ImportHook lock("WriteFile", LockCard2AtARequest);
      ASSERT_EQ(Save(), 0) << failed.c_str();
    }
    if (requests == 0) requests = g_requests;
    ExpectEveryAccessPointOnASetOrNone();
    EXPECT_EQ(Assignment("Q9ONLINE"), "Modem");
    const bool kept = reg::Exists(Set("Card2"));
    EXPECT_EQ(buffer.KeptObjects().size(), kept ? 1u : 0u);
    for (const char* logName : {"MONITOR", "OTHER"}) {
      EXPECT_EQ(Assignment(logName), kept ? "Card2" : "") << logName;
    }
  }
}

}  // namespace
