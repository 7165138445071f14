// The save against the real server where it stops part-way, cannot read what it needs, or meets a
// lock taken while it runs: what it and the next save leave; and the requests of an ordinary save.
#include <algorithm>
#include <functional>

#include "config/temp_sets.h"
#include "q9ixatdx/q9ixatdx.h"
#include "saving.h"
#include "support/request_watch.h"
#include "support/restricted_user.h"

namespace {

using namespace plant;

using Stopping = SaveTest;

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
    int sent = 0;
    {
      const RequestWatch count([&](const SentRequest&) { ++sent; });
      ASSERT_EQ(Save(), 0) << failed.c_str();
    }
    EXPECT_EQ(sent, requests);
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
    // The user is told that not all was saved, and Card2 stays under it.
    EXPECT_NE(result, ERROR_SUCCESS);
    EXPECT_EQ(failed, logName);
    EXPECT_EQ(Assignment(logName), "Card2");
    ExpectEveryAccessPointOnASetOrNone();
  }
}

// Another program locks a set just before each request of the save in turn. A lock that comes
// before the save's last test of the set holds it, and is told; one after it comes too late. The
// save ends with 0 either way, and the rest is saved.
TEST_F(Stopping, ALockTakenAtAnyRequestOfTheSaveHoldsItsSetOrComesTooLate) {
  const struct {
    const char* road;
    const char* locked;
    std::function<void(CRegBuffer&)> steps;
    std::function<void(const CRegBuffer&)> check;
  } cases[] = {
      {"Card's values edited, one of them deleted, which tests the lock again", "Card",
       [](CRegBuffer& edited) {
         reg::Put(Set("Card"), {{"former", "x"}});
         edited.RegDeleteValue(LogDeviceKey("Card"), "former");
         edited.LogDeviceSetValue("Card", "address", "9");
         edited.LogDeviceSetValue("Card2", "address", "8");
       },
       [](const CRegBuffer& saved) {
         const bool kept = reg::Get(Set("Card"), "address") == "1";
         EXPECT_EQ(saved.KeptChangesOf("Card"), kept);
         if (kept) {
           EXPECT_EQ(reg::Get(Set("Card"), "former"), "x");
         }
         EXPECT_EQ(reg::Get(Set("Card2"), "address"), "8");
       }},
      {"Card2 deleted, with OTHER on it that the buffer never loaded", "Card2",
       [](CRegBuffer& edited) {
         reg::Put(Point("OTHER"), {{"LogDevice", "Card2"}});
         edited.LogDeviceDelete("Card2");
         edited.LogNameMapLogDevice("Q9ONLINE", "Modem");
       },
       [](const CRegBuffer& saved) {
         const bool kept = reg::Exists(Set("Card2"));
         EXPECT_EQ(saved.KeptObjects().size(), kept ? 1u : 0u);
         for (const char* logName : {"MONITOR", "OTHER"}) {
           EXPECT_EQ(Assignment(logName), kept ? "Card2" : "") << logName;
         }
         EXPECT_EQ(Assignment("Q9ONLINE"), "Modem");
       }},
  };
  for (const auto& [road, locked, steps, check] : cases) {
    SCOPED_TRACE(road);
    for (int lockAt = 1, requests = 0; requests == 0 || lockAt <= requests; ++lockAt) {
      SCOPED_TRACE(Format("locked before request %d", lockAt));
      Fresh();
      steps(buffer);
      int sent = 0;
      {
        // A set that is gone has nothing to lock.
        const RequestWatch lock([&](const SentRequest&) {
          if (++sent == lockAt && reg::Exists(Set(locked))) reg::Put(Ndi(locked), kForeignLock);
        });
        ASSERT_EQ(Save(), 0) << failed.c_str();
      }
      if (requests == 0) requests = sent;
      ExpectEveryAccessPointOnASetOrNone();
      check(buffer);
    }
  }
}

}  // namespace
