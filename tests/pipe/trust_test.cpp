// Which servers a client trusts with its requests.
#include "pipe/server_check.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Q9otrc.h"
#include "framework/module.h"
#include "pipe/Q9IxaAdm32MailSlot.h"
#include "pipe/connection.h"
#include "pipe/endpoints.h"
#include "q9ixatdx/q9ixatdx.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/import_hook.h"
#include "support/scripted_peer.h"

namespace {

using testing::HasSubstr;

constexpr char kStartEvent[] = "_Q9IxaSRVStartSRVEvent";
constexpr char kClient[] = "S-1-5-21-1-2-3-1001";
constexpr char kOtherUser[] = "S-1-5-21-1-2-3-1002";
constexpr char kHandOver[] = R"(SOFTWARE\VORMANT\HandOver)";
constexpr char kParent[] = "--parent=";

CString FolderOf(const CString& path) { return path.Left(path.ReverseFind('\\')); }

TEST(TrustRule, GoesByTheProgramOrByAnAccountThatCouldDoHarmAnyway) {
  const CString expected = SuiteFile("pipe_witness.exe");
  const CString sameFile = FolderOf(expected) + R"(\.\PIPE_WITNESS.EXE)";
  const CString another = ModulePath(nullptr);
  const CString missing = R"(C:\nowhere\q9ixasrv64x.exe)";
  const struct {
    const char* what;
    ServerFacts server;
    CString expectedProgram;
    CString client;
    bool trusted;
  } cases[] = {
      {"ours, another user's", {expected, kOtherUser}, expected, kClient, true},
      {"ours, spelled otherwise", {sameFile, kOtherUser}, expected, kClient, true},
      {"ours, account closed to us", {expected, ""}, expected, kClient, true},
      {"another, the client's own user", {another, kClient}, expected, kClient, true},
      {"another, LocalSystem", {another, "S-1-5-18"}, expected, kClient, true},
      {"another, an administrator", {another, kOtherUser, true}, expected, kClient, true},
      {"another, another user", {another, kOtherUser}, expected, kClient, false},
      {"another, account closed to us", {another, ""}, expected, kClient, false},
      {"nothing known, of either", {"", ""}, expected, "", false},
      {"a file that is not there", {missing, kOtherUser}, missing, kClient, false},
  };
  for (const auto& [what, server, expectedProgram, client, trusted] : cases) {
    EXPECT_EQ(MayServe(server, expectedProgram, client), trusted) << what;
  }
}

// Only the process's own token stays open: to this client, a server in this process is then
// another user's.
const auto g_openProcessToken =
    FindEntry<decltype(OpenProcessToken)>(GetModuleHandleA("advapi32.dll"), "OpenProcessToken");
BOOL WINAPI OpenOnlyOwnToken(HANDLE process, DWORD access, HANDLE* token) {
  if (process == GetCurrentProcess()) return g_openProcessToken(process, access, token);
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

std::vector<std::string> g_traced;
void WINAPI SeeDebuggerLine(const char* line) { g_traced.push_back(line); }

class Trust : public testing::Test {
 protected:
  Trust() {
    reg::Put(kKeyTraceParams, {{"Level", "0xFFFFFFFF"}, {"Format", "TEXT"}, {"Output", "DBG"}});
    Q9TRC_SettingsChanged();
    g_traced.clear();
  }
  ~Trust() override {
    g_pMailSlot.Reset();
    g_pAdmMailSlot.reset();
    reg::Erase(kKeyTraceParams);
    Q9TRC_SettingsChanged();
  }

  static bool Traced(const char* text) {
    return std::ranges::any_of(
        g_traced, [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  ImportHook m_debugger{"OutputDebugStringA", SeeDebuggerLine};
  // With this event there and set, a client neither starts a server nor waits for one.
  UniqueHandle m_startIsOver{CreateEventA(nullptr, TRUE, TRUE, kStartEvent)};
};

TEST_F(Trust, AStandInOfTheClientsOwnUserIsTrusted) {
  ScriptedPeer peer, elevation(ScriptedPeer::kElevation);
  peer.ScriptPings();
  EXPECT_EQ(WQSP_GetMailSlot(), 0);
  EXPECT_EQ(WQSP_GetAdmMailSlot(), 0);
  EXPECT_EQ(peer.TakeRequests(), std::vector<wire::Bytes>{"\x10"});
}

TEST_F(Trust, AServerOfAnotherUserThatRunsAnotherProgramGetsNoRequest) {
  ScriptedPeer peer, elevation(ScriptedPeer::kElevation);
  peer.ScriptPings();
  {
    const ImportHook closed("OpenProcessToken", OpenOnlyOwnToken);
    const LONG results[] = {WQSP_GetMailSlot(), WQSP_StartServer(), CQ9IxaMailSlot().Initialize(),
                            WQSP_GetAdmMailSlot(), CQ9IxaAdm32MailSlot().Initialize()};
    EXPECT_THAT(results, testing::Each(LONG{ERROR_ACCESS_DENIED}));
    EXPECT_FALSE(g_pMailSlot || g_pAdmMailSlot);
    EXPECT_TRUE(WaitUntil([&] { return peer.ClientCount() == 0 && elevation.ClientCount() == 0; }));
    EXPECT_EQ(peer.RequestCount(), 0u);
    EXPECT_TRUE(Traced(Format(R"(refused the server of \\.\pipe\Q9IxaSRVPIPE64: process %lu, %s, )"
                              "run by an unknown account",
                              GetCurrentProcessId(), ModulePath(nullptr).c_str())));
    EXPECT_TRUE(Traced(R"(refused the server of \\.\pipe\Q9IxaSRVPIPE:)"));
  }
  EXPECT_EQ(WQSP_GetMailSlot(), 0);
  EXPECT_EQ(peer.TakeRequests(), std::vector<wire::Bytes>{"\x10"});
}

// Makes an instance of the configuration pipe, hands it to the process named on the command line,
// says there under which handle, and ends.
CHILD_TEST(HandsThePipeOnAndEnds) {
  const char* parent = std::strstr(GetCommandLineA(), kParent);
  ASSERT_TRUE(parent);
  const DWORD parentId = std::strtoul(parent + std::strlen(kParent), nullptr, 10);
  const UniqueHandle to(OpenProcess(PROCESS_DUP_HANDLE, FALSE, parentId));
  const UniqueHandle pipe(CreateNamedPipeA(kConfigurationPipe, PIPE_ACCESS_DUPLEX,
                                           PIPE_TYPE_MESSAGE, 1, 0, 0, 0, nullptr));
  HANDLE handed = nullptr;
  ASSERT_TRUE(to && pipe &&
              DuplicateHandle(GetCurrentProcess(), pipe.Get(), to.Get(), &handed, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  reg::Put(kHandOver, {{"pipe", Format("%lu", HandleToULong(handed))}});
}

// Once the process that made the pipe has ended, its id may name anybody: the pipe is as good as
// anybody's, even if that process was the client's own user.
TEST_F(Trust, AServerThatHasEndedIsNotTrusted) {
  ChildProcess child("HandsThePipeOnAndEnds", User::kSame,
                     Format("%s%lu", kParent, GetCurrentProcessId()));
  ASSERT_TRUE(child.Passes());
  const UniqueHandle pipe(
      ULongToHandle(std::strtoul(reg::Get(kHandOver, "pipe").value_or(""), nullptr, 10)));
  reg::Erase(kHandOver);
  ASSERT_TRUE(pipe);
  EXPECT_EQ(CQ9IxaMailSlot().Initialize(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(Traced(Format("process %lu, an unknown program", GetProcessId(child.Handle()))));
}

// The last test, since the server stays.
TEST_F(Trust, OurServerIsTrustedWhoeverRunsIt) {
  m_startIsOver.Reset();
  const ImportHook closed("OpenProcessToken", OpenOnlyOwnToken);
  ASSERT_TRUE(WaitUntil([] { return WQSP_StartServer() == 0; }));
  GuardedBuffer value;
  EXPECT_EQ(g_pMailSlot->SendWQSPSetValue("Trusted", "yes"), 0);
  EXPECT_EQ(g_pMailSlot->SendWQSPPWQSPGetValue("Trusted", value.data(), &value.size), 0);
  EXPECT_EQ(value.Text(), "yes");
  EXPECT_FALSE(Traced("refused"));
}

}  // namespace
