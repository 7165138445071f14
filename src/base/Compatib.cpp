#include "base/Compatib.h"

#include "framework/handle.h"
#include "q9ixatdx/results.h"

namespace {

HRESULT LastError() { return HRESULT_FROM_WIN32(GetLastError()); }

HRESULT IsInAdministrators(HANDLE token, BOOL* isMember) {
  alignas(SID) BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof administrators;
  const bool asked =
      CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) &&
      CheckTokenMembership(token, administrators, isMember);
  return asked ? S_OK : LastError();
}

// An administrator's filtered token is linked to one with all groups.
HRESULT IsLinkedTokenInAdministrators(BOOL* isMember) {
  UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) return LastError();

  TOKEN_LINKED_TOKEN linked = {};
  DWORD size = 0;
  if (!GetTokenInformation(token.Get(), TokenLinkedToken, &linked, sizeof linked, &size)) {
    const DWORD error = GetLastError();
    const bool hasNoLink =
        error == ERROR_NO_SUCH_LOGON_SESSION || error == ERROR_PRIVILEGE_NOT_HELD;
    return hasNoLink ? S_OK : HRESULT_FROM_WIN32(error);
  }
  const UniqueHandle linkedToken(linked.LinkedToken);
  return linkedToken ? IsInAdministrators(linkedToken.Get(), isMember) : S_OK;
}

}  // namespace

OsVersion OsVersion::Current() {
  OSVERSIONINFOEXA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) return {};
  return {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
          info.wSuiteMask};
}

LONG WQSP_GetPlatform(DWORD& platform, DWORD& build) {
  const OsVersion version = OsVersion::Current();
  if (!version.IsKnown()) return WQSP_ERR_FAILED;
  platform = version.platform;
  build = version.build;
  return ERROR_SUCCESS;
}

BOOL WQSP_IsPnPOs() { return OsVersion::Current().IsPnPOs(); }
BOOL WQSP_IsWNT4() { return OsVersion::Current().IsWNT4(); }
BOOL WQSP_IsW2K() { return OsVersion::Current().IsW2K(); }
BOOL WQSP_IsW2KPOrGreater() { return OsVersion::Current().IsW2KOrGreater(); }
BOOL WQSP_IsServer2008() { return OsVersion::Current().IsServer2008(); }
BOOL WQSP_IsVista() { return OsVersion::Current().IsVistaOrGreater(); }
BOOL WQSP_IsTerminalServicesEnabled() { return OsVersion::Current().TerminalServices(); }

HRESULT WQSP_IsUserAdmin(BOOL* isAdmin) {
  if (!isAdmin) return E_INVALIDARG;
  *isAdmin = FALSE;
  const HRESULT status = IsInAdministrators(nullptr, isAdmin);
  if (FAILED(status) || *isAdmin || !WQSP_IsVista()) return status;
  return IsLinkedTokenInAdministrators(isAdmin);
}

BOOL IsAdmin(HANDLE process) {
  // A copy of the process's token, so that a thread that acts for someone else goes on doing so.
  UniqueHandle token, copy;
  BOOL isMember = FALSE;
  return OpenProcessToken(process, TOKEN_DUPLICATE, token.Put()) &&
         DuplicateToken(token.Get(), SecurityImpersonation, copy.Put()) &&
         SUCCEEDED(IsInAdministrators(copy.Get(), &isMember)) && isMember;
}
