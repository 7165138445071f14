#include "support/own_user.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include "framework/handle.h"
#include "framework/text.h"

namespace {

// The SID that the token gives for `kind`, TokenUser or TokenIntegrityLevel: both begin with one.
CString TokenSid(TOKEN_INFORMATION_CLASS kind) {
  UniqueHandle token;
  EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()));
  alignas(SID_AND_ATTRIBUTES) BYTE information[SECURITY_MAX_SID_SIZE + sizeof(SID_AND_ATTRIBUTES)];
  DWORD size = sizeof information;
  EXPECT_TRUE(GetTokenInformation(token.Get(), kind, information, size, &size));
  return TextOfSid(reinterpret_cast<SID_AND_ATTRIBUTES*>(information)->Sid);
}

}  // namespace

CString TextOfSid(PSID sid) {
  UniqueLocal text;
  EXPECT_TRUE(ConvertSidToStringSidA(sid, reinterpret_cast<char**>(text.Put())));
  return static_cast<const char*>(text.Get());
}

CString OwnAccount() { return TokenSid(TokenUser); }
CString OwnLevel() { return TokenSid(TokenIntegrityLevel); }

CString OwnUsersSecurity() {
  return Format("O:%sS:(ML;;NW;;;%s)", OwnAccount().c_str(), OwnLevel().c_str());
}
