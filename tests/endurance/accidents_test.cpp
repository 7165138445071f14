// Programs that die in the middle of their work: the server under the panel, and a client that
// holds the pipe.
#include <atomic>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

#include "panel/plant.h"
#include "pipe/requests.h"
#include "q9ixatdx/panel.hpp"
#include "q9ixatdx/q9ixatdx.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/import_hook.h"
#include "support/sample.h"
#include "support/scripted_peer.h"
#include "support/ui.h"

namespace {

using plant::Assignment;
using plant::Stored;
using testing::HasSubstr;

constexpr char kSaveFailed[] = "could not be changed";

// Ends the configuration server as a crash would, and returns once it has gone.
void KillServer() {
  const UniqueHandle pipe(CreateFileA(ScriptedPeer::kConfiguration, GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
  ULONG id = 0;
  ASSERT_TRUE(pipe && GetNamedPipeServerProcessId(pipe.Get(), &id)) << GetLastError();
  const UniqueHandle server(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
  ASSERT_TRUE(server && TerminateProcess(server.Get(), EXIT_FAILURE));
  WaitForSingleObject(server.Get(), INFINITE);
}

// The rows of the access points show their sets too.
void ChooseAccessPoint(const ui::Window& sheet, const char* logName) {
  const ui::Window box = sheet.Item(IDC_LOG_NAMES);
  for (const CString& row : box.Rows()) {
    if (row.Find(CString(logName) + ' ') == 0) return box.ClickRow(row);
  }
  ADD_FAILURE() << logName << " is not offered";
}

// Assigns the user's own set to both access points of the sample, and presses OK.
void AssignTheUsersSet(const ui::Window& sheet) {
  for (const char* logName : {kDefaultLogName, sample::kSecondLogName}) {
    ChooseAccessPoint(sheet, logName);
    sheet.Item(IDC_LOG_DEVICES).ClickRow(sample::kUserSet);
  }
  sheet.Click(IDOK);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr(CString("=> ") + sample::kUserSet));
}

CHILD_TEST(StartsThePanelAgain) {
  ui::Run run([] { return RunWQPCPanal(); });
  AssignTheUsersSet(ui::WaitFor(ui::kPanelTitle));
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Assignment(kDefaultLogName), sample::kUserSet);
  EXPECT_EQ(Assignment(sample::kSecondLogName), sample::kUserSet);
}

// The process keeps its connection after the server has gone, so each panel runs in a child.
class ServerKilled : public ConfigurationTest {
 protected:
  ServerKilled() { sample::Import(); }
};

CHILD_TEST(LosesTheServerUnderTheOpenPanel) {
  ui::Run run([] { return RunWQPCPanal(); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const CStringList before = Stored();
  KillServer();

  AssignTheUsersSet(sheet);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr(kSaveFailed));
  ASSERT_TRUE(sheet.IsVisible());
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Stored(), before);
}

TEST_F(ServerKilled, UnderTheOpenPanelTheSaveFailsVisiblyAndChangesNothing) {
  EXPECT_TRUE(ChildProcess("LosesTheServerUnderTheOpenPanel").Passes());
  EXPECT_TRUE(ChildProcess("StartsThePanelAgain").Passes());
}

constexpr const char* kAccessPoints[] = {kDefaultLogName, sample::kSecondLogName};

const char* OtherAccessPoint(const char* logName) {
  return logName == kAccessPoints[0] ? kAccessPoints[1] : kAccessPoints[0];
}

// The access point whose value a request changes, if it is one of the sample's.
const char* ChangedAccessPoint(std::string_view request) {
  for (const char* logName : kAccessPoints) {
    if (request.starts_with(wire::Byte(ReqLogNameSetValue) + wire::Text(logName))) return logName;
  }
  return nullptr;
}

const char* g_savedFirst = nullptr;

// Lets the values of one access point through, and kills the server before those of the other.
BOOL WINAPI KillServerBeforeSecondAccessPoint(HANDLE file, const void* bytes, DWORD length,
                                              DWORD* written, OVERLAPPED* overlapped) {
  const char* changed = ChangedAccessPoint({static_cast<const char*>(bytes), length});
  if (changed && !g_savedFirst) g_savedFirst = changed;
  if (changed && changed != g_savedFirst) KillServer();
  return WriteFile(file, bytes, length, written, overlapped);
}

CHILD_TEST(LosesTheServerInMidSave) {
  ui::Run run([] { return RunWQPCPanal(); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const CStringList before = Stored();
  std::map<const char*, CString> assigned;
  for (const char* logName : kAccessPoints) assigned[logName] = Assignment(logName);
  {
    const ImportHook dies("WriteFile", KillServerBeforeSecondAccessPoint,
                          GetModuleHandleA("q9ixatdx.cpl"));
    AssignTheUsersSet(sheet);
    ASSERT_TRUE(g_savedFirst);
    const CString message = ui::Answer(IDOK);
    EXPECT_THAT(message.c_str(), HasSubstr(kSaveFailed));
    EXPECT_THAT(message.c_str(), HasSubstr(OtherAccessPoint(g_savedFirst)));
  }
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);

  const char* savedLast = OtherAccessPoint(g_savedFirst);
  EXPECT_EQ(Assignment(g_savedFirst), sample::kUserSet);
  EXPECT_EQ(Assignment(savedLast), assigned[savedLast]);
  const CStringList after = Stored();
  for (const CString& line : before) {
    if (line.Find(g_savedFirst) != 0) {
      EXPECT_THAT(after, testing::Contains(line));
    }
  }
}

TEST_F(ServerKilled, InMidSaveLeavesWhatWasSavedAndTheRestAsItWas) {
  EXPECT_TRUE(ChildProcess("LosesTheServerInMidSave").Passes());
  EXPECT_TRUE(ChildProcess("StartsThePanelAgain").Passes());
}

// A client dies while it waits for a reply, and so while it holds the pipe mutex.
constexpr char kSet[] = "Card";
constexpr char kHoldsThePipe[] = "child holds the pipe";

BOOL WINAPI ReadNever(HANDLE, void*, DWORD, DWORD*, OVERLAPPED*) {
  SetEvent(UniqueHandle(OpenEventA(EVENT_MODIFY_STATE, FALSE, kHoldsThePipe)).Get());
  Sleep(INFINITE);
  return FALSE;
}

CString ValueOf(const char* set) {
  GuardedBuffer value;
  const LONG result = LogDeviceGetValue(set, "address", value.data(), &value.size);
  return result ? Format("<error %ld>", result) : value.Text();
}

CHILD_TEST(DiesHoldingThePipe) {
  ASSERT_EQ(WQSP_StartServer(), 0);
  const ImportHook stalls("ReadFile", ReadNever, GetModuleHandleA("q9ixatdx.cpl"));
  ValueOf(kSet);
}

using ClientKilled = ConfigurationTest;

TEST_F(ClientKilled, HoldingThePipeCostsTheOthersOneCallAtMost) {
  reg::Put(reg::Path(kKeyLogDevices, kSet), {{"address", "7"}});
  const UniqueHandle holds(CreateEventA(nullptr, TRUE, FALSE, kHoldsThePipe));
  ASSERT_EQ(WQSP_StartServer(), 0);
  ChildProcess child("DiesHoldingThePipe");
  ASSERT_EQ(WaitForSingleObject(holds.Get(), 60'000), WAIT_OBJECT_0);

  constexpr int kThreads = 3;
  constexpr int kCalls = 10;
  std::atomic<int> begun = 0;
  std::vector<CString> failures[kThreads];
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&, thread] {
      ++begun;
      for (int call = 0; call < kCalls; ++call) {
        if (const CString value = ValueOf(kSet); value != "7") failures[thread].push_back(value);
      }
    });
  }
  // The others wait for the pipe, or are about to.
  EXPECT_TRUE(WaitUntil([&] { return begun == kThreads; }));
  child.Kill();
  for (std::thread& thread : threads) thread.join();

  std::vector<CString> all;
  for (const auto& ofThread : failures) all.insert(all.end(), ofThread.begin(), ofThread.end());
  EXPECT_LE(all.size(), 1u);
  EXPECT_THAT(all, testing::Each(Format("<error %lu>", WAIT_ABANDONED)));
}

}  // namespace
