// Which servers a client trusts with its requests.
#include "pipe/server_check.h"

#include <aclapi.h>
#include <sddl.h>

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
#include "support/own_user.h"
#include "support/scripted_peer.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr char kStartEvent[] = "_Q9IxaSRVStartSRVEvent";
constexpr char kClient[] = "S-1-5-21-1-2-3-1001";
constexpr char kOtherUser[] = "S-1-5-21-1-2-3-1002";
constexpr char kHandOver[] = R"(SOFTWARE\VORMANT\HandOver)";
constexpr char kParent[] = "--parent=";
constexpr DWORD kLow = SECURITY_MANDATORY_LOW_RID;
constexpr DWORD kMedium = SECURITY_MANDATORY_MEDIUM_RID;
constexpr DWORD kHigh = SECURITY_MANDATORY_HIGH_RID;
constexpr DWORD kSystem = SECURITY_MANDATORY_SYSTEM_RID;

CString FolderOf(const CString& path) { return path.Left(path.ReverseFind('\\')); }

// Every path whose files or folders a call reaches, and every root whose drive type is asked. A
// share's root is answered by the share's machine already.
std::vector<CString> g_reached;
const auto g_createFile =
    FindEntry<decltype(CreateFileA)>(GetModuleHandleA("kernel32.dll"), "CreateFileA");
HANDLE WINAPI SeeCreateFile(const char* path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* sa,
                            DWORD disposition, DWORD flags, HANDLE model) {
  g_reached.push_back(path);
  return g_createFile(path, access, share, sa, disposition, flags, model);
}
const auto g_shortPath =
    FindEntry<decltype(GetShortPathNameA)>(GetModuleHandleA("kernel32.dll"), "GetShortPathNameA");
DWORD WINAPI SeeShortPath(const char* path, char* buffer, DWORD size) {
  g_reached.push_back(path);
  return g_shortPath(path, buffer, size);
}
// M: is a mapped drive and R: a removable one; Wine has neither.
const auto g_driveType =
    FindEntry<decltype(GetDriveTypeA)>(GetModuleHandleA("kernel32.dll"), "GetDriveTypeA");
UINT WINAPI SeeDriveType(const char* root) {
  g_reached.push_back(root);
  if (EqualsNoCase(root, R"(M:\)")) return DRIVE_REMOTE;
  if (EqualsNoCase(root, R"(R:\)")) return DRIVE_REMOVABLE;
  return g_driveType(root);
}

TEST(TrustRule, GoesByTheProgramOrByAnOwnerThatCouldDoHarmAnyway) {
  const CString expected = SuiteFile("pipe_witness.exe");
  const CString shortName =
      AskText([&](char* buffer, DWORD size) { return GetShortPathNameA(expected, buffer, size); });
  ASSERT_NE(ToUpper(shortName), ToUpper(expected));
  const CString missing = R"(C:\nowhere\q9ixasrv64x.exe)";
  // A pipe of another user, made by the program `path`.
  const auto run = [](const CString& path) { return ServerFacts{path, kOtherUser, kHigh}; };
  // A pipe made by another program.
  const auto made = [](const char* owner, std::optional<DWORD> level, bool sandbox = false) {
    return ServerFacts{ModulePath(nullptr), owner, level, sandbox};
  };
  const ClientFacts low = {kClient, kLow}, medium = {kClient, kMedium};
  const struct {
    const char* what;
    ServerFacts server;
    bool trusted;
    ClientFacts client = {kClient, kHigh};
    CString expectedProgram = {};
  } cases[] = {
      {"ours", run(expected), true},
      {"ours, spelled otherwise",
       run("\\\\?\\" + ToLower(FolderOf(expected)) + "/./PIPE_WITNESS.EXE"), true},
      {"ours, by its short name", run(shortName), true},
      {"ours, by its short name in a long folder",
       run(FolderOf(expected) + "\\" + LastPathPart(shortName)), true},
      {"ours, owner and label unknown", {.program = expected}, true},
      {"ours, but missing", run(missing), false, {}, missing},
      // Nothing of another machine, removable disk or device is opened, not even the copy there.
      {"a share", run(R"(\\host\share\pipe_witness.exe)"), false},
      {"a share, spelled long", run(R"(\\?\UNC\host\share\pipe_witness.exe)"), false},
      {"a share, with slashes", run("//host/share/pipe_witness.exe"), false},
      {"a device path", run(R"(\\?\GLOBALROOT\Device\Mup\host\pipe_witness.exe)"), false},
      {"a mapped drive", run(R"(M:\host\pipe_witness.exe)"), false},
      {"a mapped drive, where the search found ours",
       run(R"(M:\host\pipe_witness.exe)"),
       false,
       {},
       R"(M:\host\pipe_witness.exe)"},
      {"a removable disk", run(R"(R:\host\pipe_witness.exe)"), false},
      {"a folder of this PC that is not ours", run(R"(C:\host\pipe_witness.exe)"), false},

      {"the client's user, at its level", made(kClient, kHigh), true},
      {"the client's user, above its level", made(kClient, kSystem), true},
      {"the client's user, below its level", made(kClient, kMedium), false},
      {"the client's user, both at medium", made(kClient, kMedium), true, medium},
      {"the client's user, both at low", made(kClient, kLow), false, low},
      {"the client's user, an app container", made(kClient, kLow, true), false, low},
      {"the client's user, letting in a sandbox", made(kClient, kHigh, true), false},
      {"the client's user, label unknown", made(kClient, {}), false},
      {"the client's user, the client's level unknown", made(kClient, kHigh), false, {kClient}},
      {"another user", made(kOtherUser, kHigh), false},
      {"LocalSystem", made("S-1-5-18", kLow), true},
      {"the administrators", made("S-1-5-32-544", kMedium), true},
      {"owner unknown", made("", kHigh), false},
      {"nothing known, of either", {}, false, {}},
  };

  const ImportHook files("CreateFileA", SeeCreateFile), drives("GetDriveTypeA", SeeDriveType),
      shortNames("GetShortPathNameA", SeeShortPath);
  for (const auto& [what, server, trusted, client, expectedProgram] : cases) {
    g_reached.clear();
    const CString program = expectedProgram.IsEmpty() ? expected : expectedProgram;
    EXPECT_EQ(MayServe(server, program, client), trusted) << what;
    for (const CString& path : g_reached) EXPECT_THAT(path.c_str(), Not(HasSubstr("host"))) << what;
  }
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

// The peer runs another program than the one that the library would start, and under Wine the
// suite's own user is an administrator: only the pipe's owner and label let it in.
TEST_F(Trust, AStandInOfTheClientsOwnUserIsTrusted) {
  ScriptedPeer peer, elevation(ScriptedPeer::kElevation);
  peer.ScriptPings();
  EXPECT_EQ(WQSP_GetMailSlot(), 0);
  EXPECT_EQ(WQSP_GetAdmMailSlot(), 0);
  EXPECT_EQ(peer.TakeRequests(), std::vector<wire::Bytes>{"\x10"});
}

// A peer makes its next instance only once a client has taken the last one.
template <class Connect>
LONG OnceFree(const char* pipe, Connect connect) {
  WaitNamedPipeA(pipe, 10'000);
  return connect();
}

// Wine lets a pipe's maker name any owner, and runs the suite at high integrity.
TEST_F(Trust, AStandInThatIsNotTheClientsOwnUserAtItsLevelGetsNoRequest) {
  ASSERT_EQ(OwnLevel(), "S-1-16-12288");
  const CString own = OwnAccount(), level = OwnLevel();
  const struct {
    const char* what;
    CString security;
    CString runBy = {};  // the name of the client's own user is Wine's
  } cases[] = {
      {"another user's", Format("O:%sS:(ML;;NW;;;%s)", kOtherUser, level.c_str()), kOtherUser},
      {"of no owner, as Wine makes a pipe without a descriptor", "", "an unknown account"},
      {"owned by a group, as Wine makes one with a descriptor that names no owner",
       "D:(A;;GA;;;WD)"},
      {"the client's user's, without a label: at medium", Format("O:%s", own.c_str())},
      {"the client's user's, at low", Format("O:%sS:(ML;;NW;;;LW)", own.c_str())},
      {"the client's user's, letting in app packages",
       Format("O:%sD:(A;;GA;;;%s)(A;;GA;;;S-1-15-2-1)S:(ML;;NW;;;%s)", own.c_str(), own.c_str(),
              level.c_str())},
  };
  for (const auto& [what, security, runBy] : cases) {
    g_traced.clear();
    g_pMailSlot.Reset();
    g_pAdmMailSlot.reset();
    ScriptedPeer peer(ScriptedPeer::kConfiguration, PIPE_UNLIMITED_INSTANCES, security),
        elevation(ScriptedPeer::kElevation, PIPE_UNLIMITED_INSTANCES, security);
    peer.ScriptPings();
    const LONG results[] = {
        OnceFree(kConfigurationPipe, WQSP_GetMailSlot),
        OnceFree(kConfigurationPipe, WQSP_StartServer),
        OnceFree(kConfigurationPipe, [] { return CQ9IxaMailSlot().Initialize(); }),
        OnceFree(kElevationPipe, WQSP_GetAdmMailSlot),
        OnceFree(kElevationPipe, [] { return CQ9IxaAdm32MailSlot().Initialize(); })};
    EXPECT_THAT(results, testing::Each(LONG{ERROR_ACCESS_DENIED})) << what;
    EXPECT_FALSE(g_pMailSlot || g_pAdmMailSlot) << what;
    EXPECT_TRUE(WaitUntil([&] { return peer.ClientCount() == 0 && elevation.ClientCount() == 0; }));
    EXPECT_EQ(peer.RequestCount(), 0u) << what;
    EXPECT_TRUE(Traced(
        Format(R"(refused the server of \\.\pipe\Q9IxaSRVPIPE64: process %lu, %s, run by %s)",
               GetCurrentProcessId(), ModulePath(nullptr).c_str(), runBy.c_str())))
        << what;
    EXPECT_TRUE(Traced(R"(refused the server of \\.\pipe\Q9IxaSRVPIPE:)")) << what;
  }

  // A refusal keeps nothing: the next server is asked afresh.
  ScriptedPeer peer;
  peer.ScriptPings();
  EXPECT_EQ(WQSP_GetMailSlot(), 0);
  EXPECT_EQ(peer.TakeRequests(), std::vector<wire::Bytes>{"\x10"});
}

// Makes an instance of the elevation pipe that another user owns, hands it to the process named on
// the command line, says there under which handle, and ends.
CHILD_TEST(HandsThePipeOnAndEnds) {
  const char* parent = std::strstr(GetCommandLineA(), kParent);
  ASSERT_TRUE(parent);
  const DWORD parentId = std::strtoul(parent + std::strlen(kParent), nullptr, 10);
  const UniqueHandle to(OpenProcess(PROCESS_DUP_HANDLE, FALSE, parentId));
  UniqueLocal descriptor;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
      Format("O:%s", kOtherUser), SDDL_REVISION_1, descriptor.Put(), nullptr));
  SECURITY_ATTRIBUTES security = {sizeof security, descriptor.Get(), FALSE};
  const UniqueHandle pipe(CreateNamedPipeA(kElevationPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 1,
                                           0, 0, 0, &security));
  HANDLE handed = nullptr;
  ASSERT_TRUE(to && pipe &&
              DuplicateHandle(GetCurrentProcess(), pipe.Get(), to.Get(), &handed, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  reg::Put(kHandOver, {{"pipe", Format("%lu", HandleToULong(handed))}});
}

// The maker runs the very program that the client would start, but has ended: its id may name
// anybody by now, so its program vouches for nothing.
TEST_F(Trust, AServerThatHasEndedIsNotTrusted) {
  const char folder[] = R"(C:\Elevation)";
  const CString program = CString(folder) + "\\" + kElevationServer;
  ASSERT_TRUE(CreateDirectoryA(folder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(CopyFileA(ModulePath(nullptr), program, FALSE));
  reg::Put(R"(SOFTWARE\VORMANT\Shared Tools\Q9RTK)", {{"Path", folder}});

  ChildProcess child("HandsThePipeOnAndEnds", User::kSame,
                     Format("%s%lu", kParent, GetCurrentProcessId()), ToWide(program).c_str());
  ASSERT_TRUE(child.Passes());
  const UniqueHandle pipe(
      ULongToHandle(std::strtoul(reg::Get(kHandOver, "pipe").value_or(""), nullptr, 10)));
  reg::Erase(kHandOver);
  ASSERT_TRUE(pipe);
  EXPECT_EQ(CQ9IxaAdm32MailSlot().Initialize(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(Traced(Format("process %lu, an unknown program", GetProcessId(child.Handle()))));
  reg::Erase(R"(SOFTWARE\VORMANT\Shared Tools)");
}

// Whoever runs our server, its pipe may name any owner.
const auto g_getSecurityInfo =
    FindEntry<decltype(GetSecurityInfo)>(GetModuleHandleA("advapi32.dll"), "GetSecurityInfo");
DWORD WINAPI ReportAnotherOwner(HANDLE object, SE_OBJECT_TYPE type, SECURITY_INFORMATION wanted,
                                PSID* owner, PSID* group, PACL* access, PACL* label,
                                PSECURITY_DESCRIPTOR* descriptor) {
  static const UniqueLocal other = [] {
    UniqueLocal sid;
    ConvertStringSidToSidA(kOtherUser, sid.Put());
    return sid;
  }();
  const DWORD result =
      g_getSecurityInfo(object, type, wanted, owner, group, access, label, descriptor);
  if (owner) *owner = other.Get();
  return result;
}

// The last test, since the server stays.
TEST_F(Trust, OurServerIsTrustedWhoeverRunsIt) {
  m_startIsOver.Reset();
  const ImportHook otherOwner("GetSecurityInfo", ReportAnotherOwner);
  ASSERT_TRUE(WaitUntil([] { return WQSP_StartServer() == 0; }));
  GuardedBuffer value;
  EXPECT_EQ(g_pMailSlot->SendWQSPSetValue("Trusted", "yes"), 0);
  EXPECT_EQ(g_pMailSlot->SendWQSPPWQSPGetValue("Trusted", value.data(), &value.size), 0);
  EXPECT_EQ(value.Text(), "yes");
  EXPECT_FALSE(Traced("refused"));
}

}  // namespace
