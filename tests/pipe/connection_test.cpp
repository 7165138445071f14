// The life of the process's connections, and the mutexes around them.
#include "pipe/connection.h"

#include <future>
#include <set>

#include "pipe/Q9IxaAdm32MailSlot.h"
#include "pipe/Q9ixaAdmMailSlot.h"
#include "q9ixatdx/q9ixatdx.h"
#include "support/fixture.h"
#include "support/scripted_peer.h"

namespace {

std::atomic<DWORD> g_watchedThread;
std::atomic<int> g_allocations;

}  // namespace

// The program's import of CreateMutexExA. Wine refuses nobody a global name, so a test has to.
extern decltype(&CreateMutexExA) g_createMutex asm("__imp__CreateMutexExA@16");

void* operator new(size_t size) {
  if (GetCurrentThreadId() == g_watchedThread) ++g_allocations;
  return std::malloc(size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace {

using namespace std::chrono_literals;
using namespace wire;
using testing::ElementsAre;

constexpr char kStartEvent[] = "_Q9IxaSRVStartSRVEvent";
constexpr char kPipeMutex[] = R"(Global\Q9RTK_IXAAPI_64_WOW_MUTEX)";
constexpr char kListMutex[] = R"(Global\LISTQ9RTK_IXAAPI_64_WOW_MUTEX_LIST)";

CString OfProcess(const char* prefix) { return Format("%s%lu", prefix, GetCurrentProcessId()); }
CString CreationMutex() { return OfProcess("Q9IXAPIPE_MTX__INI_"); }

template <class Action>
auto InThread(Action action) {
  return std::async(std::launch::async, action);
}

// Leaves the mutex to a thread that has ended.
[[nodiscard]] CMutex Abandon(const char* name) {
  CMutex mutex(name);
  EXPECT_EQ(InThread([&] { return mutex.Lock(); }).get(), WAIT_OBJECT_0);
  return mutex;
}

bool IsFree(const char* name) {
  CMutex mutex(name);
  return InThread([&] { return mutex.Lock(0) == WAIT_OBJECT_0 && mutex.Unlock(); }).get();
}

LONG Scan() { return ServerExchange(ReqBoardScan).Take(); }
LONG ListAction() {
  return WithListLock([](auto&) { return 42; });
}

class Connection : public testing::Test {
 protected:
  ~Connection() override {
    g_pMailSlot.Reset();
    g_pAdmMailSlot.reset();
  }

  // With this event there and set, a client neither starts a server nor waits for one.
  UniqueHandle startIsOver{CreateEventA(nullptr, TRUE, TRUE, kStartEvent)};
};

TEST_F(Connection, IsTriedAgainUntilAServerAcceptsItAndIsThenKept) {
  const struct {
    const char* pipe;
    LONG (*get)();
    bool (*exists)();
  } clients[] = {
      {ScriptedPeer::kConfiguration, WQSP_GetMailSlot, [] { return bool(g_pMailSlot); }},
      {ScriptedPeer::kElevation, WQSP_GetAdmMailSlot, [] { return bool(g_pAdmMailSlot); }},
  };
  for (const auto& [pipe, get, exists] : clients) {
    SCOPED_TRACE(pipe);
    EXPECT_EQ(get(), 259);
    EXPECT_FALSE(exists());

    ScriptedPeer peer(pipe);
    peer.ScriptPings();
    peer.Reply(Status(5));
    EXPECT_EQ(get(), 5);
    EXPECT_FALSE(exists());
    EXPECT_TRUE(WaitUntil([&] { return peer.ClientCount() == 0; }));

    peer.Reply(BadMarker());
    EXPECT_EQ(get(), 0);
    EXPECT_EQ(get(), 0);
    EXPECT_TRUE(exists());
    EXPECT_THAT(peer.TakeRequests(), ElementsAre("\x10", "\x10"));
  }
}

TEST_F(Connection, ItsAbsenceIsTheResultOfEveryWayToUseIt) {
  EXPECT_EQ(ServerExchange(ReqLogNameDel).Put("a", 1).Take(), 259);
  EXPECT_EQ(WithMailSlot([](auto&) { return 42; }), 259);
  EXPECT_EQ(ListAction(), 259);
  EXPECT_EQ(WQSP_StopServer(), 0);
}

TEST_F(Connection, AFailedStartLeavesNothingBehindAndAStopIsFinal) {
  EXPECT_EQ(WQSP_StartServer(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(WQSP_StartServer(), ERROR_FILE_NOT_FOUND);

  ScriptedPeer peer;
  peer.ScriptPings();
  EXPECT_EQ(WQSP_StartServer(), 0);
  EXPECT_EQ(WQSP_StartServer(), 0);
  EXPECT_EQ(Scan(), 0);

  WQSP_StopServer();
  EXPECT_TRUE(WaitUntil([&] { return peer.ClientCount() == 0; }));
  EXPECT_EQ(WQSP_GetMailSlot(), 0);
  EXPECT_EQ(Scan(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(WQSP_StartServer(), ERROR_INVALID_HANDLE);
  EXPECT_THAT(peer.TakeRequests(), ElementsAre("\xC7"));
}

TEST_F(Connection, AStopWaitsForTheExchangeOfAnotherThread) {
  ScriptedPeer peer;
  peer.Hold();
  peer.Reply(Status(7));
  auto scan = InThread(Scan);
  EXPECT_TRUE(WaitUntil([&] { return peer.RequestCount() == 1; }));

  auto stop = InThread(WQSP_StopServer);
  EXPECT_EQ(stop.wait_for(500ms), std::future_status::timeout);
  peer.Hold(false);
  EXPECT_EQ(scan.get(), 7);
  stop.wait();
  EXPECT_EQ(Scan(), ERROR_INVALID_HANDLE);
}

TEST_F(Connection, AServerThatDiesInMidExchangeEndsItForGood) {
  ScriptedPeer peer;
  GuardedBuffer name;
  peer.HangUp();
  EXPECT_EQ(ServerExchange(ReqLogNameGetEnum).Take(TextOut{name.data(), &name.size}),
            ERROR_BROKEN_PIPE);
  EXPECT_TRUE(name.IsUntouched());
  EXPECT_TRUE(IsFree(kPipeMutex));
  EXPECT_EQ(Scan(), ERROR_INVALID_HANDLE);
}

TEST_F(Connection, AServerThatDiedBetweenRequestsFailsTheWrite) {
  {
    ScriptedPeer peer;
    EXPECT_EQ(Scan(), 0);
  }
  EXPECT_THAT(Scan(), testing::AnyOf(ERROR_NO_DATA, ERROR_BROKEN_PIPE));
  EXPECT_EQ(Scan(), ERROR_INVALID_HANDLE);
}

TEST_F(Connection, ThreadsShareOneAndNeverMixTheirMessages) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 50;
  ScriptedPeer peer;
  std::multiset<Bytes> expected;
  std::vector<std::future<void>> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    const std::string name(10 * thread + 1, 'a' + thread);
    for (int round = 0; round < kRounds; ++round) expected.insert("\x45" + Text(name));
    threads.push_back(InThread([name] {
      for (int round = 0; round < kRounds; ++round) {
        EXPECT_EQ(ServerExchange(ReqLogNameDel).Put(name.c_str()).Take(), 0);
      }
    }));
  }
  threads.clear();
  const std::vector<Bytes> requests = peer.TakeRequests();
  EXPECT_TRUE(std::multiset(requests.begin(), requests.end()) == expected);
  EXPECT_EQ(peer.ClientCount(), 1u);
}

TEST_F(Connection, OnceItExistsARequestNeedsNeitherMemoryNorTheCreationMutex) {
  ScriptedPeer peer;
  ASSERT_EQ(WQSP_GetMailSlot(), 0);
  peer.Reply(Ok() + Value("text") + List({"a", "b"}));
  GuardedBuffer text, list;

  CMutex creation(CreationMutex());
  const CSingleLock held(&creation);
  auto result = InThread([&] {
    g_watchedThread = GetCurrentThreadId();
    const ScopeExit stopWatching([] { g_watchedThread = 0; });
    return ServerExchange(ReqLogDeviceGetValue)
        .Put("a name that is too long for a short string", 1)
        .Take(TextOut{text.data(), &text.size}, ListOut{list.data(), &list.size});
  });
  EXPECT_EQ(result.get(), 0);
  EXPECT_EQ(g_allocations, 0);
}

TEST_F(Connection, AnAbandonedMutexFailsOneCall) {
  ScriptedPeer peer;
  ScriptedPeer adminPeer(R"(\\.\pipe\Q9ADMINSRVPIPE64)");
  CQ9IxaAdmMailSlot admin;
  ASSERT_EQ(admin.Initialize(), 0);
  const auto adminCreation = [] {
    const ScopeExit unlock([] { CQ9IxaAdmMailSlot::UnlockIni(); });
    return CQ9IxaAdmMailSlot::LockIni();
  };
  const struct {
    CString mutex;
    std::function<LONG()> call;
    LONG result = 0;
  } cases[] = {
      {CreationMutex(), WQSP_GetMailSlot},
      {kPipeMutex, Scan},
      {kListMutex, ListAction, 42},
      {OfProcess("Q9IXAADMPIPE_MTX_"), [&] { return admin.SendPing(); }},
      {OfProcess("Q9IXAADMPIPE_MTX__INI_"), adminCreation},
  };
  for (const auto& [name, call, result] : cases) {
    SCOPED_TRACE(name.c_str());
    const CMutex abandoned = Abandon(name);
    EXPECT_EQ(call(), LONG{WAIT_ABANDONED});
    EXPECT_EQ(call(), result);
    EXPECT_TRUE(IsFree(name));
  }
  EXPECT_EQ(peer.RequestCount(), 1u);

  const CMutex abandoned = Abandon(kPipeMutex);
  EXPECT_EQ(WQSP_StopServer(), LONG{WAIT_ABANDONED});
  EXPECT_TRUE(IsFree(kPipeMutex));
  EXPECT_EQ(Scan(), 0);
  EXPECT_EQ(WQSP_StopServer(), 0);
  EXPECT_EQ(Scan(), ERROR_INVALID_HANDLE);
}

HANDLE WINAPI RefuseGlobalNames(SECURITY_ATTRIBUTES* security, const char* name, DWORD, DWORD) {
  if (!StartsWithNoCase(name, "Global")) return CreateMutexW(security, FALSE, ToWide(name).c_str());
  SetLastError(ERROR_ACCESS_DENIED);
  return nullptr;
}

TEST_F(Connection, AUserWhoIsRefusedTheGlobalMutexesGetsLocalOnes) {
  DWORD protection = 0;
  ASSERT_TRUE(VirtualProtect(&g_createMutex, sizeof g_createMutex, PAGE_READWRITE, &protection));
  const auto real = std::exchange(g_createMutex, RefuseGlobalNames);
  CQ9IxaMailSlot slot;
  g_createMutex = real;

  EXPECT_EQ(slot.LockList(), 0);
  EXPECT_FALSE(IsFree("LISTQ9RTK_IXAAPI_64_WOW_MUTEX_LIST"));
  EXPECT_EQ(slot.Lock(), 0);
  EXPECT_FALSE(IsFree("Q9RTK_IXAAPI_64_WOW_MUTEX"));
  EXPECT_TRUE(IsFree(kListMutex) && IsFree(kPipeMutex));
}

TEST_F(Connection, AMutexThatCannotBeCreatedFailsEveryRequest) {
  const UniqueHandle squatter(CreateEventA(nullptr, TRUE, TRUE, kPipeMutex));
  ScriptedPeer peer;
  EXPECT_EQ(Scan(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(g_pMailSlot->Unlock(), 1);
  EXPECT_EQ(WQSP_StopServer(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(g_pMailSlot->IsConnected());
  EXPECT_EQ(peer.RequestCount(), 0u);
}

// All in one test, since each wait takes its full time.
TEST_F(Connection, EveryWaitHasALimit) {
  ScriptedPeer peer;
  ASSERT_EQ(WQSP_GetMailSlot(), 0);
  CQ9IxaMailSlot installer;
  ASSERT_EQ(installer.Initialize(), 0);
  ScriptedPeer busyPeer(ScriptedPeer::kElevation, 1);
  CQ9IxaAdm32MailSlot first, second;
  ASSERT_EQ(first.get_pipe(), 0);
  CQ9IxaAdmMailSlot latecomer;
  ResetEvent(startIsOver.Get());

  CMutex creation(CreationMutex()), list(kListMutex), pipe(kPipeMutex);
  const CSingleLock held[] = {CSingleLock(&creation), CSingleLock(&list), CSingleLock(&pipe)};
  std::pair<std::future<LONG>, LONG> calls[] = {
      {InThread(WQSP_StartServer), WAIT_TIMEOUT},
      {InThread(ListAction), WAIT_TIMEOUT},
      {InThread(Scan), WAIT_TIMEOUT},
      {InThread(WQSP_StopServer), WAIT_TIMEOUT},
      {InThread([&] { return second.get_pipe(); }), 16656},
      {InThread([&] { return latecomer.Initialize(); }), ERROR_FILE_NOT_FOUND},
      {InThread([&] {
         return installer.SendInstall("a", "b") + installer.SendDeinstall("a", "b", "c");
       }),
       0},
  };
  for (int row = 0; auto& [call, result] : calls) EXPECT_EQ(call.get(), result) << row++;
  EXPECT_EQ(Scan(), 0);
}

TEST_F(Connection, OnlyTheElevationClientWaitsForABusyPipe) {
  ScriptedPeer peer(ScriptedPeer::kConfiguration, 1);
  CQ9IxaMailSlot first, second;
  EXPECT_EQ(first.Initialize(), 0);
  EXPECT_EQ(second.Initialize(), ERROR_PIPE_BUSY);
}

TEST_F(Connection, TakesAnotherPipeNameOnlyIfItFits) {
  constexpr char kOther[] = R"(\\.\pipe\Other)";
  ScriptedPeer peer(kOther);
  CQ9IxaMailSlot slot;
  EXPECT_EQ(slot.SetPipeName(LongText(259)), 0);
  EXPECT_EQ(slot.SetPipeName(kOther), 0);
  EXPECT_EQ(slot.SetPipeName(LongText(260)), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(slot.Initialize(), 0);
}

}  // namespace
