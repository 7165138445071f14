#include "base/shared_security.h"

#include <sddl.h>

#include <vector>

#include "base/Compatib.h"
#include "base/names.h"
#include "framework/handle.h"
#include "framework/text.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr DWORD kSharedRights = SYNCHRONIZE | READ_CONTROL | MUTEX_MODIFY_STATE |
                                EVENT_MODIFY_STATE | SECTION_QUERY | SECTION_MAP_READ |
                                SECTION_MAP_WRITE;

SECURITY_DESCRIPTOR g_descriptor;
alignas(DWORD) BYTE g_accessList[sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + sizeof(SID)];

}  // namespace

bool InitSharedSecurity() {
  SID everyone = {SID_REVISION, 1, {SECURITY_WORLD_SID_AUTHORITY}, {SECURITY_WORLD_RID}};
  auto* accessList = reinterpret_cast<ACL*>(g_accessList);
  if (!InitializeAcl(accessList, sizeof g_accessList, ACL_REVISION) ||
      !AddAccessAllowedAce(accessList, ACL_REVISION, kSharedRights, &everyone) ||
      !InitializeSecurityDescriptor(&g_descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&g_descriptor, TRUE, accessList, FALSE)) {
    return false;
  }
  g_sa = {.nLength = sizeof g_sa, .lpSecurityDescriptor = &g_descriptor, .bInheritHandle = TRUE};
  return true;
}

CString MachineWideName(const char* name) {
  return sKeyConcat(WQSP_IsW2KPOrGreater() ? kGlobalNamespace : "", name);
}

CString AccountOf(HANDLE token) {
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  UniqueLocal text;
  if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size) ||
      !ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid,
                              reinterpret_cast<char**>(text.Put()))) {
    return {};
  }
  return static_cast<const char*>(text.Get());
}

CString CallersAccount() {
  UniqueHandle token;
  if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, token.Put())) {
    if (GetLastError() != ERROR_NO_TOKEN) return {};
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) return {};
  }
  return AccountOf(token.Get());
}

CString AccountName(const CString& account) {
  UniqueLocal sid;
  if (!ConvertStringSidToSidA(account, sid.Put())) return account;
  char name[256], domain[256];
  DWORD nameSize = sizeof name, domainSize = sizeof domain;
  SID_NAME_USE use;
  if (!LookupAccountSidA(nullptr, sid.Get(), name, &nameSize, domain, &domainSize, &use)) {
    return account;
  }
  return domainSize ? Format("%s\\%s", domain, name) : CString(name);
}
