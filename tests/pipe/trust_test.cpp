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
constexpr char kStandIn[] = R"(SOFTWARE\VORMANT\StandIn)";
constexpr char kShared[] = R"(SOFTWARE\VORMANT\Shared Tools)";
constexpr char kParent[] = "--parent=";
constexpr DWORD kLow = SECURITY_MANDATORY_LOW_RID;
constexpr DWORD kMedium = SECURITY_MANDATORY_MEDIUM_RID;
constexpr DWORD kHigh = SECURITY_MANDATORY_HIGH_RID;
constexpr DWORD kSystem = SECURITY_MANDATORY_SYSTEM_RID;

// A path of this PC as the kernel names the program of a process that runs from it.
std::wstring KernelName(const CString& path) {
  wchar_t device[MAX_PATH] = {};
  EXPECT_TRUE(QueryDosDeviceW(ToWide(path.Left(2)).c_str(), device, MAX_PATH)) << path.c_str();
  return device + ToWide(path.Mid(2));
}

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
    FindEntry<decltype(GetShortPathNameW)>(GetModuleHandleA("kernel32.dll"), "GetShortPathNameW");
DWORD WINAPI SeeShortPath(const wchar_t* path, wchar_t* buffer, DWORD size) {
  g_reached.push_back(ToAnsi(path));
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

// The names as Windows reports a process's program. Under Wine no program can run from a folder
// whose name ends in a dot, but on Windows one can, and Win32 would drop the dot.
TEST(TrustRule, KnowsOurProgramOnlyByTheKernelsNameOfTheFileThatItWouldStart) {
  const CString expected = SuiteFile("pipe_witness.exe");
  const CString shortName =
      AskText([&](char* buffer, DWORD size) { return GetShortPathNameA(expected, buffer, size); });
  ASSERT_NE(ToUpper(shortName), ToUpper(expected));
  const std::wstring ours = KernelName(expected), folder = ours.substr(0, ours.rfind(L'\\')),
                     file = L"\\pipe_witness.exe";
  // The code page spells a full-width letter and the Greek epsilon as the plain letters.
  std::wstring fullWidth = folder;
  wchar_t& letter = fullWidth[fullWidth.rfind(L'\\') + 1];
  ASSERT_TRUE(iswalpha(letter) && letter < 0x80);
  letter += 0xFEE0;
  std::wstring otherCase = ours;
  CharLowerW(otherCase.data());
  const std::wstring volume = KernelName("C:"), ourVolume = ours.substr(0, ours.find(L'\\', 8));
  const CString missing = R"(C:\nowhere\q9ixasrv64x.exe)";
  const struct {
    const char* what;
    std::wstring image;
    bool trusted;
    CString expectedProgram = {};
  } cases[] = {
      {"ours", ours, true},
      {"ours, in other case", otherCase, true},
      {"ours, by its short name", KernelName(shortName), true},
      {"ours, by its short name in a long folder", folder + L"\\" + ToWide(LastPathPart(shortName)),
       true},
      {"ours, as Win32 names it", ToWide(expected), false},
      {R"(ours, as "\\?\" names it)", L"\\\\?\\" + ToWide(expected), false},
      {R"(ours, as "\??\" names it)", L"\\??\\" + ToWide(expected), false},
      {"ours, through the global root", L"\\\\?\\GLOBALROOT" + ours, false},
      {"a folder whose name ends in a dot", folder + L"." + file, false},
      {"a folder whose name ends in a blank", folder + L" " + file, false},
      {"a name that ends in a dot", ours + L".", false},
      {"a name that ends in a blank", ours + L" ", false},
      {"a stream of a file of our name", ours + L":x", false},
      {"the unnamed stream of a file of our name", ours + L"::$DATA", false},
      {"a folder named by a dot", folder + L"\\." + file, false},
      {"an empty part", folder + L"\\" + file, false},
      {"a full-width letter in a folder's name", fullWidth + file, false},
      {"a Greek letter in the name", folder + L"\\pipe_witn\u03B5ss.exe", false},
      {"our path on another volume",
       (volume == ourVolume ? KernelName("Z:") : volume) + ours.substr(ourVolume.size()), false},
      {"a folder of this PC that is not ours", KernelName(R"(C:\host\pipe_witness.exe)"), false},
      {"a share", L"\\Device\\Mup\\host\\share\\pipe_witness.exe", false},
      {"unknown", L"", false},
      {"ours, but missing", KernelName(missing), false, missing},
      // Nothing of another machine, removable disk or device is opened, not even ours.
      {"a mapped drive, where the search found ours", L"\\Device\\Mup\\host\\pipe_witness.exe",
       false, R"(M:\host\pipe_witness.exe)"},
      {"a removable disk, where the search found ours",
       L"\\Device\\Harddisk9\\host\\pipe_witness.exe", false, R"(R:\host\pipe_witness.exe)"},
      {"a share, where the search found ours", L"\\Device\\Mup\\host\\share\\pipe_witness.exe",
       false, R"(\\host\share\pipe_witness.exe)"},
      {"a device's reserved name, where the search found ours", L"\\Device\\Serial0", false,
       R"(C:\host\COM1)"},
  };

  const ImportHook files("CreateFileA", SeeCreateFile), drives("GetDriveTypeA", SeeDriveType),
      shortNames("GetShortPathNameW", SeeShortPath);
  for (const auto& [what, image, trusted, expectedProgram] : cases) {
    g_reached.clear();
    // Another user's server, whose token the client cannot read: its program alone decides.
    const ServerFacts server = {.image = image, .owner = kOtherUser, .integrity = kMedium};
    const CString program = expectedProgram.IsEmpty() ? expected : expectedProgram;
    EXPECT_EQ(MayServe(server, program, {kClient, kHigh}), trusted) << what;
    for (const CString& path : g_reached) {
      EXPECT_THAT(path.c_str(), Not(HasSubstr("host"))) << what;
      EXPECT_THAT(path.c_str(), Not(HasSubstr("COM1"))) << what;
    }
  }
}

TEST(TrustRule, TrustsNothingBelowMediumOrInASandboxByAnyRule) {
  const CString expected = SuiteFile("pipe_witness.exe");
  const TokenFacts medium = {kMedium}, high = {kHigh};
  // Each rule, with a token that the client may read. A client at high trusts our program that its
  // user started at medium.
  const struct {
    const char* rule;
    ServerFacts server;
  } rules[] = {
      {"our program",
       {.image = KernelName(expected), .owner = kClient, .integrity = kMedium, .token = medium}},
      {"LocalSystem", {.owner = "S-1-5-18", .integrity = kSystem, .token = TokenFacts{kSystem}}},
      {"the administrators", {.owner = "S-1-5-32-544", .integrity = kHigh, .token = high}},
      {"the client's user", {.owner = kClient, .integrity = kHigh, .token = high}},
  };
  const struct {
    const char* fault;
    void (*apply)(ServerFacts& server);
  } faults[] = {
      {"a pipe at low", [](ServerFacts& server) { server.integrity = kLow; }},
      {"a pipe whose label cannot be read", [](ServerFacts& server) { server.integrity.reset(); }},
      {"a token at low", [](ServerFacts& server) { server.token->integrity = kLow; }},
      {"a restricted token", [](ServerFacts& server) { server.token->restricted = true; }},
      {"an app container's token", [](ServerFacts& server) { server.token->appContainer = true; }},
  };
  for (const auto& [rule, server] : rules) {
    EXPECT_TRUE(MayServe(server, expected, {kClient, kHigh})) << rule;
    for (const auto& [fault, apply] : faults) {
      ServerFacts faulty = server;
      apply(faulty);
      EXPECT_FALSE(MayServe(faulty, expected, {kClient, kHigh})) << rule << ", " << fault;
    }
  }
}

TEST(TrustRule, GoesByAnOwnerThatCouldDoHarmAnywayAndByTheTokenOfTheClientsOwnUser) {
  const CString ours = SuiteFile("pipe_witness.exe");
  // A pipe of `owner` at `level`, made by another program than ours.
  const auto made = [](const char* owner, std::optional<DWORD> level,
                       std::optional<TokenFacts> token) {
    return ServerFacts{.image = KernelName(ModulePath(nullptr)),
                       .owner = owner,
                       .integrity = level,
                       .token = token};
  };
  const TokenFacts medium = {kMedium}, high = {kHigh}, system = {kSystem};
  const ClientFacts low = {kClient, kLow}, atMedium = {kClient, kMedium};
  const struct {
    const char* what;
    ServerFacts server;
    bool trusted;
    ClientFacts client = {kClient, kHigh};
  } cases[] = {
      {"our program of another account, token hidden",
       {.image = KernelName(ours), .owner = kOtherUser, .integrity = kMedium},
       true},
      {"our program of the client's user, token hidden",
       {.image = KernelName(ours), .owner = kClient, .integrity = kHigh},
       false},
      {"our program, owner and token unknown",
       {.image = KernelName(ours), .integrity = kHigh},
       false},
      {"our program, the client's account unknown",
       {.image = KernelName(ours), .owner = kOtherUser, .integrity = kMedium},
       false,
       {}},

      {"the client's user, at its level", made(kClient, kHigh, high), true},
      {"the client's user, above its level", made(kClient, kSystem, system), true},
      {"the client's user, a pipe below its level", made(kClient, kMedium, high), false},
      {"the client's user, a token below its level", made(kClient, kHigh, medium), false},
      {"the client's user, token hidden", made(kClient, kHigh, {}), false},
      {"the client's user, both at medium", made(kClient, kMedium, medium), true, atMedium},
      {"the client's user, both at low", made(kClient, kLow, TokenFacts{kLow}), false, low},
      {"the client's user, label unknown", made(kClient, {}, high), false},
      {"the client's user, the client's level unknown",
       made(kClient, kHigh, high),
       false,
       {kClient}},
      {"another user", made(kOtherUser, kHigh, high), false},
      {"another user, token hidden", made(kOtherUser, kHigh, {}), false},
      {"LocalSystem, token hidden", made("S-1-5-18", kSystem, {}), true},
      {"the administrators, token hidden", made("S-1-5-32-544", kMedium, {}), true},
      {"owner unknown", made("", kHigh, high), false},
      {"nothing known, of either", {}, false, {}},
  };
  for (const auto& [what, server, trusted, client] : cases) {
    EXPECT_EQ(MayServe(server, ours, client), trusted) << what;
  }
}

std::vector<std::string> g_traced;
void WINAPI SeeDebuggerLine(const char* line) { g_traced.push_back(line); }

// What Wine cannot make: a token that is restricted, an app container's or below high. Primary
// tokens, of the suite's process and of the servers, say what g_said says; the token of a thread
// that acts for someone stays as it is.
struct Said {
  bool restricted = false;
  bool appContainer = false;
  std::optional<DWORD> level = {};
};
Said g_said;
const auto g_tokenInformation = FindEntry<decltype(GetTokenInformation)>(
    GetModuleHandleA("advapi32.dll"), "GetTokenInformation");
bool IsPrimary(HANDLE token) {
  TOKEN_TYPE type = TokenImpersonation;
  DWORD size = 0;
  return g_tokenInformation(token, TokenType, &type, sizeof type, &size) && type == TokenPrimary;
}
template <class Information>
BOOL Answer(const Information& answer, void* information, DWORD size, DWORD* needed) {
  *needed = sizeof answer;
  if (size < sizeof answer) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(information, &answer, sizeof answer);
  return TRUE;
}
BOOL WINAPI SayIfRestricted(HANDLE token) { return g_said.restricted && IsPrimary(token); }
BOOL WINAPI SayOfTokens(HANDLE token, TOKEN_INFORMATION_CLASS kind, void* information, DWORD size,
                        DWORD* needed) {
  if (!IsPrimary(token)) return g_tokenInformation(token, kind, information, size, needed);
  if (kind == TokenIsAppContainer && g_said.appContainer) {
    return Answer(DWORD{TRUE}, information, size, needed);
  }
  const BOOL result = g_tokenInformation(token, kind, information, size, needed);
  if (result && kind == TokenIntegrityLevel && g_said.level) {
    *GetSidSubAuthority(static_cast<TOKEN_MANDATORY_LABEL*>(information)->Label.Sid, 0) =
        *g_said.level;
  }
  return result;
}

// While it lives, primary tokens say what g_said says.
struct SayingTokens {
  ImportHook information{"GetTokenInformation", SayOfTokens};
  ImportHook restricted{"IsTokenRestricted", SayIfRestricted};
};

class Trust : public testing::Test {
 protected:
  Trust() {
    reg::Put(kKeyTraceParams, {{"Level", "0xFFFFFFFF"}, {"Format", "TEXT"}, {"Output", "DBG"}});
    Q9TRC_SettingsChanged();
    g_traced.clear();
    g_said = {};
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
// suite's own user is an administrator: only the pipe's owner and label, and its maker's token, let
// it in.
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
    Said said = {};
  } cases[] = {
      {"another user's", Format("O:%sS:(ML;;NW;;;%s)", kOtherUser, level.c_str()), kOtherUser},
      {"of no owner, as Wine makes a pipe without a descriptor", "", "an unknown account"},
      {"owned by a group, as Wine makes one with a descriptor that names no owner",
       "D:(A;;GA;;;WD)"},
      {"the client's user's, without a label: at medium", Format("O:%s", own.c_str())},
      {"the client's user's, at low", Format("O:%sS:(ML;;NW;;;LW)", own.c_str())},
      {"the client's user's, labelled high only for what it would contain: at medium",
       Format("O:%sS:(ML;OICIIO;NW;;;HI)", own.c_str())},
      {"the client's user's, labelled by a SID that is no label",
       Format("O:%sS:(ML;;NW;;;S-1-5-12288)", own.c_str())},
      {"the client's user's, made with a restricted token",
       OwnUsersSecurity(),
       {},
       {.restricted = true}},
      {"the client's user's, made in an app container",
       OwnUsersSecurity(),
       {},
       {.appContainer = true}},
  };
  const SayingTokens tokens;
  const CString image = ToAnsi(KernelName(ModulePath(nullptr)));
  for (const auto& [what, security, runBy, said] : cases) {
    g_traced.clear();
    g_said = said;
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
               GetCurrentProcessId(), image.c_str(), runBy.c_str())))
        << what;
    EXPECT_TRUE(Traced(R"(refused the server of \\.\pipe\Q9IxaSRVPIPE:)")) << what;
  }

  // A refusal keeps nothing: the next server is asked afresh.
  g_said = {};
  ScriptedPeer peer;
  peer.ScriptPings();
  EXPECT_EQ(WQSP_GetMailSlot(), 0);
  EXPECT_EQ(peer.TakeRequests(), std::vector<wire::Bytes>{"\x10"});
}

// Wine runs every token at high. Here the process's token says medium, while the thread acts for
// a copy of it that stays at high: the client is whom the thread acts for.
TEST_F(Trust, AThreadThatActsForAnotherTokenJudgesByThatToken) {
  ScriptedPeer peer(ScriptedPeer::kConfiguration, PIPE_UNLIMITED_INSTANCES,
                    Format("O:%sS:(ML;;NW;;;ME)", OwnAccount().c_str()));
  peer.ScriptPings();
  g_said.level = kMedium;
  const SayingTokens tokens;
  {
    ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
    const ScopeExit revert([] { RevertToSelf(); });
    EXPECT_EQ(OnceFree(kConfigurationPipe, WQSP_GetMailSlot), ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(OnceFree(kConfigurationPipe, WQSP_GetMailSlot), 0);
  EXPECT_EQ(peer.TakeRequests(), std::vector<wire::Bytes>{"\x10"});
}

// The token of another account's process is hidden from a standard user.
const auto g_openProcessToken =
    FindEntry<decltype(OpenProcessToken)>(GetModuleHandleA("advapi32.dll"), "OpenProcessToken");
BOOL WINAPI HideOtherTokens(HANDLE process, DWORD access, HANDLE* token) {
  if (GetProcessId(process) == GetCurrentProcessId()) {
    return g_openProcessToken(process, access, token);
  }
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

// Serves the elevation pipe in another account's name until its client leaves, answers each
// request with success, and says how many bytes it read.
CHILD_TEST(ServesAsAnotherAccount) {
  UniqueLocal descriptor;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
      Format("O:%s", kOtherUser), SDDL_REVISION_1, descriptor.Put(), nullptr));
  SECURITY_ATTRIBUTES security = {sizeof security, descriptor.Get(), FALSE};
  const UniqueHandle pipe(CreateNamedPipeA(kElevationPipe, PIPE_ACCESS_DUPLEX,
                                           PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 0, 0, 0,
                                           &security));
  ASSERT_TRUE(pipe);
  ConnectNamedPipe(pipe.Get(), nullptr);
  DWORD read = 0, length = 0, written = 0;
  char request[1024];
  const wire::Bytes ok = wire::Ok();
  while (ReadFile(pipe.Get(), request, sizeof request, &length, nullptr)) {
    read += length;
    WriteFile(pipe.Get(), ok.data(), ok.size(), &written, nullptr);
  }
  reg::Put(kStandIn, {{"read", Format("%lu", read)}});
}

// On code page 1252, "C:\Ｅlevation" turns into "C:\Elevation", where our elevation server lies.
TEST_F(Trust, AnotherAccountsStandInInAFolderThatTheCodePageSpellsAsOursReadsNoByte) {
  const char ours[] = R"(C:\Elevation)";
  const std::wstring lookAlike = L"C:\\\xFF25levation", program = L"\\Q9IxaSRVx.exe";
  for (const std::wstring& folder : {ToWide(ours), lookAlike}) {
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(CopyFileW(ToWide(ModulePath(nullptr)).c_str(), (folder + program).c_str(), FALSE));
  }
  reg::Put(R"(SOFTWARE\VORMANT\Shared Tools\Q9RTK)", {{"Path", ours}});
  const ImportHook hidden("OpenProcessToken", HideOtherTokens);

  const struct {
    std::wstring folder;
    LONG result;
    const char* read;
  } cases[] = {{lookAlike, ERROR_ACCESS_DENIED, "0"}, {ToWide(ours), ERROR_SUCCESS, "1"}};
  for (const auto& [folder, result, read] : cases) {
    g_traced.clear();
    ChildProcess standIn("ServesAsAnotherAccount", User::kSame, "", (folder + program).c_str());
    ASSERT_TRUE(WaitUntil([] { return WaitNamedPipeA(kElevationPipe, 0); }));
    EXPECT_EQ(WQSP_GetAdmMailSlot(), result);
    EXPECT_EQ(bool(g_pAdmMailSlot), result == ERROR_SUCCESS);
    EXPECT_EQ(Traced(Format(R"(process %lu, %s\?levation\Q9IxaSRVx.exe, run by %s)",
                            GetProcessId(standIn.Handle()), ToAnsi(KernelName("C:")).c_str(),
                            kOtherUser)),
              result == ERROR_ACCESS_DENIED);
    g_pAdmMailSlot.reset();
    EXPECT_TRUE(standIn.Passes());
    EXPECT_EQ(reg::Get(kStandIn, "read"), read);
    reg::Erase(kStandIn);
  }
  reg::Erase(kShared);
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
  reg::Erase(kShared);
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

// The last test, since the server stays. What a sandbox starts runs with its token, our program
// too.
TEST_F(Trust, OurServerIsTrustedWhoeverRunsItOutsideASandbox) {
  m_startIsOver.Reset();
  const ImportHook otherOwner("GetSecurityInfo", ReportAnotherOwner);
  const SayingTokens tokens;
  const Said sandboxes[] = {{.restricted = true}, {.appContainer = true}, {.level = kLow}};
  g_said = sandboxes[0];
  ASSERT_TRUE(WaitUntil([] { return WQSP_StartServer() == ERROR_ACCESS_DENIED; }));
  for (const Said& said : sandboxes) {
    g_said = said;
    EXPECT_EQ(WQSP_StartServer(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(g_pMailSlot);
  }

  g_said = {};
  g_traced.clear();
  ASSERT_EQ(WQSP_StartServer(), 0);
  GuardedBuffer value;
  EXPECT_EQ(g_pMailSlot->SendWQSPSetValue("Trusted", "yes"), 0);
  EXPECT_EQ(g_pMailSlot->SendWQSPPWQSPGetValue("Trusted", value.data(), &value.size), 0);
  EXPECT_EQ(value.Text(), "yes");
  EXPECT_FALSE(Traced("refused"));
}

}  // namespace
