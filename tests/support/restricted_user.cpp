#include "support/restricted_user.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include "support/registry.h"

namespace {

constexpr char kOnlyAdministratorsWrite[] = "D:(A;;KA;;;BA)(A;;KR;;;WD)";
constexpr char kNobodyWrites[] = "D:(A;;WD;;;BA)(A;;KR;;;WD)";
constexpr char kEveryoneWrites[] = "D:(A;;KA;;;WD)";

void SetAccessList(const char* key, const char* accessList) {
  UniqueKey opened;
  // The test may have deleted the key meanwhile.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, WRITE_DAC, opened.Put()) != ERROR_SUCCESS) return;
  UniqueLocal descriptor;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(accessList, SDDL_REVISION_1,
                                                                   descriptor.Put(), nullptr));
  ASSERT_EQ(RegSetKeySecurity(opened.Get(), DACL_SECURITY_INFORMATION, descriptor.Get()),
            ERROR_SUCCESS);
}

}  // namespace

UniqueHandle RestrictedToken() {
  UniqueLocal administrators;
  UniqueHandle own, restricted;
  EXPECT_TRUE(ConvertStringSidToSidA("BA", administrators.Put()));
  EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, own.Put()));
  SID_AND_ATTRIBUTES group = {administrators.Get(), 0};
  EXPECT_TRUE(
      CreateRestrictedToken(own.Get(), 0, 1, &group, 0, nullptr, 0, nullptr, restricted.Put()));
  return restricted;
}

RestrictedThread::RestrictedThread() {
  EXPECT_TRUE(ImpersonateLoggedOnUser(RestrictedToken().Get()));
}
RestrictedThread::~RestrictedThread() { RevertToSelf(); }

ProtectedKey::ProtectedKey(const char* key, Writers writers) : m_key(key) {
  reg::Put(key);
  SetAccessList(key, writers == Writers::kNobody ? kNobodyWrites : kOnlyAdministratorsWrite);
}

ProtectedKey::~ProtectedKey() { SetAccessList(m_key, kEveryoneWrites); }
