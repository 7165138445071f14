#include "base/q9tssrv.h"

#include "framework/module.h"
#include "framework/text.h"

namespace {

struct TerminalServices {
  UniqueLibrary library;
  decltype(&WTSFreeMemory) freeMemory = nullptr;
  decltype(&WTSQuerySessionInformationA) querySession = nullptr;
  decltype(&WTSEnumerateSessionsA) enumerateSessions = nullptr;
};

TerminalServices g_services;

void ReportToDebugger(const char* what) {
  OutputDebugStringA(Format("%s, error %lu\n", what, GetLastError()));
}

}  // namespace

BOOL CTerminalServer::LoadTerminalServices() {
  if (IsLoaded()) return TRUE;
  g_services.library.Reset(LoadLibraryExA("wtsapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (const HMODULE library = g_services.library.Get()) {
    g_services.freeMemory = FindEntry<decltype(WTSFreeMemory)>(library, "WTSFreeMemory");
    g_services.querySession =
        FindEntry<decltype(WTSQuerySessionInformationA)>(library, "WTSQuerySessionInformationA");
    g_services.enumerateSessions =
        FindEntry<decltype(WTSEnumerateSessionsA)>(library, "WTSEnumerateSessionsA");
  } else {
    ReportToDebugger("Cannot load wtsapi32.dll");
  }
  if (!IsLoaded()) ReportToDebugger("Terminal services are not available");
  return TRUE;
}

BOOL CTerminalServer::UnloadTerminalServices() {
  g_services = {};
  return TRUE;
}

BOOL CTerminalServer::IsLoaded() {
  return g_services.freeMemory && g_services.querySession && g_services.enumerateSessions;
}

BOOL CTerminalServer::IsInstalled() {
  return IsLoaded() &&
         (OsVersion::Current().suites & (VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS));
}

int CTerminalServer::IsRemoteSession() { return GetSystemMetrics(SM_REMOTESESSION); }

DWORD CTerminalServer::GetCurrentSession() const {
  DWORD session = 0;
  const bool hasSessions = IsInstalled() || IsVistaOrLater();
  return hasSessions && ProcessIdToSessionId(GetCurrentProcessId(), &session) ? session : 0;
}

LONG CTerminalServer::GetSessionUserName(CString& name, DWORD session, HANDLE server) {
  name = QueryText(session, server, WTSUserName, "NO Name");
  return ERROR_SUCCESS;
}

LONG CTerminalServer::GetSessionStationName(CString& name, DWORD session, HANDLE server) {
  name = QueryText(session, server, WTSWinStationName, "");
  if (name.IsEmpty()) name = "Console";
  return ERROR_SUCCESS;
}

BOOL CTerminalServer::EnumerateSessions() {
  m_pSessions.Reset();
  m_nSessions = IsLoaded() ? 0 : 1;
  constexpr DWORD kRecordVersion = 1;
  return !IsLoaded() || g_services.enumerateSessions(WTS_CURRENT_SERVER_HANDLE, 0, kRecordVersion,
                                                     m_pSessions.Put(), &m_nSessions);
}

WTS_SESSION_INFOA* CTerminalServer::GetSessionInfo(DWORD index) {
  return IsLoaded() && m_pSessions && index < m_nSessions ? m_pSessions.Get() + index : &m_Console;
}

void CTerminalServer::FreeMemory(void* memory) {
  if (IsLoaded()) g_services.freeMemory(memory);
}

CString CTerminalServer::QueryText(DWORD session, HANDLE server, WTS_INFO_CLASS what,
                                   const char* fallback) {
  Owned<char*, FreeMemory> text;
  DWORD size = 0;
  return IsLoaded() && g_services.querySession(server, session, what, text.Put(), &size)
             ? text.Get()
             : fallback;
}
