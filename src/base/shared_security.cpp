#include "base/shared_security.h"

#include "base/Compatib.h"
#include "base/names.h"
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
