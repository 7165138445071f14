// The version of Windows as a record that answers the version tests, and the administrator tests.
#pragma once

#include "q9ixatdx/system.hpp"

struct OsVersion {
  // That of the running Windows. One that cannot be read is all zero and fails every test.
  static OsVersion Current();

  bool IsKnown() const { return major != 0; }
  bool IsNT() const { return platform == VER_PLATFORM_WIN32_NT; }
  bool Is9x() const { return platform == VER_PLATFORM_WIN32_WINDOWS; }

  bool IsPnPOs() const { return Is9x() || major >= 5; }
  bool IsWNT4() const { return IsNT() && major == 4; }
  bool IsW2K() const { return IsNT() && major == 5 && minor == 0; }
  bool IsW2KOrGreater() const { return IsNT() && major >= 5; }
  bool IsServer2008() const { return !Is9x() && major == 6 && minor == 0; }
  bool IsVistaOrGreater() const { return IsNT() && major >= 6; }
  BOOL TerminalServices() const { return suites & VER_SUITE_TERMINAL; }

  DWORD platform = 0;
  DWORD major = 0;
  DWORD minor = 0;
  DWORD build = 0;
  WORD suites = 0;
};

// Whether the user belongs to the administrators, also when the thread's token is a filtered one.
// A failure leaves the flag FALSE.
HRESULT WQSP_IsUserAdmin(BOOL* isAdmin);

// Whether the process's own token has the administrators' rights. FALSE, too, when its token is
// closed to the caller.
BOOL IsAdmin(HANDLE process = GetCurrentProcess());
