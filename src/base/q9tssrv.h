// CTerminalServer: terminal-server sessions. Until wtsapi32.dll is loaded it knows only the
// console.
#pragma once

#include <windows.h>
#include <wtsapi32.h>

#include "base/Compatib.h"
#include "framework/cstring.h"
#include "framework/handle.h"

class CTerminalServer {
 public:
  explicit CTerminalServer(OsVersion version = OsVersion::Current()) : m_version(version) {}
  // The console's record points into the object itself.
  CTerminalServer(const CTerminalServer&) = delete;
  CTerminalServer& operator=(const CTerminalServer&) = delete;

  // For the whole process, and without a lock. Both always return TRUE; IsLoaded tells the outcome.
  static BOOL LoadTerminalServices();
  static BOOL UnloadTerminalServices();
  static BOOL IsLoaded();

  static BOOL IsInstalled();
  static int IsRemoteSession();
  BOOL IsVistaOrLater() const { return m_version.IsVistaOrGreater(); }

  // The session of this process; 0 when it cannot be told.
  DWORD GetCurrentSession() const;

  // Always 0. A name that cannot be told is "NO Name" for the user and "Console" for the station.
  static LONG GetSessionUserName(CString& name, DWORD session, HANDLE server);
  static LONG GetSessionStationName(CString& name, DWORD session, HANDLE server);

  // Takes the list of sessions. An index outside it gives the console's record.
  BOOL EnumerateSessions();
  DWORD GetSessionCount() const { return m_nSessions; }
  WTS_SESSION_INFOA* GetSessionInfo(DWORD index);
  DWORD GetSessionId(DWORD index) { return GetSessionInfo(index)->SessionId; }

 private:
  static void FreeMemory(void* memory);
  static CString QueryText(DWORD session, HANDLE server, WTS_INFO_CLASS what, const char* fallback);

  OsVersion m_version;
  Owned<WTS_SESSION_INFOA*, FreeMemory> m_pSessions;
  char m_consoleName[8] = "Console";
  WTS_SESSION_INFOA m_Console = {0, m_consoleName, WTSActive};
  DWORD m_nSessions = 0;
};
