#include "base/shared_security.h"

#include <sddl.h>

#include <algorithm>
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

// What GetTokenInformation gives of `kind`; empty when it gives nothing.
std::vector<BYTE> TokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  DWORD size = 0;
  GetTokenInformation(token, kind, nullptr, 0, &size);
  std::vector<BYTE> information(size);
  if (size == 0 || !GetTokenInformation(token, kind, information.data(), size, &size)) return {};
  return information;
}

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

CString SidText(PSID sid) {
  UniqueLocal text;
  if (!sid || !ConvertSidToStringSidA(sid, reinterpret_cast<char**>(text.Put()))) return {};
  return static_cast<const char*>(text.Get());
}

CString AccountOf(HANDLE token) {
  const std::vector<BYTE> user = TokenInformation(token, TokenUser);
  return user.empty() ? CString()
                      : SidText(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
}

UniqueHandle CallersToken() {
  UniqueHandle token;
  if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, token.Put())) return token;
  if (GetLastError() == ERROR_NO_TOKEN)
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put());
  return token;
}

std::optional<DWORD> IntegrityOf(HANDLE token) {
  const std::vector<BYTE> label = TokenInformation(token, TokenIntegrityLevel);
  if (label.empty()) return {};
  return IntegrityOfLabel(reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(label.data())->Label.Sid);
}

std::optional<DWORD> IntegrityOfLabel(PSID label) {
  const SID_IDENTIFIER_AUTHORITY labels = SECURITY_MANDATORY_LABEL_AUTHORITY;
  if (!label || !IsValidSid(label) || *GetSidSubAuthorityCount(label) != 1 ||
      !std::ranges::equal(GetSidIdentifierAuthority(label)->Value, labels.Value)) {
    return {};
  }
  return *GetSidSubAuthority(label, 0);
}

std::optional<bool> IsAppContainer(HANDLE token) {
  DWORD appContainer = 0, size = 0;
  if (GetTokenInformation(token, TokenIsAppContainer, &appContainer, sizeof appContainer, &size)) {
    return appContainer != 0;
  }
  // App containers came with the question: an older Windows knows neither.
  if (GetLastError() == ERROR_INVALID_PARAMETER) return false;
  return {};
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
