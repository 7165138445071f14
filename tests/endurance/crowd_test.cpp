// Four programs of four threads each change the configuration at once.
#include <thread>
#include <vector>

#include "q9ixatdx/q9ixatdx.h"
#include "support/child_process.h"
#include "support/fixture.h"

namespace {

constexpr int kPrograms = 4;
constexpr int kThreads = 4;
constexpr int kRounds = 6;
constexpr DWORD kPatience = 120'000;

constexpr char kSource[] = "Source";  // every thread copies its sets from it
constexpr char kShared[] =
    "Shared";  // every thread tries to lock it, and writes kHolder while it may
constexpr char kOwner[] = "owner";
constexpr char kHolder[] = "holder";

// The programs wait here until all of them are ready, so that they start the server together.
constexpr char kReady[] = "crowd is ready";
constexpr char kGo[] = "crowd may go";

CString SetKey(const char* set) { return reg::Path(kKeyLogDevices, set); }
CString NdiKey(const char* set) { return reg::Path(SetKey(set), kSubKeyNdi); }
CString PointKey(const char* point) { return reg::Path(kKeyLogNames, point); }

// Names and values differ in length from thread to thread, so that a reply to another thread shows.
CString ObjectName(int thread, int round) {
  return Format("P%luT%d%s R%d", GetCurrentProcessId(), thread, LongText(thread, '-').c_str(),
                round);
}
CString ValueOf(const CString& object) { return object + " " + LongText(object.GetLength(), 'v'); }

// Objects of even rounds stay, so that the store can be checked once everyone has finished.
bool IsKept(int round) { return round % 2 == 0; }

CString Read(LONG (*read)(const char*, const char*, char*, DWORD*), const char* object,
             const char* name) {
  GuardedBuffer text;
  const LONG result = read(object, name, text.data(), &text.size);
  return result ? Format("<error %ld>", result) : text.Text();
}

CString AssignmentOf(const char* point) {
  GuardedBuffer text;
  const LONG result = LogNameGetLogDevice(point, text.data(), &text.size);
  return result ? Format("<error %ld>", result) : text.Text();
}

// While the thread holds the shared set's lock, nobody else may, so its own marks stay.
void TakeTurnWithTheSharedSet(const CString& me) {
  const LONG lock = LogDeviceLock(kShared);
  if (lock == WQSP_ERR_LOG_DEVICE_LOCKED) return;
  ASSERT_EQ(lock, 0);
  const CString thread = Format("%lu", GetCurrentThreadId());
  EXPECT_EQ(reg::Get(NdiKey(kShared), kValueLockedByThread), thread);
  EXPECT_EQ(LogDeviceSetValue(kShared, kHolder, me), 0);
  EXPECT_EQ(Read(LogDeviceGetValue, kShared, kHolder), me);
  EXPECT_EQ(reg::Get(NdiKey(kShared), kValueLockedByThread), thread);
  EXPECT_EQ(LogDeviceUnlock(kShared, 0), 0);
}

void Work(int thread) {
  for (int round = 0; round < kRounds; ++round) {
    const CString name = ObjectName(thread, round);
    const CString value = ValueOf(name);
    ASSERT_EQ(LogDeviceCopy(kSource, name), 0);
    EXPECT_EQ(LogDeviceSetValue(name, kOwner, value), 0);
    ASSERT_EQ(LogNameCreate(name), 0);
    EXPECT_EQ(LogNameSetLogDevice(name, name), 0);

    EXPECT_EQ(LogNameLock(name), 0);
    EXPECT_EQ(LogDeviceLock(name), WQSP_ERR_LOG_DEVICE_LOCKED_BY_YOURSELF);
    EXPECT_EQ(Read(LogDeviceGetValue, name, kOwner), value);
    EXPECT_EQ(AssignmentOf(name), name);
    TakeTurnWithTheSharedSet(name);
    EXPECT_EQ(LogNameUnlock(name, 0), 0);
    EXPECT_EQ(Read(LogDeviceGetNdiValue, name, kValueLockedByThread), "");

    if (IsKept(round)) continue;
    EXPECT_EQ(LogNameDel(name), 0);
    EXPECT_EQ(LogDeviceDel(name), 0);
    EXPECT_EQ(LogDeviceExists(name, 0), WQSP_ERR_KEY_NOT_FOUND);
  }
}

CHILD_TEST(WorksAmongOthers) {
  const UniqueHandle ready(OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, kReady));
  const UniqueHandle go(OpenEventA(SYNCHRONIZE, FALSE, kGo));
  ASSERT_TRUE(ready && go);
  ReleaseSemaphore(ready.Get(), 1, nullptr);
  ASSERT_EQ(WaitForSingleObject(go.Get(), kPatience), WAIT_OBJECT_0);

  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) threads.emplace_back(Work, thread);
  for (std::thread& thread : threads) thread.join();
}

class Crowd : public ConfigurationTest {
 protected:
  Crowd() {
    reg::Put(SetKey(kSource), {{"CP_TYPE", "BUS"}});
    reg::Put(NdiKey(kSource), {{kValueEnableDelete, "true"}});
    reg::Put(SetKey(kShared), {{"CP_TYPE", "BUS"}});
  }
};

TEST_F(Crowd, NoCallHangsOrHearsAnotherAndEverySuccessIsStored) {
  const UniqueHandle ready(CreateSemaphoreA(nullptr, 0, kPrograms, kReady));
  const UniqueHandle go(CreateEventA(nullptr, TRUE, FALSE, kGo));
  std::vector<std::unique_ptr<ChildProcess>> programs;
  for (int program = 0; program < kPrograms; ++program) {
    programs.push_back(std::make_unique<ChildProcess>("WorksAmongOthers"));
  }
  for (int program = 0; program < kPrograms; ++program) {
    ASSERT_EQ(WaitForSingleObject(ready.Get(), kPatience), WAIT_OBJECT_0);
  }
  SetEvent(go.Get());

  CStringList processes;
  for (const auto& program : programs) {
    EXPECT_TRUE(program->Passes(kPatience));
    processes.push_back(Format("P%luT", GetProcessId(program->Handle())));
  }

  // What each program kept is there, as its last successful writes left it, and nothing else.
  size_t kept = 0;
  for (const CString& set : reg::SubKeysOf(kKeyLogDevices)) {
    if (set == kSource || set == kShared) continue;
    SCOPED_TRACE(set.c_str());
    ++kept;
    EXPECT_TRUE(std::ranges::any_of(processes, [&](const CString& p) { return set.Find(p) == 0; }));
    EXPECT_EQ(reg::Get(SetKey(set), kOwner), ValueOf(set));
    EXPECT_EQ(reg::Get(PointKey(set), kValueLogDevice), set);
    EXPECT_EQ(reg::Get(NdiKey(set), kValueLockedByThread), "");
    EXPECT_EQ(reg::Get(PointKey(set), kValueLockedByThread), "");
  }
  EXPECT_EQ(kept, size_t{kPrograms * kThreads * kRounds / 2});
  EXPECT_EQ(reg::SubKeysOf(kKeyLogNames).size(), kept);
  EXPECT_EQ(reg::Get(NdiKey(kShared), kValueLockedByThread), "");
}

}  // namespace
