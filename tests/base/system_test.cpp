#include "base/Compatib.h"
#include "base/q9ports.h"
#include "base/q9tssrv.h"
#include "base/shared_security.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/import_hook.h"

namespace {

using testing::ElementsAre;

constexpr DWORD k9x = VER_PLATFORM_WIN32_WINDOWS;
constexpr DWORD kNT = VER_PLATFORM_WIN32_NT;

OsVersion g_version;

BOOL WINAPI ReportVersion(OSVERSIONINFOA* info) {
  if (!g_version.IsKnown() || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA)) return FALSE;
  auto& extended = *reinterpret_cast<OSVERSIONINFOEXA*>(info);
  extended.dwPlatformId = g_version.platform;
  extended.dwMajorVersion = g_version.major;
  extended.dwMinorVersion = g_version.minor;
  extended.dwBuildNumber = g_version.build;
  extended.wSuiteMask = g_version.suites;
  return TRUE;
}

// Asks the exports, each of which reads the version anew.
CString TestsPassedBy(const OsVersion& version) {
  g_version = version;
  const ImportHook hook("GetVersionExA", ReportVersion);
  return Format("%s%s%s%s%s%s%s", WQSP_IsPnPOs() ? "PnP " : "", WQSP_IsWNT4() ? "NT4 " : "",
                WQSP_IsW2K() ? "2K " : "", WQSP_IsW2KPOrGreater() ? "2K+ " : "",
                WQSP_IsServer2008() ? "2008 " : "", WQSP_IsVista() ? "Vista+ " : "",
                WQSP_IsTerminalServicesEnabled() ? "TS " : "");
}

TEST(Version, PassesTheTestsOfItsGeneration) {
  const std::pair<OsVersion, const char*> cases[] = {
      {{}, ""},
      {{k9x, 4, 10}, "PnP "},
      {{kNT, 4, 0}, "NT4 "},
      {{kNT, 5, 0}, "PnP 2K 2K+ "},
      {{kNT, 5, 1}, "PnP 2K+ "},
      {{kNT, 6, 0}, "PnP 2K+ 2008 Vista+ "},
      {{kNT, 10, 0}, "PnP 2K+ Vista+ "},
      {{kNT, 6, 1, 7601, VER_SUITE_TERMINAL | VER_SUITE_ENTERPRISE}, "PnP 2K+ Vista+ TS "},
  };
  for (const auto& [version, passed] : cases) EXPECT_EQ(TestsPassedBy(version), passed);
  EXPECT_EQ(OsVersion{.suites = VER_SUITE_TERMINAL | VER_SUITE_ENTERPRISE}.TerminalServices(), 16);
  // Wine is NT 6.1.
  EXPECT_TRUE(WQSP_IsVista());
  EXPECT_FALSE(WQSP_IsServer2008());
}

TEST(Version, PlatformComesWithTheBuildNumber) {
  DWORD platform = 0, build = 0;
  EXPECT_EQ(WQSP_GetPlatform(platform, build), 0);
  EXPECT_EQ(platform, kNT);
  EXPECT_EQ(build, HIWORD(GetVersion()));

  g_version = {};
  const ImportHook hook("GetVersionExA", ReportVersion);
  EXPECT_EQ(WQSP_GetPlatform(platform, build), WQSP_ERR_FAILED);
  EXPECT_EQ(std::pair(platform, build), std::pair(kNT, DWORD{HIWORD(GetVersion())}));
}

CHILD_TEST(IsNoAdministrator) { EXPECT_FALSE(IsAdmin()); }

BOOL WINAPI HasNoLinkedToken(HANDLE, TOKEN_INFORMATION_CLASS, void*, DWORD, DWORD*) {
  SetLastError(ERROR_NO_SUCH_LOGON_SESSION);
  return FALSE;
}

CHILD_TEST(IsAStandardUser) {
  const ImportHook hook("GetTokenInformation", HasNoLinkedToken);
  BOOL isAdmin = TRUE;
  EXPECT_EQ(WQSP_IsUserAdmin(&isAdmin), S_OK);
  EXPECT_FALSE(isAdmin);
}

// Wine links every token to one with all groups, as Windows does for an administrator's.
CHILD_TEST(IsAFilteredAdministrator) {
  BOOL isAdmin = FALSE;
  EXPECT_EQ(WQSP_IsUserAdmin(&isAdmin), S_OK);
  EXPECT_TRUE(isAdmin);
}

TEST(Administrator, IsKnownAlsoBehindAFilteredToken) {
  EXPECT_TRUE(IsAdmin());
  for (const char* test : {"IsNoAdministrator", "IsAStandardUser", "IsAFilteredAdministrator"}) {
    EXPECT_TRUE(ChildProcess(test, User::kRestricted).Passes()) << test;
  }
}

TEST(SharedObjects, LetEveryoneUseButNotControlThem) {
  BOOL present = FALSE, defaulted = FALSE;
  ACL* list = nullptr;
  void* entry = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(g_sa.lpSecurityDescriptor, &present, &list, &defaulted));
  ASSERT_TRUE(list && list->AceCount == 1 && GetAce(list, 0, &entry));
  auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
  EXPECT_TRUE(IsWellKnownSid(&allowed->SidStart, WinWorldSid));
  EXPECT_EQ(allowed->Mask, DWORD{SYNCHRONIZE | READ_CONTROL | 0x7});
}

TEST(Sessions, AreOnlyTheConsoleUntilTheServicesAreLoaded) {
  DWORD own = 0;
  ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &own));
  CTerminalServer server;
  EXPECT_EQ(server.GetCurrentSession(), own);
  EXPECT_EQ(CTerminalServer({kNT, 5, 1}).GetCurrentSession(), 0u);

  CString user, station;
  server.GetSessionUserName(user, own, nullptr);
  server.GetSessionStationName(station, own, nullptr);
  EXPECT_EQ(user + '/' + station, "NO Name/Console");
  EXPECT_TRUE(server.EnumerateSessions());
  EXPECT_EQ(server.GetSessionCount(), 1u);
  EXPECT_STREQ(server.GetSessionInfo(5)->pWinStationName, "Console");

  CTerminalServer::LoadTerminalServices();
  ASSERT_TRUE(CTerminalServer::IsLoaded());
  server.GetSessionUserName(user, own, nullptr);
  EXPECT_EQ(user, std::getenv("USERNAME"));
  EXPECT_TRUE(server.EnumerateSessions());
  EXPECT_EQ(server.GetSessionId(server.GetSessionCount()), 0u);

  CTerminalServer::UnloadTerminalServices();
  EXPECT_FALSE(CTerminalServer::IsLoaded());
}

int WINAPI SeenFromAfar(int index) { return index == SM_REMOTESESSION; }

TEST(Sessions, ARemoteOneIsToldByWindowsMetrics) {
  EXPECT_EQ(CTerminalServer::IsRemoteSession(), 0);
  const ImportHook metrics("GetSystemMetrics", SeenFromAfar);
  EXPECT_NE(CTerminalServer::IsRemoteSession(), 0);
}

HANDLE WINAPI OpenAllButCom2(const char* name, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD,
                             HANDLE) {
  const bool opens = StartsWithNoCase(name, R"(\\.\)") && !ContainsNoCase(name, "COM2");
  return opens ? CreateEventA(nullptr, FALSE, FALSE, nullptr) : INVALID_HANDLE_VALUE;
}

TEST(Ports, AreListedInTextOrderWithTheBusyOnesMarked) {
  constexpr char kSerial[] = R"(Hardware\DeviceMap\SerialComm)";
  constexpr char kParallel[] = R"(Hardware\DeviceMap\Parallel Ports)";
  reg::Erase(kSerial);
  reg::Erase(kParallel);
  reg::Put(kSerial, {{R"(\Device\Serial0)", "COM1"},
                     {R"(\Device\Serial1)", "COM2"},
                     {R"(\Device\Serial10)", "COM11"},
                     {R"(\Device\VCP0)", "COM27"},
                     {R"(\Device\Modem0)", "other"}});
  reg::Put(kParallel, {{R"(\Device\Parallel0)", R"(\DosDevices\LPT1)"}});
  const ImportHook open("CreateFileA", OpenAllButCom2);

  CStringList ports;
  EXPECT_EQ(WQSP_GetPortList(ports, "lpt"), 0);
  EXPECT_THAT(ports, ElementsAre("LPT1,LPT1"));
  WQSP_GetPortList(ports, nullptr);
  EXPECT_THAT(ports, ElementsAre("COM1,COM1", "COM11,COM11", "COM2,*COM2", "COM27,COM27"));
  GetPortList(ports, PORT_PARALLEL);
  EXPECT_THAT(ports, ElementsAre("LPT1,LPT1"));
}

}  // namespace
