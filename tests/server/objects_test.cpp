// Parameter sets and access points: their values, lists, copies and notifications.
#include "server/wire.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kTemp[] = "WQSP_TEMP_LOG_DEVICE____007";

class Objects : public ServerTest {
 protected:
  Objects() {
    reg::Put(SetKey("Card"), {{"Address", "2"}, {"CP_TYPE", "Ring |Star"}, {"Note", ""}});
    reg::Put(SetKey("Card\\Ndi"), {{"DescText", "plain"}, {"DescTextA", "deutsch"}});
    reg::Put(SetKey("Card\\SubDevices\\WQZUG"), {{"Route", "7"}});
    reg::Put(AccessPointKey("Line"), {{"LogDevice", "Card"}});
  }

  static void Lock(const CString& set, const char* thread) {
    reg::Put(SetKey(set + "\\Ndi"),
             {{kValueLockedByApplication, "a.exe"}, {kValueLockedByThread, thread}});
  }

  // Whether the request sets the event, which resets itself.
  bool Signals(const Bytes& request, const UniqueHandle& event) {
    m_server.Ask(request);
    return WaitForSingleObject(event.Get(), 0) == WAIT_OBJECT_0;
  }
};

TEST_F(Objects, RepliesAreTheseBytes) {
  using namespace std::string_literals;
  reg::Put(AccessPointKey("A"), {{"b", "cd"}, {"e", ""}});
  m_server.Expect({
      {"\x42\4\0\0\0A\0\0\0\4\0\0\0b\0\0\0\1\0\0\0"s, "\4\0\0\0\0\6\0\0\0c\0d\0\0\0\2\0\0\0"s},
      {"\x42\4\0\0\0A\0\0\0\4\0\0\0e\0\0\0\1\0\0\0"s, "\4\0\0\0\0\0\0\0\0\0\0\0\0"s},
      {"\xDB\4\0\0\0A\0\0\0\xFF\xFF\0\0\xFF\xFF\0\0\0\0\0\0\x09\0\0\0"s,
       "\4\0\0\0\0\x12\0\0\0b\0\0\0c\0d\0\0\0e\0\0\0\0\0\0\0\x09\0\0\0"s},
  });
}

TEST_F(Objects, ValuesAreReadByNameSubPathLanguageAndIndex) {
  reg::Put(SetKey("Bare"));
  m_server.Expect({
      {Request(0x21, {"CARD", "address", kSize}), Texts({"2"})},
      {Request(0x21, {"Card", "Note", kSize}), Texts({""})},
      {Request(0x21, {"Card", "Other", kSize}), kNoValue},
      {Request(0x21, {"Other", "Address", kSize}), kNoObject},
      {Request(0x21, {"Card\\SubDevices\\WQZUG", "Route", kSize}), Texts({"7"})},
      {Request(0xD9, {"Card", "SubDevices\\WQZUG", "Route", kSize}), Texts({"7"})},
      {Request(0xD9, {"Card", "", "Address", kSize}), Texts({"2"})},
      {Request(0x2A, {"Card\\SubDevices\\WQZUG", 0}), kDone},
      {Request(0x2A, {"Bare\\SubDevices\\WQZUG", 0}), kNoObject},
      {Request(0x25, {"Card", 1, kSize, kSize}), Texts({"CP_TYPE", "Ring |Star"})},
      {Request(0x25, {"Card", 3, kSize, kSize}), kPastTheEnd},
      {Request(0x25, {"Card", -1, kSize, kSize}), kPastTheEnd},
      {Request(0xD7, {"Card", nullptr, nullptr, 0, 4048}),
       List({"Address", "2", "CP_TYPE", "Ring |Star", "Note", ""})},
      {Request(0xD7, {"Card", "SubDevices\\WQZUG", nullptr, 0, 4048}), List({"Route", "7"})},
      {Request(0xD7, {"Bare", nullptr, nullptr, 0, 4048}), List({})},
      {Request(0x72, {"Card", "DescText", kSize, 1}), Texts({"plain"})},
      {Request(0x72, {"Bare", "DescText", kSize, 1}), kNoValue},
      {Request(0x72, {"Other", "DescText", kSize, 1}), kNoObject},
      {Request(0x76, {"Card", 1, kSize, kSize, 1}), Texts({"DescTextA", "deutsch"})},
      {Request(0x76, {"Bare", 0, kSize, kSize, 1}), kPastTheEnd},
      {Request(0x7A, {"Card", "DescText", "De", kSize, 1}), Texts({"deutsch"})},
      {Request(0x7A, {"Card", "DescText", "EN", kSize, 1}), Texts({"plain"})},
      {Request(0x7A, {"Card", "Address", nullptr, kSize, 1}), Texts({"2"})},
      {Request(0x42, {"line", "LogDevice", kSize}), Texts({"Card"})},
      {Request(0x5A, {"Line", "LogDevice", "fr", kSize, 1}), Texts({"Card"})},
      {Request(0x49, {"Line", 0, kSize, kSize}), Texts({"LogDevice", "Card"})},
      {Request(0x4B, {"Card", 0}), kNoObject},
  });
}

TEST_F(Objects, WritesReachTheRegistryButCreateNoObject) {
  reg::Put(SetKey("Bare"));
  m_server.Expect({
      {Request(0x22, {"Bare", "Rate", " 9.6 "}), kDone},
      {Request(0x73, {"Bare", "hidden", "", 1}), kDone},
      {Request(0x23, {"Card", "Address"}), kDone},
      {Request(0x23, {"Card", "Address"}), kNoValue},
      {Request(0x74, {"Card", "DescTextA", 1}), kDone},
      {Request(0x41, {"Line", "Added", "1"}), kDone},
      {Request(0x43, {"Line", "LogDevice"}), kDone},
      {Request(0x03, {AccessPointKey("Line"), "ByPath", "2"}), kDone},
      {Request(0x03, {CString(kKeyRoot) + "Old", "a", "b"}), kRefused},
      {Request(0x03, {kKeyServices, "a", "b"}), kRefused},
      {Request(0x22, {"Other", "a", "b"}), kNoObject},
      {Request(0x73, {"Other", "a", "b", 1}), kNoObject},
      {Request(0x41, {"Other", "a", "b"}), kNoObject},
  });
  EXPECT_EQ(reg::Get(SetKey("Bare"), "Rate"), " 9.6 ");
  EXPECT_EQ(reg::Get(SetKey("Bare\\Ndi"), "hidden"), "");
  EXPECT_EQ(reg::Get(SetKey("Card"), "Address"), std::nullopt);
  EXPECT_EQ(reg::ValuesOf(SetKey("Card\\Ndi")), (reg::Values{{"DescText", "plain"}}));
  EXPECT_EQ(reg::ValuesOf(AccessPointKey("Line")), (reg::Values{{"Added", "1"}, {"ByPath", "2"}}));
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices), ElementsAre("Bare", "Card"));
  EXPECT_THAT(reg::SubKeysOf(kKeyLogNames), ElementsAre("Line"));
}

TEST_F(Objects, TextsAndTypesAreKeptAsTheyAre) {
  const reg::RawValue number = {REG_DWORD, Field(300).bytes};
  const reg::RawValue data = {REG_BINARY, std::string(3000, '\xA0')};
  reg::PutRaw(SetKey("Card"), "Number", number);
  reg::PutRaw(SetKey("Card"), "Data", data);
  m_server.Expect({
      {Request(0x22, {"Card", "Name", L"\u03A9\u65E5%s"}), kDone},
      {Request(0x31, {"Card", "*TCP/IP (x) -> [y]<Board 2>"}), kDone},
      {Request(0x21, {"*tcp/ip (x) -> [y]<board 2>", "Name", kSize}),
       Status(0, {L"\u03A9\u65E5%s", 4})},
      {Request(0x21, {"Card", "Number", kSize}), Texts({"300"})},
  });
  EXPECT_EQ(reg::GetRaw(SetKey("*TCP/IP (x) -> [y]<Board 2>"), "Number"), number);
  EXPECT_EQ(reg::GetRaw(SetKey("*TCP/IP (x) -> [y]<Board 2>"), "Data"), data);
}

TEST_F(Objects, WhatIsTooLongIsNeverCut) {
  reg::Put(SetKey("Long"), {{"a", LongText(259)}, {"b", LongText(260)}});
  for (char name = 'a'; name <= 'u'; ++name) reg::Put(AccessPointKey(LongText(200, name)));
  m_server.Expect({
      {Request(0x21, {"Long", "a", 1}), Texts({LongText(259)})},
      {Request(0x21, {"Long", "b", 1000}), Status(234, {260})},
      {Request(0x25, {"Long", 1, kSize, kSize}), Status(234, {1, 260})},
      {Request(0xD7, {"Long", "", "", 0, 4048}), Status(234, {526})},
      {Request(0xD0, {11}), List({"Card", "Long"})},
      {Request(0xD0, {10}), Status(234, {11})},
      {Request(0xD1, {100'000}), Status(234, {21 * 201 + 6})},
  });
}

TEST_F(Objects, SetsAreListedWithTheirFilters) {
  reg::Put(SetKey("Adapter"), {{"CP_TYPE", "Starlet"}, {"DeviceID", "*DEMO1"}});
  reg::Put(SetKey(kTemp), {{"CP_TYPE", "STAR"}, {"DeviceID", "*DEMO1"}});
  m_server.Expect({
      {Request(0xD0, {2048}), List({"Adapter", "Card", kTemp})},
      {Request(0xD4, {"star", "", 2048, 0}), List({"Card", kTemp})},
      {Request(0xD4, {"Star", "*demo1", 2048, 0}), List({kTemp})},
      {Request(0x24, {nullptr, 2, kSize}), Texts({kTemp})},
      {Request(0x24, {nullptr, -1, kSize}), kPastTheEnd},
      {Request(0x24, {"Star", 1, kSize}), Texts({kTemp})},
      {Request(0x24, {"Star", 2, kSize}), kPastTheEnd},
      {Request(0x24, {"Star", 0, kSize}), Texts({"Card"})},
      // A set that goes in the middle of a walk moves the others up, and none may be missed.
      {Request(0x32, {"Adapter", 0}), kDone},
      {Request(0x24, {"Star", 1, kSize}), Texts({kTemp})},
  });
}

TEST_F(Objects, AnEmptyStoreWorks) {
  reg::Erase(kKeyRoot);
  m_server.Expect({
      {Request(0xD0, {2048}), List({})},
      {Request(0x24, {"Star", 0, kSize}), kPastTheEnd},
      {Request(0x48, {0, kSize}), kPastTheEnd},
      {Request(0x44, {"Line"}), kDone},
      {Request(0x44, {"LINE"}), kTaken},
      {Request(0x48, {0, kSize}), Texts({"Line"})},
      {Request(0x45, {"line"}), kDone},
      {Request(0x45, {"line"}), kNoObject},
  });
  reg::Erase(kKeyRoot);
  Restart();
  EXPECT_THAT(reg::SubKeysOf(kKeyRoot), ElementsAre("DefDevices", "LogDevices", "LogNames"));
}

TEST_F(Objects, NoNameReachesAWholeFamilyOrAnotherObjectsSubKey) {
  reg::Put(SetKey(kTemp));
  reg::Put(DefaultKey("Default"));
  const CStringList before = reg::Dump(kKeyRoot);
  for (const Field& name :
       {Field(nullptr), Field(""), Field("\\"), Field("Card\\"), Field("Card\\Ndi"),
        Field(LongText(256)), Field(std::wstring(L"Card\0x", 6))}) {
    m_server.Expect({
        {Request(0x32, {name, 0}), kMalformed},
        {Request(0x30, {name}), kMalformed},
        {Request(0x2F, {name}), kMalformed},
        {Request(0x31, {"Card", name}), kMalformed},
        {Request(0x28, {kTemp, name}), kMalformed},
        {Request(0x2B, {name, "Default"}), kMalformed},
        {Request(0x2B, {"New", name}), kMalformed},
        {Request(0x44, {name}), kMalformed},
        {Request(0x45, {name}), kMalformed},
    });
  }
  m_server.Expect({
      {Request(0x2A, {"", 0}), kMalformed},
      {Request(0x22, {"\\", "a", "b"}), kMalformed},
      {Request(0x22, {"Card", "", "b"}), kMalformed},
      {Request(0x22, {"Card", "Address", nullptr}), kMalformed},
      // Only a temporary set may be used up.
      {Request(0x2F, {"Card"}), kMalformed},
      {Request(0x28, {"Card", "New"}), kMalformed},
      {Request(0x28, {kTemp, kTemp}), kMalformed},
  });
  EXPECT_EQ(reg::Dump(kKeyRoot), before);
}

TEST_F(Objects, CopiesTakeSubKeysButNoLockMarks) {
  const CStringList unlocked = reg::Dump(SetKey("Card"));
  Lock("Card", "17");
  reg::Put(DefaultKey("Default\\Extra"), {{"a", "b"}});
  m_server.Expect({
      {Request(0x31, {"Card", "Copy"}), kDone},
      {Request(0x31, {"Card", "COPY"}), kTaken},
      {Request(0x31, {"Other", "New"}), kNoObject},
      {Request(0x2B, {"Made", "Default"}), kDone},
      {Request(0x2B, {"Card", "Default"}), kTaken},
      {Request(0x2B, {"New", "Card"}), kNoObject},
      {Request(0x32, {"Card", 0}), kDone},
  });
  EXPECT_EQ(reg::Dump(SetKey("Copy")), unlocked);
  EXPECT_EQ(reg::Get(SetKey("Made\\Extra"), "a"), "b");
  EXPECT_EQ(reg::Get(SetKey("Made\\Ndi"), "DefLogDevice"), "Default");
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices), ElementsAre("Copy", "Made"));
}

TEST_F(Objects, ATemporarySetGetsAnUnusedNameThatFits) {
  Restart();
  reg::Put(SetKey("WQSP_TEMP_LOG_DEVICE____1000"));
  const CStringList unlocked = reg::Dump(SetKey("Card"));
  Lock("Card", "17");
  m_server.Expect({
      {Request(0x2D, {"Other", kSize}), kNoObject},
      {Request(0x2D, {"Card", 28}), Status(234, {28})},
      {Request(0x2D, {"Card", 29}), Texts({"WQSP_TEMP_LOG_DEVICE____1001"})},
      {Request(0x2F, {"WQSP_TEMP_LOG_DEVICE____1000"}), kDone},
  });
  EXPECT_EQ(reg::Dump(SetKey("WQSP_TEMP_LOG_DEVICE____1001")), unlocked);
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices), ElementsAre("Card", "WQSP_TEMP_LOG_DEVICE____1001"));
}

TEST_F(Objects, ACommitReplacesAllButTheTargetsLockMarks) {
  for (const char* target : {"Card", "New"}) {
    reg::Put(SetKey(kTemp), {{"Address", "5"}});
    Lock(kTemp, "99");
    Lock("Card", "17");
    m_server.Expect({{Request(0x28, {kTemp, target}), kDone}});
    EXPECT_EQ(reg::ValuesOf(SetKey(target)), (reg::Values{{"Address", "5"}}));
    EXPECT_THAT(reg::SubKeysOf(SetKey(target)), ElementsAre("Ndi"));
    m_server.Expect({{Request(0x28, {kTemp, target}), kNoObject}});
  }
  EXPECT_EQ(reg::ValuesOf(SetKey("Card\\Ndi")),
            (reg::Values{{kValueLockedByApplication, "a.exe"}, {kValueLockedByThread, "17"}}));
  EXPECT_THAT(reg::ValuesOf(SetKey("New\\Ndi")), IsEmpty());
}

TEST_F(Objects, EveryChangeOfAWatchedObjectSetsItsEvent) {
  const UniqueHandle event(CreateEventA(nullptr, FALSE, FALSE, "Changed"));
  reg::Put(SetKey("Card2"));
  reg::Put(SetKey(kTemp));
  m_server.Expect({
      {Request(0x1A, {"LogDevices", "card", "Changed"}), kDone},
      {Request(0x1A, {"LogDevices", "card", "Changed"}), kDone},
      {Request(0x1A, {"LogNames", "Line", "Changed"}), kDone},
      {Request(0x1A, {"LogDevices", "Card", "NoSuchEvent"}), kNoValue},
      {Request(0x1A, {"DefDevices", "Card", "Changed"}), kMalformed},
  });
  for (const Bytes& change :
       {Request(0x22, {"Card", "a", "b"}), Request(0x73, {"Card", "a", "b", 1}),
        Request(0x23, {"Card", "a"}), Request(0x28, {kTemp, "Card"}), Request(0x32, {"Card", 0}),
        Request(0x31, {"Card2", "Card"}), Request(0x41, {"Line", "a", "b"})}) {
    EXPECT_TRUE(Signals(change, event)) << testing::PrintToString(change);
  }
  EXPECT_FALSE(Signals(Request(0x22, {"Card2", "a", "b"}), event));
  EXPECT_FALSE(Signals(Request(0x23, {"Card", "Other"}), event));

  m_server.Expect({{Request(0x1B, {"LogDevices", "Card", "Changed"}), kDone}});
  EXPECT_FALSE(Signals(Request(0x22, {"Card", "a", "b"}), event));
  m_server = Connection();
  EXPECT_TRUE(WaitUntil([&] { return !Signals(Request(0x41, {"Line", "a", "b"}), event); }));
}

TEST_F(Objects, ServiceValuesAreSharedAndEndWithTheServer) {
  m_server.Expect({{Request(0xC5, {"Mode", "1"}), kDone}, {Request(0xC5, {"MODE", ""}), kDone}});
  Connection().Expect({{Request(0xC6, {"mode", kSize}), Texts({""})}});
  Restart();
  m_server.Expect({{Request(0xC6, {"Mode", kSize}), kNoValue}});
}

TEST_F(Objects, TheFieldsTellMetaDataAndLldpOperationsApart) {
  m_server.Expect({
      {Request(0xCA, {"Port1", "Name", kSize}), kNoValue},
      {Request(0xCA, {"Port1", "Name", "x"}), kDone},
      {Request(0xCA, {"Port1", "Name", 0xFFFF}), Texts({"x"})},
      {Request(0xCA, {"Port1", "Name", ""}), kDone},
      {Request(0xCA, {"Port1", "Name", 1}), Texts({""})},
      {Request(0xCA, {"Port1", "Name"}), kDone},
      {Request(0xCA, {"Port1", "Name"}), kNoValue},
      {Request(0xCA, {"data", nullptr, "LLDP", "Auto", kSize}), kNoValue},
      {Request(0xCB, {nullptr, "LLDP", "Auto", "true", "bool"}), kDone},
      {Request(0xCA, {"data", nullptr, "LLDP", "Auto", kSize}), Texts({"true"})},
      {Request(0xCA, {"data", nullptr, "Other", "Auto", kSize}), kNoValue},
  });
}

}  // namespace
