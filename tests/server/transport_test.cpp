// The server among clients and accidents: rights, bad messages, stalled clients, and being killed.
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <map>
#include <random>

#include "server/wire.h"
#include "support/child_process.h"
#include "support/own_user.h"
#include "support/restricted_user.h"

namespace {

constexpr char kPipe[] = R"(\\.\pipe\Q9IxaSRVPIPE64)";
constexpr char kTemp[] = "WQSP_TEMP_LOG_DEVICE____007";
constexpr char kChildIsUnderWay[] = "ChildIsUnderWay";

// The rights that an object's access list allows and denies each account, by its SID.
class AccessList {
 public:
  explicit AccessList(HANDLE object) {
    PACL list = nullptr;
    UniqueLocal descriptor;
    EXPECT_EQ(GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &list, nullptr, descriptor.Put()),
              DWORD{ERROR_SUCCESS});
    EXPECT_TRUE(list) << "no access list: everyone may do everything";
    for (WORD index = 0; list && index < list->AceCount; ++index) {
      ACCESS_ALLOWED_ACE* ace = nullptr;
      GetAce(list, index, reinterpret_cast<void**>(&ace));
      const BYTE type = ace->Header.AceType;
      EXPECT_TRUE(type == ACCESS_ALLOWED_ACE_TYPE || type == ACCESS_DENIED_ACE_TYPE) << int{type};
      auto& rights = type == ACCESS_DENIED_ACE_TYPE ? m_denied : m_allowed;
      rights[TextOfSid(&ace->SidStart)] |= ace->Mask;
    }
  }

  const std::map<CString, DWORD>& AllAllowed() const { return m_allowed; }
  DWORD Allowed(const CString& account) const { return Of(m_allowed, account); }
  DWORD Denied(const CString& account) const { return Of(m_denied, account); }

 private:
  static DWORD Of(const std::map<CString, DWORD>& rights, const CString& account) {
    const auto found = rights.find(account);
    return found == rights.end() ? 0 : found->second;
  }

  std::map<CString, DWORD> m_allowed, m_denied;
};

// Windows maps generic rights when it makes the object; Wine may keep them.
bool IsFullAccess(DWORD rights) {
  return rights == GENERIC_ALL || (rights & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
}

// One sound request for each way of changing the configuration that Transport lays out.
std::vector<Bytes> ChangingRequests() {
  return {Request(0x03, {kKeyRoot, "a", "b"}),
          Request(0x22, {"Card", "a", "b"}),
          Request(0x23, {"Card", "Address"}),
          Request(0x28, {kTemp, "Card"}),
          Request(0x2B, {"New", "Default"}),
          Request(0x2D, {"Card", kSize}),
          Request(0x2F, {kTemp}),
          Request(0x30, {"Card"}),
          Request(0x31, {"Card", "Copy"}),
          Request(0x32, {"Card", 0}),
          Request(0x33, {"Card", "DP"}),
          Request(0x41, {"Line", "a", "b"}),
          Request(0x43, {"Line", "LogDevice"}),
          Request(0x44, {"New"}),
          Request(0x45, {"Line"}),
          Request(0x73, {"Card", "a", "b", 1}),
          Request(0x74, {"Card", "hidden", 1}),
          Request(0x79, {"Card", "Ring", "busparam"}),
          Request(0xC1, {"*DEMO1", 0, kSize, kSize, kSize, 1}),
          Request(0xC8, {"*DEMO1", "BUS"}),
          Request(0xC9),
          Request(0xCA, {"Port", "a", "b"}),
          Request(0xCA, {"Port", "a"}),
          Request(0xCB, {nullptr, "LLDP", "a", "b", "string"}),
          Request(0x05, {"*DEMO1", "B"}),
          Request(0x06, {"*DEMO1", "B", "Left"})};
}

Bytes Damaged(Bytes message, std::mt19937& random) {
  const size_t at = random() % message.size();
  switch (random() % 5) {
    case 0:
      return message.substr(0, at);
    case 1:
      return message + Bytes(1 + random() % 12, static_cast<char>(random()));
    case 2:
      return message.replace(at, sizeof(DWORD), Field(static_cast<int>(random() % 600)).bytes);
    case 3:
      return message.replace(0, 1, 1, static_cast<char>(random()));
    default:
      return message.replace(at, 1, 1, static_cast<char>(random()));
  }
}

class Transport : public ServerTest {
 protected:
  Transport() { LayOut(); }

  static void LayOut() {
    reg::Erase(kKeyRoot);
    reg::Put(SetKey("Card"), {{"Address", "2"}});
    reg::Put(SetKey("Card\\Ndi"), {{"hidden", "false"}});
    reg::Put(SetKey(kTemp), {{"Address", "5"}});
    reg::Put(AccessPointKey("Line"), {{"LogDevice", "Card"}});
    reg::Put(BoardKey("*DEMO1"), {{"IsDLL", "true"}});
    reg::Put(DefaultKey("Default"), {{"DeviceID", "*DEMO1"}});
    reg::Put(reg::Path(kKeyDlls, "*DEMO1", "Left"));
  }
};

CHILD_TEST(ReadsButChangesNothing) {
  Connection server;
  server.Expect({
      {Request(0x10), kDone},
      {Request(0x51), Status(0)},
      {Request(0x21, {"Card", "Address", kSize}), Texts({"2"})},
      {Request(0xC5, {"Mode", "1"}), kDone},
  });
  for (const Bytes& request : ChangingRequests()) server.Expect({{request, kRefused}});
}

TEST_F(Transport, AUserWhoCouldNotWriteTheRootChangesNothing) {
  const ProtectedKey root(kKeyRoot);
  const CStringList before = reg::Dump(kKeyRoot);
  EXPECT_TRUE(ChildProcess("ReadsButChangesNothing", User::kRestricted).Passes());
  EXPECT_EQ(reg::Dump(kKeyRoot), before);
  m_server.Expect({
      {Request(0x51), Status(1)},
      {Request(0x51, {0}), Status(0)},
      {Request(0x22, {"Card", "a", "b"}), kDone},
  });
}

CHILD_TEST(ChangesButDoesNotInstall) {
  Connection().Expect({
      {Request(0x51), Status(1)},
      {Request(0x22, {"Card", "a", "b"}), kDone},
      {Request(0x05, {"*DEMO1", "B"}), kRefused},
      {Request(0x06, {"*DEMO1", "B", "Left"}), kRefused},
  });
}

TEST_F(Transport, AUserWhoCouldNotWriteTheServicesDoesNotInstall) {
  const ProtectedKey services(kKeyServices);
  EXPECT_TRUE(ChildProcess("ChangesButDoesNotInstall", User::kRestricted).Passes());
}

TEST_F(Transport, DamagedRequestsGetOneReplyEachAndRefusedOnesChangeNothing) {
  m_server.Expect({
      {"", kMalformed},
      {Request(0x00), kMalformed},
      {Request(0x10) + Bytes(20'000, 'x'), kMalformed},
      {Request(0x22, {"Card", "a", LongText(264)}), kMalformed},
  });

  std::vector<Bytes> sound = ChangingRequests();
  sound.insert(sound.end(),
               {Request(0x21, {"Card", "Address", kSize}), Request(0x25, {"Card", 0, kSize, kSize}),
                Request(0xD7, {"Card", "Ndi", nullptr, 0, 4048}),
                Request(0x87, {"Boards", "*DEMO1", "", "IsDLL"}),
                Request(0xB1, {"Ring", "a", "b", "", "", "c", kSize})});
  std::mt19937 random(4);
  const CStringList before = reg::Dump(kKeyRoot);
  // A damaged request may happen to be sound, so the refused ones are sent once more on their own.
  std::vector<Bytes> refused;
  while (refused.size() < 10'000) {
    const Bytes request = Damaged(sound[random() % sound.size()], random);
    const Bytes reply = m_server.Ask(request);
    ASSERT_THAT(reply.size(), testing::Ge(kDone.size())) << testing::PrintToString(request);
    ASSERT_EQ(reply.front(), '\4');
    reply.starts_with(kDone) ? LayOut() : refused.push_back(request);
  }
  LayOut();
  for (const Bytes& request : refused) ASSERT_FALSE(m_server.Ask(request).starts_with(kDone));
  EXPECT_EQ(reg::Dump(kKeyRoot), before);
  m_server.Expect({{Request(0x21, {"Card", "Address", kSize}), Texts({"2"})}});
}

TEST_F(Transport, ACrowdConnectsAndEachGetsItsOwnReply) {
  std::vector<Connection> crowd;
  for (int wave = 0; wave < 3; ++wave) {
    crowd.resize(crowd.size() + 20);
    for (Connection& client : crowd) client.Expect({{Request(0x10), kDone}});
  }
  for (size_t i = 0; i < crowd.size(); ++i) {
    reg::Put(SetKey("Card"), {{Format("%zu", i), LongText(i)}});
    crowd[i].Send(Request(0x21, {"Card", Format("%zu", i), kSize}));
  }
  for (size_t i = crowd.size(); i-- > 0;) EXPECT_EQ(crowd[i].Receive(), Texts({LongText(i)}));
}

CHILD_TEST(SendsAndNeverReads) {
  Connection server;
  // More replies than the pipe can hold, so that the server is left in the middle of a write.
  for (int count = 0; count < 40; ++count) server.Send(Request(0x21, {"Card", "Long", kSize}));
  SetEvent(UniqueHandle(OpenEventA(EVENT_MODIFY_STATE, FALSE, kChildIsUnderWay)).Get());
  Sleep(INFINITE);
}

TEST_F(Transport, AStalledOrKilledClientHoldsUpNoOther) {
  reg::Put(SetKey("Card"), {{"Long", LongText(259)}});
  const UniqueHandle underWay(CreateEventA(nullptr, TRUE, FALSE, kChildIsUnderWay));
  const Connection silent;
  ChildProcess stalled("SendsAndNeverReads");
  ASSERT_EQ(WaitForSingleObject(underWay.Get(), 60'000), WAIT_OBJECT_0);
  for (int count = 0; count < 40; ++count) m_server.Expect({{Request(0x10), kDone}});
  stalled.Kill();
  Connection().Expect({{Request(0x22, {"Card", "a", "b"}), kDone}});
}

TEST_F(Transport, ASecondCopySignalsAndEnds) {
  m_server.Expect({{Request(0xC5, {"Mode", "1"}), kDone}});
  EXPECT_EQ(WaitForSingleObject(StartServer().Get(), 60'000), WAIT_OBJECT_0);
  Connection().Expect({{Request(0xC6, {"Mode", kSize}), Texts({"1"})}});
}

// Wine lets anyone add instances, but keeps to the limit that the first instance sets.
TEST_F(Transport, AServerThatFindsItsPipeTakenSignalsAndEnds) {
  Stop();
  {
    const UniqueHandle squatter(
        CreateNamedPipeA(kPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 1, 0, 0, 0, nullptr));
    ASSERT_TRUE(squatter);
    // It has signalled once StartServer returns.
    const UniqueHandle server = StartServer();
    EXPECT_EQ(WaitForSingleObject(server.Get(), 60'000), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(server.Get(), &code);
    EXPECT_EQ(code, DWORD{EXIT_SUCCESS});
    TerminateProcess(server.Get(), EXIT_FAILURE);
  }
  Restart();
  m_server.Expect({{Request(0x10), kDone}});
}

// Wine enforces none of it, so the server's word is read back.
TEST_F(Transport, OnlyTheServerMayAddInstancesOfItsPipeAndAnyoneMaySeeItsProgram) {
  const UniqueHandle pipe(CreateFileA(kPipe, READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(pipe) << GetLastError();
  const AccessList ofPipe(pipe.Get());
  const CString trusted[] = {"S-1-5-18", "S-1-5-32-544", OwnAccount()};
  for (const CString& own : trusted) EXPECT_TRUE(IsFullAccess(ofPipe.Allowed(own))) << own.c_str();
  // Everyone else, whichever group names them, may read and write data and no more.
  for (const auto& [account, rights] : ofPipe.AllAllowed()) {
    if (std::ranges::count(trusted, account) > 0) continue;
    EXPECT_EQ(rights & ~(FILE_GENERIC_READ | FILE_WRITE_DATA), 0u) << account.c_str();
  }
  EXPECT_EQ(ofPipe.Allowed("S-1-1-0"), DWORD{FILE_GENERIC_READ | FILE_WRITE_DATA});
  EXPECT_TRUE(IsFullAccess(ofPipe.Denied("S-1-5-2")));

  ULONG id = 0;
  ASSERT_TRUE(GetNamedPipeServerProcessId(pipe.Get(), &id));
  const UniqueHandle server(OpenProcess(READ_CONTROL, FALSE, id));
  ASSERT_TRUE(server);
  EXPECT_EQ(AccessList(server.Get()).Allowed("S-1-5-11"), DWORD{PROCESS_QUERY_LIMITED_INFORMATION});
}

TEST_F(Transport, TheStartersFolderCanBeRemoved) {
  const char folder[] = R"(C:\Starter)";
  ASSERT_TRUE(CreateDirectoryA(folder, nullptr));
  Restart(folder);
  EXPECT_TRUE(RemoveDirectoryA(folder)) << GetLastError();
}

TEST_F(Transport, ACommitThatFailsHalfWayLeavesBothSetsAsTheyWere) {
  reg::Put(SetKey(reg::Path(kTemp, "Ndi")), {{"hidden", "true"}});
  const CStringList before = reg::Dump(kKeyRoot);
  {
    const ProtectedKey ndi(SetKey("Card\\Ndi"), Writers::kNobody);
    m_server.Expect({{Request(0x28, {kTemp, "Card"}), kRefused}});
  }
  EXPECT_EQ(reg::Dump(kKeyRoot), before);
}

TEST_F(Transport, AServerKilledInMidChangeLeavesNothingHalfDone) {
  // The set is so large that the server is usually still at work when its first subkey is seen.
  for (int number = 100; number < 400; ++number)
    reg::Put(SetKey(reg::Path(kTemp, Format("%d", number))), {{"a", "b"}});
  const CStringList content = reg::Dump(SetKey(kTemp));

  const std::pair<int, const char*> changes[] = {{0x31, "Copy"}, {0x28, "Card"}};
  for (const auto& [code, target] : changes) {
    const CStringList old = reg::Dump(SetKey(target));
    m_server.Send(Request(code, {kTemp, target}));
    ASSERT_TRUE(WaitUntil([&] { return reg::Exists(SetKey(reg::Path(target, "100"))); }));
    Restart();

    const CStringList now = reg::Dump(SetKey(target));
    const bool sourceIsKept = reg::Dump(SetKey(kTemp)) == content;
    EXPECT_TRUE(now == old ? sourceIsKept : now == content) << target;
    EXPECT_FALSE(reg::Exists(reg::Path(kKeyRoot, "Journal")));
  }
}

}  // namespace
