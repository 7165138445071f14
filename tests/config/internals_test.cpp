// What the configuration layer offers only to the layers above it.
#include "config/locks.h"
#include "config/open_connections.h"
#include "config/temp_sets.h"
#include "config/values.h"
#include "configuration.h"
#include "pipe/requests.h"
#include "q9ixatdx/q9ixatdx.h"
#include "support/open_connections.h"
#include "support/request_watch.h"
#include "support/restricted_user.h"

using testing::ElementsAre;

namespace {

using Internals = SmallConfiguration;

TEST_F(Internals, AnOwnedTemporarySetEndsWithItsOwner) {
  reg::Put(reg::Path(kKeyDefaultLogDevices, "Default"), {{"address", "7"}});
  reg::Put(SetKey(kReplicationLogDevice));
  reg::Put(SetKey(kTipLogDevice));
  {
    TempLogDevice copy, fresh;
    const TempLogDevice replication(kReplicationLogDevice), tip(kTipLogDevice), real("Card");
    EXPECT_EQ(copy.CopyFrom("Spare"), 0);
    EXPECT_EQ(copy.CopyFrom("Card"), 0);
    EXPECT_EQ(reg::Get(SetKey(copy.Name()), "address"), "2");
    EXPECT_EQ(fresh.CopyFromDefinition("Default"), 0);
    EXPECT_EQ(fresh.CommitTo("New"), 0);
  }
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices), ElementsAre("Card", "New", "Spare"));
}

TEST_F(Internals, AnOwnerDeletesNoSetThatIsNoLongerOrNeverWasItsOwn) {
  reg::Put(SetKey("WQSP_TEMP_LOG_DEVICE____254"));
  CString reused;
  {
    TempLogDevice failed, committed;
    EXPECT_EQ(failed.CopyFromDefinition("Unknown"), WQSP_ERR_NO_FREE_TEMP_NAME);
    EXPECT_EQ(committed.CopyFrom("Card"), 0);
    reused = committed.Name();
    EXPECT_EQ(committed.CommitTo("Card"), 0);
    reg::Put(SetKey(reused));
  }
  EXPECT_TRUE(reg::Exists(SetKey("WQSP_TEMP_LOG_DEVICE____254")));
  EXPECT_TRUE(reg::Exists(SetKey(reused)));
}

// A copy and an access point are made with marks of their own. One that cannot have them is taken
// back: a failure leaves no object behind that the caller does not know of.
TEST_F(Internals, ACreationWhoseMarkCannotBeWrittenLeavesNothing) {
  const struct {
    const char* what;
    BYTE markRequest;
    CString object, markedKey;
    std::function<LONG()> create;
  } cases[] = {
      {"copy", ReqLogDeviceSetNdiValue, SetKey("Copy"), NdiKey("Copy"),
       [] { return LogDeviceCopy("Card", "Copy"); }},
      {"access point", ReqLogNameSetValue, PointKey("New"), PointKey("New"),
       [] { return LogNameCreate("New"); }},
  };
  for (const auto& [what, markRequest, object, markedKey, create] : cases) {
    SCOPED_TRACE(what);
    std::optional<ProtectedKey> unwritable;
    const RequestWatch watch([&](const SentRequest& request) {
      if (request.code == markRequest && !unwritable)
        unwritable.emplace(markedKey, Writers::kNobody);
    });
    EXPECT_EQ(create(), ERROR_ACCESS_DENIED);
    unwritable.reset();
    EXPECT_FALSE(reg::Exists(object));
  }
}

TEST_F(Internals, OpenConnectionsAreCountedForEachKindOfObject) {
  SetOpenConnections(Through::kLogName, "Same", 2);
  SetOpenConnections(Through::kLogDevice, "Same", 3);
  EXPECT_EQ(OpenConnectionsOfLogName("Same"), 2);
  EXPECT_EQ(OpenConnectionsOfLogDevice("Same"), 3);
  EXPECT_EQ(OpenConnectionsOfLogDevice("Card"), 0);
}

TEST_F(Internals, LockStatesTellWhoseTheLockIs) {
  EXPECT_EQ(WQSP_LogDevice_bIsLocked("Card"), WQSP_NOT_LOCKED);
  EXPECT_EQ(WQSP_LogNameLockState("Missing"), WQSP_NOT_LOCKED);
  ASSERT_EQ(LogNameLock("Line"), 0);
  EXPECT_EQ(WQSP_LogDevice_bIsLocked("Card"), WQSP_ERR_LOG_DEVICE_LOCKED_BY_YOURSELF);
  EXPECT_EQ(WQSP_LogNameLockState("Line"), WQSP_ERR_LOG_NAME_LOCKED_BY_YOURSELF);
  OnAnotherThread([] {
    EXPECT_EQ(WQSP_LogDevice_bIsLocked("Card"), WQSP_ERR_LOG_DEVICE_LOCKED);
    EXPECT_EQ(WQSP_LogNameLockState("Line"), WQSP_ERR_LOG_NAME_LOCKED);
  });
  EXPECT_EQ(LogNameUnlock("Line", 0), 0);
  EXPECT_EQ(LogDeviceUnlock("Card", 0), 0);
  EXPECT_EQ(WQSP_LogNameLockState("Line"), WQSP_NOT_LOCKED);
}

TEST_F(Internals, ValuesAreReadFromSubKeysAndInALanguage) {
  reg::Put(SetKey(R"(Card\SubDevices\One)"), {{"address", "8"}});
  GuardedBuffer value;
  EXPECT_EQ(
      WQSP_LogDeviceGetValue("Card", R"(SubDevices\One)", "address", value.data(), &value.size), 0);
  EXPECT_EQ(value.Text(), "8");

  reg::Put(PointKey("Line"), {{"DescText", "Plain"}, {"DescTextA", "Linie"}});
  EXPECT_EQ(Read(LogNameGetValueLang, "Line", "DescText", "De"), "Linie");
}

}  // namespace
