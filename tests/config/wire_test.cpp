// The configuration API against a scripted server: the exact requests, and replies and failures
// that the real server never produces.
#include "configuration.h"
#include "pipe/connection.h"
#include "support/scripted_peer.h"

using testing::ElementsAre;
using namespace wire;

namespace {

class Wire : public ConfigurationTest {
 protected:
  ~Wire() override { g_pMailSlot.Reset(); }

  void Script(std::initializer_list<Bytes> replies) {
    for (const Bytes& reply : replies) m_peer.Reply(reply);
  }

  // The codes of the requests since the last call.
  std::vector<int> Codes() {
    std::vector<int> codes;
    for (const Bytes& request : m_peer.TakeRequests()) codes.push_back(BYTE(request.at(0)));
    return codes;
  }

  ScriptedPeer m_peer;
};

// Buffers of two sizes that a request cannot confuse.
char g_name[40], g_value[50];
DWORD g_nameSize, g_valueSize;
HANDLE g_event;

#define NAME g_name, &(g_nameSize = sizeof g_name)
#define VALUE g_value, &(g_valueSize = sizeof g_value)
// A call for a table, with its own text to name it by.
#define CALL(...)                                      \
  {                                                    \
#__VA_ARGS__, []() -> LONG { return __VA_ARGS__; } \
  }

struct Call {
  const char* text;
  LONG (*run)();
};

template <class... Fields>
Bytes Message(BYTE code, const Fields&... fields) {
  const auto encode = []<class Field>(const Field& field) {
    if constexpr (std::is_null_pointer_v<Field>) {
      return NullText();
    } else if constexpr (std::is_integral_v<Field>) {
      return Number(field);
    } else {
      return Text(field);
    }
  };
  return (Byte(code) + ... + encode(fields));
}

TEST_F(Wire, EachFunctionSendsItsRequestAndRefusesAnUnsoundReply) {
  const struct {
    Call call;
    Bytes request;
    LONG badMarker;
  } cases[] = {
      {CALL(LogDeviceGetValue("s", nullptr, VALUE)), Message(0x21, "s", nullptr, 50), 8621},
      {CALL(LogDeviceSetValue("s", "busparam", "UNI")), Message(0x22, "s", "busparam", "2"), 30},
      {CALL(LogDeviceSetValue(nullptr, "p", nullptr)), Message(0x22, nullptr, "p", nullptr), 30},
      {CALL(LogDeviceGetEnum(nullptr, 3, NAME)), Message(0x24, nullptr, 3, 40), 30},
      {CALL(LogDeviceGetEnumValue("s", 3, NAME, VALUE)), Message(0x25, "s", 3, 40, 50), 8621},
      {CALL(LogDeviceExists("s", 7)), Message(0x2A, "s", 7), 8621},
      {CALL(LogDeviceCreateFromDef("s", "d")), Message(0x2B, "s", "d"), 30},
      {CALL(LogDeviceCreateTemp("s", NAME)), Message(0x2D, "s", 40), 1001},
      {CALL(LogDeviceCopy("s", "t")), Message(0x31, "s", "t"), 8621},
      {CALL(LogDeviceSetBusparams("s", "DP")), Message(0x33, "s", "DP"), 30},
      {CALL(LogDeviceGetNdiValue("s", "p", VALUE)), Message(0x72, "s", "p", 50, 1), 8621},
      {CALL(LogDeviceSetNdiValue("s", "p", "v")), Message(0x73, "s", "p", "v", 1), 8621},
      {CALL(LogDeviceDelNdiValue("s", "p")), Message(0x74, "s", "p", 1), 8621},
      {CALL(LogDeviceGetEnumNdiValue("s", 3, NAME, VALUE)), Message(0x76, "s", 3, 40, 50, 1), 8621},
      {CALL(LogNameSetValue("a", "p", nullptr)), Message(0x41, "a", "p", nullptr), 30},
      {CALL(LogNameGetValue("a", "p", VALUE)), Message(0x42, "a", "p", 50), 8621},
      {CALL(LogNameDelValue("a", "p")), Message(0x43, "a", "p"), 30},
      {CALL(LogNameCreate("")), Message(0x44, ""), 30},
      {CALL(LogNameGetEnum(3, NAME)), Message(0x48, 3, 40), 8621},
      {CALL(LogNameGetEnumValue("a", 3, NAME, VALUE)), Message(0x49, "a", 3, 40, 50), 8621},
      {CALL(LogNameExists("a")), Message(0x4B, "a", 0), 30},
      {CALL(LogDeviceNotifyChange("s", TRUE, 0, "e", &g_event, g_name)),
       Message(0x1A, "LogDevices", "s", "e"), 30},
      {CALL(LogNameUnregisterNotifyChange("a", "e")), Message(0x1B, "LogNames", "a", "e"), 30},
      {CALL(TemplateGetEnum("t", 3, NAME)), Message(0x80, "t", 3, 40), 30},
      {CALL(TemplateExists("t", "n", 7)), Message(0x85, "t", "n", 7), 30},
      {CALL(TemplateGetValue("boards", "n", "p", VALUE)), Message(0xA1, "n", "p", 50, 1), 30},
      {CALL(TemplateGetValue("other", "n", "p", VALUE)), Message(0x00, "n", "p", 50, 1), 30},
      {CALL(TemplateGetValue("Protocols", "a\\\\c\\", "p", VALUE)),
       Message(0xB1, "a", "", "c", "", "", "p", 50, 1), 30},
      {CALL(TemplateGetEnumValue("Protocols", "a\\b\\c\\d\\e", 3, NAME, VALUE)),
       Message(0xB0, "a", "b", "c", "d", "e", 3, 40, 50), 30},
      {CALL(WQSP_GetParameterMetaData("f", nullptr, "s", "p", VALUE)),
       Message(0xCA, "f", nullptr, "s", "p", 50), 30},
      {CALL(WQSP_SetParameterMetaData(nullptr, "s", "p", "v", "t")),
       Message(0xCB, nullptr, "s", "p", "v", "t"), 30},
      {CALL(WQSP_LldpGetValue("i", "p", VALUE)), Message(0xCA, "i", "p", 50), 30},
      {CALL(WQSP_LldpSetValue("i", "p", "")), Message(0xCA, "i", "p", ""), 30},
      {CALL(WQSP_LldpDelValue("i", "p")), Message(0xCA, "i", "p"), 30},
  };
  for (const auto& [call, request, badMarker] : cases) {
    SCOPED_TRACE(call.text);
    Script({Status(4711), BadMarker(), Byte(4)});
    EXPECT_EQ(call.run(), 4711);
    EXPECT_EQ(call.run(), badMarker);
    EXPECT_EQ(call.run(), ERROR_BUFFER_OVERFLOW);
    EXPECT_THAT(m_peer.TakeRequests(), ElementsAre(request, request, request));
  }
}

TEST_F(Wire, BadArgumentsAreRefusedWithoutARequest) {
  static CString text;
  const Call calls[] = {
      // An empty name would stand for the whole family.
      CALL(LogDeviceDel("")),
      CALL(LogDeviceDelValue("", "p")),
      CALL(LogDeviceDelTemp("")),
      CALL(LogDeviceUpdateWithTemp("", "s")),
      CALL(LogDeviceUpdateWithTemp("t", "")),
      CALL(LogDeviceCreateTempFromDef("", &text)),
      CALL(LogDeviceCopy("s", "")),
      CALL(LogNameDel("")),
      CALL(LogNameDelValue("a", "")),
      CALL(LogNameGetLogDevice("", VALUE)),
      // Protocol paths
      CALL(TemplateGetValue("Protocols", "a\\b\\c\\d\\e\\", "p", VALUE)),
      CALL(TemplateGetEnumValue("Protocols", CString("a\\") + LongText(260), 0, NAME, VALUE)),
      // Null pointers
      CALL(LogDeviceGetValue("s", "p", nullptr, &(g_valueSize = 1))),
      CALL(LogDeviceGetValue("s", "p", nullptr)),
      CALL(LogDeviceSetValue("s", nullptr, "v")),
      CALL(LogDeviceSetValue("s", "busparam", nullptr)),
      CALL(LogDeviceCreateFromDef("s", nullptr)),
      CALL(LogDeviceCreateTemp("s", nullptr, &g_nameSize)),
      CALL(LogDeviceCreateTempFromDef("d", nullptr)),
      CALL(LogDeviceGetEnumValue("s", 0, NAME, nullptr, &(g_valueSize = 1))),
      CALL(LogDeviceGetEnumNdiValue("s", 0, NAME, g_value, nullptr)),
      CALL(LogDeviceFromDeviceIDEnum(nullptr, 0, NAME, VALUE)),
      CALL(LogDeviceFromDeviceIDEnum("d", 0, NAME, g_value, nullptr)),
      CALL(LogDeviceNotifyChange("s", TRUE, 0, "e", &g_event, nullptr)),
      CALL(LogDeviceUnregisterNotifyChange("s", nullptr)),
      CALL(LogNameCreate(nullptr)),
      CALL(LogNameSetLogDevice("a", nullptr)),
      CALL(LogNameNotifyChange("a", TRUE, 0, "e", nullptr, g_name)),
      CALL(WQSP_LogDeviceSetNdiEx("s", "p", nullptr)),
      CALL(WQSP_LogDeviceGetNdi("s", "p", nullptr)),
      CALL(WQSP_LogDeviceGetEnum(0, g_name, nullptr)),
      CALL(WQSP_LogNameGetEnumValue("a", nullptr, 0, g_name, nullptr, VALUE)),
      CALL(TemplateGetEnum("Boards", 0, g_name, nullptr)),
      CALL(TemplateGetValue(nullptr, "n", "p", VALUE)),
      CALL(WQSP_GetParameterMetaData("data", nullptr, "s", "p", g_value, nullptr)),
      CALL(WQSP_SetParameterMetaData(nullptr, "s", "", "v", "t")),
      CALL(WQSP_LldpSetValue("i", "p", nullptr)),
  };
  for (const Call& call : calls) {
    EXPECT_EQ(call.run(), ERROR_INVALID_PARAMETER) << call.text;
    EXPECT_THAT(Codes(), ElementsAre()) << call.text;
  }
}

TEST_F(Wire, ALockThatCannotBeReadStopsTheChange) {
  const Call calls[] = {
      CALL(LogDeviceLock("s")), CALL(LogDeviceUnlock("s", 1)),
      CALL(LogDeviceDel("s")),  CALL(LogDeviceDelValue("s", "p")),
      CALL(LogNameDel("a")),    CALL(LogNameSetLogDevice("a", "s")),
  };
  for (const Call& call : calls) {
    Script({BadMarker()});
    EXPECT_EQ(call.run(), WQSP_INVALID_RESPONSE) << call.text;
    EXPECT_EQ(Codes().size(), 1u) << call.text;
  }
  Script({Ok() + Value("s"), BadMarker(), Ok() + Value("s"), BadMarker()});
  EXPECT_EQ(LogNameLock("a"), WQSP_INVALID_RESPONSE);
  EXPECT_EQ(LogNameUnlock("a", 1), WQSP_INVALID_RESPONSE);
  EXPECT_THAT(Codes(), ElementsAre(0x42, 0x42, 0x42, 0x42));

  // What counts is who says it, not which code it is.
  Script({Status(WAIT_ABANDONED)});
  EXPECT_EQ(LogDeviceDel("s"), 0);
  EXPECT_EQ(m_peer.LastRequest(), Message(0x32, "s", 0));
  OnAnotherThread([] { EXPECT_EQ(g_pMailSlot->Lock(), 0); });
  EXPECT_EQ(LogDeviceDel("s"), LONG{WAIT_ABANDONED});
  EXPECT_THAT(Codes(), ElementsAre());
}

TEST_F(Wire, AFailedLockTakesItsFirstMarkBack) {
  Script({Status(ERROR_FILE_NOT_FOUND), Ok(), Status(ERROR_DISK_FULL)});
  EXPECT_EQ(LogDeviceLock("s"), ERROR_DISK_FULL);
  EXPECT_THAT(m_peer.TakeRequests(),
              testing::Contains(Message(0x73, "s", "LOCKED BY (APPLICATION)", "", 1)));
}

TEST_F(Wire, AFailedAssignmentLeavesTheNetworkTypeAlone) {
  Script({Status(ERROR_FILE_NOT_FOUND), Ok(), Status(ERROR_DISK_FULL), Ok() + Value("CellBus")});
  EXPECT_EQ(LogNameSetLogDevice("a", "s"), ERROR_DISK_FULL);
  EXPECT_THAT(Codes(), ElementsAre(0x42, 0x2A, 0x41));
}

TEST_F(Wire, AWholeWalkCostsOneRequest) {
  Script({Ok() + List({"A", "B", "C", ""})});
  EXPECT_THAT(Walk([](DWORD i) { return Read(WQSP_LogDeviceGetEnum, i); }),
              ElementsAre("A", "B", "C"));
  EXPECT_THAT(m_peer.TakeRequests(), ElementsAre(Message(0xD0, 2048)));

  Script({Ok() + List({"one", "1", "valueless"})});
  EXPECT_THAT(Walk([](DWORD i) { return ReadPair(WQSP_LogNameGetEnumValue, "a", "sub", i); }),
              ElementsAre("one=1", "valueless="));
  EXPECT_THAT(m_peer.TakeRequests(), ElementsAre(Message(0xDB, "a", "sub", nullptr, 0, 4048)));
}

TEST_F(Wire, TheCheckOfTheConfigurationTakesLongerListsInOneRequest) {
  EXPECT_EQ(Plausibilitaet(FALSE), 0);
  std::vector<Bytes> lists = m_peer.TakeRequests();
  std::erase_if(lists, [](const Bytes& request) { return BYTE(request.at(0)) < 0xD0; });
  EXPECT_THAT(lists,
              ElementsAre(Message(0xD0, 4096), Message(0xD3, "Boards", 4096), Message(0xD1, 4096)));
}

TEST_F(Wire, AListThatBreaksOffIsAnErrorAndIsNotKept) {
  Script({Status(ERROR_NOT_SUPPORTED), Ok() + Value("A"), Ok() + Value("B"), BadMarker()});
  EXPECT_EQ(Read(WQSP_LogNameGetEnum, 0), Failure(WQSP_INVALID_RESPONSE));
  Script({Ok() + List({"X", "Y", ""})});
  EXPECT_EQ(Read(WQSP_LogNameGetEnum, 1), "Y");

  Script({BadMarker()});
  EXPECT_EQ(LogDeviceFromDeviceIDEnum("d", 0, NAME, VALUE), ERROR_READ_FAULT);
}

}  // namespace
