// Several threads and programs at once: locks, notifications and the flush handshake.
#include <future>

#include "configuration.h"
#include "framework/module.h"
#include "support/child_process.h"
#include "support/import_hook.h"

namespace {

using Locks = SmallConfiguration;
using Notifications = SmallConfiguration;
using Threads = SmallConfiguration;

constexpr char kThreadMark[] = "LOCKED BY (THREAD_POINTER)";
constexpr char kApplicationMark[] = "LOCKED BY (APPLICATION)";
constexpr DWORD kPatience = 30'000;
constexpr char kFlushRequest[] = R"(Global\WQSP_FLUSH_LOGDEV)";
constexpr char kFlushOk[] = R"(Global\WQSP_FLUSH_RESP_OK)";
constexpr char kFlushError[] = R"(Global\WQSP_FLUSH_RESP_ERR)";

TEST_F(Locks, MarkTheAccessPointAndItsSetUntilUnlocked) {
  EXPECT_FALSE(WQSP_LogDevice_bAnyLocks() || WQSP_LogDeviceLink_bAnyLocks());
  EXPECT_EQ(LogNameLock("Line"), 0);
  for (const CString& key : {PointKey("Line"), NdiKey("Card")}) {
    EXPECT_EQ(reg::Get(key, kThreadMark), Format("%lu", GetCurrentThreadId()));
    EXPECT_EQ(reg::Get(key, kApplicationMark), ModulePath(nullptr));
  }
  EXPECT_TRUE(WQSP_LogDevice_bAnyLocks() && WQSP_LogDeviceLink_bAnyLocks());
  EXPECT_EQ(LogNameLock("Line"), WQSP_ERR_LOG_NAME_LOCKED_BY_YOURSELF);
  EXPECT_EQ(LogDeviceLock("Card"), WQSP_ERR_LOG_DEVICE_LOCKED_BY_YOURSELF);

  EXPECT_EQ(LogNameUnlock("Line", 0), 0);
  for (const CString& key : {PointKey("Line"), NdiKey("Card")}) {
    EXPECT_EQ(reg::Get(key, kThreadMark), "");
    EXPECT_EQ(reg::Get(key, kApplicationMark), "");
  }
  EXPECT_EQ(LogDeviceUnlock("Card", 0), 0);
  EXPECT_FALSE(WQSP_LogDevice_bAnyLocks() || WQSP_LogDeviceLink_bAnyLocks());
}

CHILD_TEST(MeetsTheLocks) {
  const CStringList before = reg::Dump(kKeyLogNames);
  EXPECT_EQ(LogNameLock("Line"), WQSP_ERR_LOG_NAME_LOCKED);
  EXPECT_EQ(LogNameUnlock("Line", 0), WQSP_ERR_LOG_NAME_LOCKED);
  EXPECT_EQ(LogNameSetLogDevice("Line", "Spare"), WQSP_ERR_LOG_NAME_LOCKED);
  EXPECT_EQ(LogNameDel("Line"), WQSP_ERR_LOG_NAME_LOCKED);
  EXPECT_EQ(reg::Dump(kKeyLogNames), before);

  EXPECT_EQ(LogDeviceLock("Card"), WQSP_ERR_LOG_DEVICE_LOCKED);
  EXPECT_EQ(LogDeviceUnlock("Card", 2), WQSP_ERR_LOG_DEVICE_LOCKED);
  EXPECT_EQ(LogDeviceDelValue("Card", "address"), WQSP_ERR_LOG_DEVICE_LOCKED);
  EXPECT_EQ(LogDeviceDel("Card"), WQSP_ERR_LOG_DEVICE_LOCKED);
  EXPECT_EQ(LogDeviceSetValue("Card", "address", "9"), 0);
}

TEST_F(Locks, StopAnotherProcessButNeitherPlainWritesNorTheOwner) {
  ASSERT_EQ(LogNameLock("Line"), 0);
  EXPECT_TRUE(ChildProcess("MeetsTheLocks").Passes());
  EXPECT_EQ(reg::Get(SetKey("Card"), "address"), "9");

  EXPECT_EQ(LogNameSetLogDevice("Line", "Spare"), 0);
  EXPECT_EQ(LogDeviceDel("Card"), 0);
  EXPECT_EQ(LogNameDel("Line"), 0);
}

CHILD_TEST(LocksAndEnds) { EXPECT_EQ(LogNameLock("Line"), 0); }

TEST_F(Locks, OutliveTheirProcessAndAreOverriddenOneByOne) {
  ASSERT_TRUE(ChildProcess("LocksAndEnds").Passes());
  EXPECT_EQ(LogNameUnlock("Line", 1), WQSP_ERR_LOG_DEVICE_LOCKED);
  EXPECT_FALSE(WQSP_LogDeviceLink_bAnyLocks());
  EXPECT_TRUE(WQSP_LogDevice_bAnyLocks());
  EXPECT_EQ(LogDeviceUnlock("Card", 1), 0);
  EXPECT_FALSE(WQSP_LogDevice_bAnyLocks());
}

TEST_F(Locks, AnAccessPointIsLockedOnlyTogetherWithItsSet) {
  OnAnotherThread([] { EXPECT_EQ(LogDeviceLock("Card"), 0); });
  EXPECT_EQ(LogNameLock("Line"), WQSP_ERR_LOG_DEVICE_LOCKED);
  EXPECT_EQ(reg::Get(PointKey("Line"), kThreadMark), "");
  EXPECT_EQ(LogNameUnlock("Line", 1), 0);

  EXPECT_EQ(LogNameLock("Unknown"), WQSP_ERR_NO_LOG_DEVICE_ASSIGNED);
  EXPECT_EQ(LogDeviceLock("Unknown"), WQSP_ERR_KEY_NOT_FOUND);
}

bool IsSignalled(const UniqueHandle& event) {
  return WaitForSingleObject(event.Get(), 0) == WAIT_OBJECT_0;
}

CHILD_TEST(ChangesBoth) {
  EXPECT_EQ(LogDeviceSetValue("Card", "address", "9"), 0);
  EXPECT_EQ(LogNameSetLogDevice("Line", "Spare"), 0);
}

TEST_F(Notifications, ReportAnotherProcessesChangesUntilUnregistered) {
  const UniqueHandle created(CreateEventA(nullptr, FALSE, FALSE, "point changed"));
  UniqueHandle setEvent, pointEvent;
  ASSERT_EQ(LogDeviceNotifyChange("Card", TRUE, 0, "set changed", setEvent.Put(), this), 0);
  ASSERT_EQ(LogNameNotifyChange("Line", TRUE, 0, "point changed", pointEvent.Put(), this), 0);
  EXPECT_EQ(LogDeviceSetValue("Spare", "address", "1"), 0);
  EXPECT_FALSE(IsSignalled(setEvent) || IsSignalled(pointEvent));

  ASSERT_TRUE(ChildProcess("ChangesBoth").Passes());
  EXPECT_TRUE(IsSignalled(setEvent));
  EXPECT_TRUE(IsSignalled(pointEvent));

  EXPECT_EQ(LogDeviceUnregisterNotifyChange("Card", "set changed"), 0);
  EXPECT_EQ(LogNameUnregisterNotifyChange("Line", "point changed"), 0);
  EXPECT_EQ(LogDeviceSetValue("Card", "address", "3"), 0);
  EXPECT_EQ(LogNameSetLogDevice("Line", "Card"), 0);
  EXPECT_EQ(WaitForSingleObject(setEvent.Get(), 0), DWORD{WAIT_TIMEOUT});
  EXPECT_EQ(WaitForSingleObject(pointEvent.Get(), 0), DWORD{WAIT_TIMEOUT});
}

TEST_F(Notifications, TheEventOfAnAccessPointMustExist) {
  UniqueHandle event;
  EXPECT_EQ(LogNameNotifyChange("Line", TRUE, 0, "nobody's", event.Put(), this),
            ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(event);
}

TEST_F(Threads, EightOnOneConnectionEachGetTheirOwnAnswers) {
  const auto work = [](const CString& set) {
    EXPECT_EQ(LogDeviceCopy("Spare", set), 0);
    EXPECT_EQ(LogDeviceLock(set), 0);
    for (int round = 0; round < 40; ++round) {
      const CString value = Format("%s, round %d", set.c_str(), round);
      EXPECT_EQ(LogDeviceSetValue(set, "CP_TYPE", value), 0);
      EXPECT_EQ(Read(kGetValue, set, "CP_TYPE"), value);
      EXPECT_EQ(ReadPair(WQSP_LogDeviceGetEnumValue, set, nullptr, 0), CString("CP_TYPE=") + value);
    }
    EXPECT_EQ(LogDeviceDel(set), 0);
  };
  std::vector<std::thread> threads;
  for (int number = 0; number < 8; ++number) threads.emplace_back(work, Format("Set %d", number));
  for (std::thread& thread : threads) thread.join();
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices), testing::ElementsAre("Card", "Spare"));
}

// Plays the panel, whose events grant others no more than waiting and signalling.
class Flush : public testing::Test {
 protected:
  Flush()
      : m_request(Create(kFlushRequest)),
        m_stored(Create(kFlushOk)),
        m_failed(Create(kFlushError)) {}

  // The result of a LogDeviceFlush to whose request the panel reacts with `react`.
  LONG FlushAnd(const std::function<void()>& react) {
    LONG result = -1;
    std::thread caller([&] { result = LogDeviceFlush(); });
    EXPECT_EQ(WaitForSingleObject(m_request.Get(), kPatience), WAIT_OBJECT_0);
    react();
    caller.join();
    return result;
  }

  void Leave() { m_request = {}, m_stored = {}, m_failed = {}; }

  UniqueHandle m_request, m_stored, m_failed;

 private:
  static HANDLE Create(const char* name) { return CreateEventA(nullptr, FALSE, FALSE, name); }

  // Wine does not enforce an event's access list.
  static HANDLE WINAPI OpenAsStranger(DWORD access, BOOL inherit, const char* name) {
    const bool granted = (access & ~(SYNCHRONIZE | EVENT_MODIFY_STATE)) == 0;
    return granted ? OpenEventA(access, inherit, name) : nullptr;
  }

  ImportHook m_rights{"OpenEventA", OpenAsStranger, GetModuleHandleA("q9ixatdx.cpl")};
};

TEST_F(Flush, ReturnsThePanelsAnswerHoweverLate) {
  EXPECT_EQ(FlushAnd([&] { SetEvent(m_failed.Get()); }), ERROR_WRITE_FAULT);
  EXPECT_EQ(FlushAnd([&] {
              Sleep(1000);  // the user thinks, for longer than the caller's checks are apart
              SetEvent(m_stored.Get());
              Leave();
            }),
            0);
}

// Started while the caller flushes and kept from running, so that it holds whatever it inherited.
UniqueHandle g_bystander;

HANDLE WINAPI OpenAndStartAProcess(DWORD access, BOOL inherit, const char* name) {
  const HANDLE event = OpenEventA(access, inherit, name);
  if (!g_bystander && CString(name) == kFlushRequest) {
    CString commandLine = Format("\"%s\"", ModulePath(nullptr).c_str());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    EXPECT_TRUE(CreateProcessA(nullptr, commandLine.GetBuffer(0), nullptr, nullptr, TRUE,
                               CREATE_SUSPENDED, nullptr, nullptr, &startup, &started));
    g_bystander.Reset(started.hProcess);
    const UniqueHandle thread(started.hThread);
  }
  return event;
}

// A process that the caller starts must not keep the panel's events alive after the panel has
// left: the next caller would signal a request that nobody answers, and wait for ever.
TEST_F(Flush, LeavesNoEventToAProcessThatTheCallerStarts) {
  {
    const ImportHook open("OpenEventA", OpenAndStartAProcess, GetModuleHandleA("q9ixatdx.cpl"));
    EXPECT_EQ(FlushAnd([&] { SetEvent(m_stored.Get()); }), 0);
  }
  ASSERT_TRUE(g_bystander);
  Leave();
  for (const char* event : {kFlushRequest, kFlushOk, kFlushError}) {
    EXPECT_FALSE(UniqueHandle(OpenEventA(SYNCHRONIZE, FALSE, event))) << event;
  }
  std::future<LONG> next = std::async(std::launch::async, LogDeviceFlush);
  EXPECT_EQ(next.wait_for(std::chrono::milliseconds(kPatience)), std::future_status::ready)
      << "the next caller waits for a panel that has left";
  TerminateProcess(g_bystander.Get(), EXIT_FAILURE);
  EXPECT_EQ(next.get(), WQSP_ERR_KEY_NOT_FOUND);
  g_bystander = {};
}

TEST_F(Flush, FailsWhenThePanelLeavesOrIsNotThere) {
  EXPECT_EQ(FlushAnd([&] { Leave(); }), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_EQ(LogDeviceFlush(), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_FALSE(UniqueHandle(OpenEventA(SYNCHRONIZE, FALSE, kFlushOk)));
}

}  // namespace
