// From the real sheet to the raised panel: the library starts the elevation server, which has the
// raised copy take over, or brings the asking sheet back when it cannot.
#include <filesystem>
#include <optional>

#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/panel.hpp"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/restricted_user.h"
#include "support/sample.h"
#include "support/ui.h"

namespace {

constexpr char kPipe[] = R"(\\.\pipe\Q9IxaSRVPIPE)";
constexpr char kStartEvent[] = "_Q9IxaSRVStartSRVEvent";
constexpr char kServer[] = "Q9IxaSRVx.exe";

class Raise : public ConfigurationTest {
 protected:
  Raise() { sample::Import(); }
};

// A user who may only look, and who may raise the rights, presses Copy, and the sheet comes back.
CHILD_TEST(IsRefused) {
  ui::Run run([] { return RunWQPCPanal(sample::kSecondLogName, nullptr, 0); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  ASSERT_EQ(sheet.Item(IDC_COPY).Text(), "&Change settings");
  sheet.Click(IDC_COPY);
  EXPECT_TRUE(sheet.IsVisible());
  EXPECT_FALSE(ui::HasMessage());
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
}

// The same user, whose Copy the parent presses: see below.
CHILD_TEST(IsAccepted) {
  EXPECT_EQ(ui::Run([] { return RunWQPCPanal(sample::kSecondLogName, nullptr, 0); }).Result(), 0);
}

// The suite's first test, since it needs the pipe for a server of its own.
TEST_F(Raise, AStartThatFailsBringsTheSheetBack) {
  // Windows lets a running program be renamed, and so its raised copy cannot be started.
  const CString folder = R"(C:\moved)";
  std::filesystem::create_directories(folder.c_str());
  ASSERT_TRUE(CopyFileA(ShippedFile(kServer), folder + "\\" + kServer, FALSE));
  ASSERT_EQ(WQSP_StartServer(), 0);
  UniqueHandle started(CreateEventA(nullptr, TRUE, FALSE, kStartEvent));
  CString commandLine = folder + "\\" + kServer;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION server = {};
  ASSERT_TRUE(CreateProcessA(nullptr, commandLine.GetBuffer(0), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &server));
  const UniqueHandle process(server.hProcess), thread(server.hThread);
  const ScopeExit end([&] {
    TerminateProcess(process.Get(), 0);
    WaitForSingleObject(process.Get(), INFINITE);
  });
  ASSERT_EQ(WaitForSingleObject(started.Get(), 30'000), WAIT_OBJECT_0);
  started.Reset();
  ASSERT_TRUE(MoveFileA(folder + "\\" + kServer, folder + "\\gone.exe"));

  const ProtectedKey services(kKeyServices), root(kKeyRoot);
  EXPECT_TRUE(ChildProcess("IsRefused", User::kRestricted).Passes());
  EXPECT_FALSE(ui::Find(ui::kPanelTitle));
}

TEST_F(Raise, TheServerBesideTheLibraryStartsTheRaisedPanelInPlaceOfTheSheet) {
  ASSERT_FALSE(WaitNamedPipeA(kPipe, 0));
  ASSERT_EQ(WQSP_StartServer(), 0);
  // Under Wine "runas" raises nothing: the raised copy has the asking user's token, and the rights
  // of an administrator only while the keys let that token write. So they are protected while the
  // asking sheet finds its rights, and open again before it asks for the raised copy.
  auto services = std::make_optional<ProtectedKey>(kKeyServices);
  auto root = std::make_optional<ProtectedKey>(kKeyRoot);
  ChildProcess asking("IsAccepted", User::kRestricted);
  ui::Window sheet;
  ASSERT_TRUE(WaitUntil([&] {
    sheet = ui::Find(ui::kPanelTitle);
    return sheet && sheet.Item(IDC_COPY).Text() == "&Change settings";
  }));
  root.reset();
  services.reset();
  sheet.Click(IDC_COPY);
  EXPECT_TRUE(asking.Passes());

  const ui::Window raised = ui::WaitFor(ui::kPanelTitle);
  DWORD process = 0;
  GetWindowThreadProcessId(raised.Handle(), &process);
  EXPECT_NE(process, GetCurrentProcessId());
  EXPECT_THAT(raised.Item(IDC_LOG_NAMES).Text().c_str(),
              testing::HasSubstr(sample::kSecondLogName));
  EXPECT_EQ(raised.Item(IDC_COPY).Text(), "&Copy...");
  EXPECT_TRUE(raised.Item(IDC_DELETE_LOG_DEVICE).IsVisible());
  raised.Screenshot("raised_from_sheet");
  raised.Click(IDCANCEL);
  EXPECT_TRUE(WaitUntil([] { return !ui::Find(ui::kPanelTitle); }));
}

}  // namespace
