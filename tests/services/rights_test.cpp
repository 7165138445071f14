// The three roles and their rights, for users with really restricted tokens.
#include "q9ixatdx/q9ixatdx.h"
#include "services/q9ixaacc.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/import_hook.h"
#include "support/restricted_user.h"
#include "support/scripted_peer.h"

namespace {

// The role and a word for each right.
CString Describe(const CQ9IxaAcc& user) {
  const std::pair<BOOL, const char*> rights[] = {
      {user.CanInstallDrivers(), " install"},     {user.CanCallDiagnostic(), " diagnose"},
      {user.CanChangeConfiguration(), " change"}, {user.CanChangeBoardMapping(), " map"},
      {user.IsReadOnly(), " read-only"},          {user.CanBeLifted(), " lift"}};
  CString text = std::to_string(user.Role());
  for (const auto& [isGranted, word] : rights) text += isGranted ? word : "";
  return text;
}

CString CurrentUser(OsVersion version = OsVersion::Current()) {
  CQ9IxaAcc user(0);
  EXPECT_EQ(user.Init(version), 0);
  return Describe(user);
}

class RightsTest : public ConfigurationTest {
 protected:
  const ProtectedKey m_services{kKeyServices};
};

BOOL WINAPI IsNoMember(HANDLE, PSID, BOOL* isMember) {
  *isMember = FALSE;
  return TRUE;
}

CHILD_TEST(GetsNoSoundAnswer) {
  SetEnvironmentVariableA("PATH", nullptr);
  EXPECT_EQ(WQSP_CanSaveParameters(), 0) << "no server";

  ScriptedPeer peer;
  peer.ScriptPings();
  peer.Reply(wire::Status(ERROR_ACCESS_DENIED));
  EXPECT_EQ(WQSP_CanSaveParameters(), 0) << "the ping is refused";

  peer.Reply(wire::Ok());
  for (const wire::Bytes& unsound : {wire::BadMarker(), wire::Byte(4)}) {
    peer.Reply(unsound);
    EXPECT_EQ(CurrentUser(), "1 read-only lift");
  }
  peer.Reply(wire::Status(7));
  EXPECT_EQ(WQSP_CanSaveParameters(), 7);
  EXPECT_EQ(peer.LastRequest(), wire::Byte(0x51));

  peer.HangUp();
  EXPECT_EQ(WQSP_CanSaveParameters(), 0);
}

// The suite's first test, since a server that has been started stays.
TEST_F(RightsTest, OnlyASoundAnswerLetsAUserSave) {
  EXPECT_TRUE(ChildProcess("GetsNoSoundAnswer", User::kRestricted).Passes());
}

// Under Wine a restricted token is an administrator's filtered one, and so can be lifted.
CHILD_TEST(MaySave) {
  EXPECT_NE(WQSP_CanSaveParameters(), 0);
  EXPECT_EQ(CurrentUser(), "2 change map lift");
  const ImportHook noAdministrator("CheckTokenMembership", IsNoMember);
  EXPECT_EQ(CurrentUser(), "2 change map");
}

CHILD_TEST(MayOnlyRead) {
  ASSERT_EQ(WQSP_Scan(), 0);
  EXPECT_EQ(WQSP_CanSaveParameters(), 0);
  EXPECT_EQ(CurrentUser(), "1 read-only lift");
  EXPECT_EQ(CurrentUser({.platform = VER_PLATFORM_WIN32_NT, .major = 5, .minor = 1}),
            "1 install diagnose change map");
}

TEST_F(RightsTest, TheRoleFollowsTheKeysThatTheUserMayWrite) {
  reg::Put(kKeyRoot);
  ASSERT_EQ(WQSP_StartServer(), 0);
  EXPECT_EQ(CurrentUser(), "10 install diagnose change map");
  EXPECT_TRUE(ChildProcess("MaySave", User::kRestricted).Passes());

  const ProtectedKey root(kKeyRoot);
  EXPECT_TRUE(ChildProcess("MayOnlyRead", User::kRestricted).Passes());
}

TEST_F(RightsTest, TheRegistryIsAskedOnlyOnce) {
  CQ9IxaAcc user(0);
  ASSERT_EQ(WQSP_StartServer(), 0);
  {
    const RestrictedThread restricted;
    user.Init();
  }
  EXPECT_EQ(user.WQSP_GetUserRole(), 0);
  EXPECT_EQ(user.Role(), WQSP_LOCALE_KELDARO_USER);
}

TEST(AccessRights, NeedAPlaceForTheResult) {
  DWORD rights = 0;
  EXPECT_EQ(CQ9IxaAcc::WQSP_GetAccessRigths(3, nullptr), 87);
  EXPECT_EQ(CQ9IxaAcc::WQSP_GetAccessRigths(3, &rights), 0);
  EXPECT_EQ(rights, 1u);
}

}  // namespace
