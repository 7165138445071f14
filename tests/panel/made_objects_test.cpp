// A copy or an access point that the save makes is the user's own in the configuration at every
// write: one that a stopped save leaves, and Cancel keeps, can be deleted like any other.
#include <optional>

#include "panel/q9ixaPge_rules.h"
#include "pipe/requests.h"
#include "saving.h"
#include "support/request_watch.h"
#include "support/restricted_user.h"

namespace {

using namespace plant;

using MadeObjects = SaveTest;

// The save stops at the values of Card2, which come before those of the copy X: X is made by then,
// and the buffer holds it as stored, so Cancel leaves it. Its source is a board's set, which may
// not be deleted, or one that another program locks; the copy takes after neither.
TEST_F(MadeObjects, ACopyThatAStoppedSaveMadeCanBeDeletedAfterCancel) {
  const struct {
    const char* source;
    reg::Values ndi;
  } sources[] = {
      {"Card, a board's set that may not be deleted", {{kValueEnableDelete, "false"}}},
      {"Card, locked by another program", kForeignLock},
  };
  for (const auto& [source, ndi] : sources) {
    SCOPED_TRACE(source);
    Fresh();
    reg::Put(Ndi("Card"), ndi);
    Load();
    ASSERT_EQ(buffer.LogDeviceCopy("Card", "X"), 0);
    buffer.LogDeviceSetValue("Card2", "address", "8");
    {
      const ProtectedKey set(Set("Card2"), Writers::kNobody);
      ASSERT_NE(Save(), ERROR_SUCCESS);
    }
    ASSERT_EQ(failed, "Card2");
    ExpectTheBufferToKnowWhatIsStored(buffer);
    buffer.RemoveAll();
    if (!reg::Exists(Set("X"))) continue;

    EXPECT_EQ(reg::Get(Ndi("X"), kValueEnableDelete).value_or("(none)"), CString(kTrue));
    EXPECT_EQ(reg::Get(Ndi("X"), kValueLockedByThread).value_or(""), CString());
    Load();
    CQ9IxaAcc rights(0);
    rights.Init();
    EXPECT_TRUE(ButtonsFor(buffer, "X", rights).remove) << "the page offers no deletion of X";
  }
}

// The save makes the new access point NEW and stops at the first write of its own values, the mark
// that it may be deleted. After Cancel, the user deletes NEW, and the next save must delete it.
TEST_F(MadeObjects, AnAccessPointThatAStoppedSaveMadeCanBeDeletedAfterCancel) {
  Fresh();
  ASSERT_EQ(buffer.LogNameCreate("NEW"), 0);
  buffer.LogNameMapLogDevice("NEW", "Card");
  {
    std::optional<ProtectedKey> unwritable;
    const RequestWatch watch([&](const SentRequest& request) {
      if (request.code == ReqLogNameSetValue && request.first == "NEW" && !unwritable) {
        unwritable.emplace(Point("NEW"), Writers::kNobody);
      }
    });
    ASSERT_NE(Save(), ERROR_SUCCESS);
  }
  EXPECT_EQ(failed, "NEW");
  ExpectEveryAccessPointOnASetOrNone();
  ExpectTheBufferToKnowWhatIsStored(buffer);
  buffer.RemoveAll();
  if (!reg::Exists(Point("NEW"))) return;

  Load();
  ASSERT_EQ(buffer.LogNameDelete("NEW"), 0);
  EXPECT_EQ(Save(), 0) << failed.c_str();
  for (const KeptObject& kept : buffer.KeptObjects()) {
    ADD_FAILURE() << "told that " << kept.name.c_str() << " stays: " << kept.reason;
  }
  EXPECT_FALSE(reg::Exists(Point("NEW"))) << "NEW can never be deleted";
}

// The user deletes Card2, which another program locks only after the save has tested it: MONITOR
// leaves it for the deletion, which is refused, and the save stops at the write that gives Card2
// back to MONITOR. Card2 stays, and so must MONITOR's claim on it, whether Cancel or OK follows. A
// lock that is there before the save keeps MONITOR where it is, and writes nothing of it.
TEST_F(MadeObjects, AnAccessPointKeepsALockedSetThatItCouldNotBeGivenBack) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "Cancel" : "OK again");
    Fresh();
    buffer.LogDeviceDelete("Card2");
    {
      int writes = 0;
      std::optional<ProtectedKey> unwritable;
      const RequestWatch watch([&](const SentRequest& request) {
        if (request.code != ReqLogNameSetValue || request.first != "MONITOR") return;
        if (++writes == 1) reg::Put(Ndi("Card2"), kForeignLock);
        if (writes == 2) unwritable.emplace(Point("MONITOR"), Writers::kNobody);
      });
      ASSERT_NE(Save(), ERROR_SUCCESS);
    }
    EXPECT_EQ(failed, "MONITOR");
    ASSERT_TRUE(reg::Exists(Set("Card2")));
    ExpectEveryAccessPointOnASetOrNone();
    if (cancel) {
      buffer.RemoveAll();
    } else {
      ASSERT_EQ(Save(), 0) << failed.c_str();
    }
    EXPECT_EQ(Assignment("MONITOR"), "Card2") << "MONITOR lost the set that stays";
  }

  Fresh();
  reg::Put(Ndi("Card2"), kForeignLock);
  buffer.LogDeviceDelete("Card2");
  int writes = 0;
  {
    const RequestWatch watch([&](const SentRequest& request) {
      writes += request.code == ReqLogNameSetValue && request.first == "MONITOR";
    });
    ASSERT_EQ(Save(), 0) << failed.c_str();
  }
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(Assignment("MONITOR"), "Card2");
}

}  // namespace
