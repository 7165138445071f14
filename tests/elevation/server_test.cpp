// The elevation server over its real pipe: the ping, the raised panel, and what it refuses.
#include "q9ixatdx/definitions.hpp"
#include "support/fixture.h"
#include "support/sample.h"
#include "support/scripted_peer.h"
#include "support/ui.h"

namespace {

using testing::HasSubstr;
using wire::Bytes;
using namespace std::literals;

constexpr char kPipe[] = R"(\\.\pipe\Q9IxaSRVPIPE)";
constexpr char kStartEvent[] = "_Q9IxaSRVStartSRVEvent";
constexpr char kServer[] = "Q9IxaSRVx.exe";

// A text of this server's messages: its length, then its 8-bit characters.
Bytes Text(std::string_view text) { return wire::Number(text.size()) + Bytes(text); }

Bytes RunPanel(std::string_view logName, std::string_view netType, DWORD mode,
               std::string_view commandLine) {
  return wire::Byte(0x0E) + Text(logName) + Text(netType) + wire::Number(mode) + Text(commandLine);
}

UniqueHandle Start(const CString& arguments = "") {
  CString commandLine = Format(R"("%s" %s)", ShippedFile(kServer).c_str(), arguments.c_str());
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  EXPECT_TRUE(CreateProcessA(nullptr, commandLine.GetBuffer(0), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &started));
  const UniqueHandle thread(started.hThread);
  return UniqueHandle(started.hProcess);
}

DWORD ExitCode(const UniqueHandle& process) {
  DWORD code = STILL_ACTIVE;
  EXPECT_EQ(WaitForSingleObject(process.Get(), 30'000), WAIT_OBJECT_0);
  GetExitCodeProcess(process.Get(), &code);
  return code;
}

class Peer {
 public:
  Peer()
      : m_pipe(CreateFileA(kPipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr)) {
    EXPECT_TRUE(m_pipe) << GetLastError();
  }

  // The reply, or what went wrong on the way.
  Bytes Ask(const Bytes& request) const {
    DWORD count = 0;
    if (!WriteFile(m_pipe.Get(), request.data(), request.size(), &count, nullptr)) return "write";
    char reply[2048];
    if (!ReadFile(m_pipe.Get(), reply, sizeof reply, &count, nullptr)) return "read";
    return Bytes(reply, count);
  }

 private:
  UniqueHandle m_pipe;
};

// The server runs for the whole suite, once it has said that its pipe is there.
class Elevation : public ConfigurationTest {
 protected:
  static void SetUpTestSuite() {
    const UniqueHandle started(CreateEventA(nullptr, TRUE, FALSE, kStartEvent));
    server = new UniqueHandle(Start());
    ASSERT_EQ(WaitForSingleObject(started.Get(), 30'000), WAIT_OBJECT_0);
  }
  static void TearDownTestSuite() {
    TerminateProcess(server->Get(), 0);
    delete server;
  }

  Elevation() { sample::Import(); }

  static UniqueHandle* server;
};

UniqueHandle* Elevation::server = nullptr;

TEST_F(Elevation, AnswersThePingAndRefusesWhatItDoesNotServe) {
  const Peer peer, other;
  EXPECT_EQ(peer.Ask("\x10"), wire::Ok());
  EXPECT_EQ(other.Ask("\x10"), wire::Ok());
  for (const BYTE code : {0x09, 0x0A, 0x11, 0x51}) {
    EXPECT_EQ(peer.Ask(wire::Byte(code)), wire::Status(ERROR_NOT_SUPPORTED)) << int{code};
  }
  const Bytes sound = RunPanel("Q9ONLINE", "", 0, "");
  for (const Bytes& unsound : {sound.substr(0, sound.size() - 1), sound + "x",
                               RunPanel("Q9ON\0LINE"sv, "", 0, ""), Bytes("")}) {
    EXPECT_EQ(peer.Ask(unsound), wire::Status(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(peer.Ask(wire::Byte(0x10) + Bytes(1500, 'x')), wire::Status(ERROR_BUFFER_OVERFLOW));
  EXPECT_EQ(peer.Ask("\x10"), wire::Ok());
  EXPECT_EQ(ui::Find(ui::kPanelTitle).Handle(), nullptr);
}

TEST_F(Elevation, RunsThePanelWithRaisedRightsOnTheArgumentsAsTheyCame) {
  // Quotes and switches in a text stay in that text.
  constexpr char kCommandLine[] = R"(/LangExt=A "x" /run 00" /lnl Q9ONLINE /map=SB-100(LineNet))";
  EXPECT_EQ(
      Peer().Ask(RunPanel(sample::kSecondLogName, "", WQSP_MODE_FIXED_LOG_NAME, kCommandLine)),
      wire::Ok());

  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  DWORD process = 0;
  GetWindowThreadProcessId(sheet.Handle(), &process);
  EXPECT_NE(process, GetCurrentProcessId());
  EXPECT_EQ(sheet.Item(IDCANCEL).Text(), "Abbrechen");
  EXPECT_THAT(sheet.Item(IDC_LOG_NAMES).Text().c_str(), HasSubstr(sample::kSecondLogName));
  EXPECT_FALSE(sheet.Item(IDC_LOG_NAMES).IsEnabled());
  EXPECT_EQ(reg::Get(reg::Path(kKeyLogNames, kDefaultLogName), kValueLogDevice),
            sample::kLineNetSet);
  sheet.Screenshot("raised_panel");
  sheet.Click(IDCANCEL);
  EXPECT_TRUE(WaitUntil([] { return !ui::Find(ui::kPanelTitle); }));
}

TEST_F(Elevation, ASecondServerLeavesThePipeToTheFirst) {
  EXPECT_EQ(ExitCode(Start()), DWORD{EXIT_SUCCESS});
  EXPECT_EQ(Peer().Ask("\x10"), wire::Ok());
}

TEST_F(Elevation, TheRaisedCopyRunsNothingButASoundRequest) {
  for (const char* arguments : {"/run", "/run 0", "/run 0g", "/run 00000000 extra", "/other"}) {
    EXPECT_EQ(ExitCode(Start(arguments)), DWORD{EXIT_FAILURE}) << arguments;
  }
  EXPECT_EQ(ui::Find(ui::kPanelTitle).Handle(), nullptr);
}

}  // namespace
