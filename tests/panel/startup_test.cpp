// What a panel run does before and after its sheet: second starts, set-up runs and assignments.
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/panel.hpp"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/open_connections.h"
#include "support/sample.h"
#include "support/ui.h"

namespace {

using testing::HasSubstr;

constexpr char kPanelMutex[] = R"(Global\Q9IXATDX_MUTEX)";
constexpr char kSilentMutex[] = R"(Global\Q9IXATDX_MUTEX_SILENT)";
constexpr char kMapArguments[] = "/lnl Q9ONLINE /map=SB-100(LineNet)";

const CString kOnlineKey = reg::Path(kKeyLogNames, kDefaultLogName);

class Startup : public ConfigurationTest {
 protected:
  Startup() { sample::Import(); }
};

std::function<LONG()> Panel(DWORD mode = 0) {
  return [=] { return RunWQPCPanal(nullptr, nullptr, mode); };
}

// Fails the test if the run waits for a user.
LONG RunUnattended(DWORD mode) { return ui::Run(Panel(mode)).Result(); }

CString Assigned() { return reg::Get(kOnlineKey, kValueLogDevice).value_or(""); }

void Unassign(const char* defaultNetType) {
  reg::Put(kOnlineKey, {{kValueLogDevice, ""}, {kValueDefaultNetType, defaultNetType}});
}

void PutSet(const char* name, const reg::Values& values, const reg::Values& ndi = {}) {
  reg::Put(reg::Path(kKeyLogDevices, name), values);
  reg::Put(reg::Path(kKeyLogDevices, name, kSubKeyNdi), ndi);
}

CHILD_TEST(IsRefusedWithoutAWord) {
  for (const DWORD mode : {0, WQSP_MODE_BACKGROUND, WQSP_MODE_SILENT}) {
    EXPECT_EQ(RunUnattended(mode), 8001);
  }
}

TEST_F(Startup, ASecondStartBesideAnOpenPanelLeavesItAlone) {
  ui::Run first(Panel());
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  EXPECT_EQ(RunUnattended(0), 8001);
  EXPECT_TRUE(ChildProcess("IsRefusedWithoutAWord").Passes());
  sheet.Click(IDCANCEL);
  EXPECT_EQ(first.Result(), 0);
  EXPECT_EQ(RunUnattended(WQSP_MODE_SILENT), 0);
}

TEST_F(Startup, ASecondStartTellsOfAPanelThatCannotBeSeenAndKeepsNoMutex) {
  for (const bool inBackground : {false, true}) {
    UniqueHandle panel(CreateMutexA(nullptr, FALSE, kPanelMutex));
    UniqueHandle silent(inBackground ? CreateMutexA(nullptr, FALSE, kSilentMutex) : nullptr);
    EXPECT_EQ(RunUnattended(WQSP_MODE_BACKGROUND), 8001);

    ui::Run run(Panel());
    ui::WaitForMessage();
    panel.Reset();
    silent.Reset();
    for (const char* name : {kPanelMutex, kSilentMutex, "Q9IXATDX_MUTEX_TS"}) {
      EXPECT_FALSE(UniqueHandle(OpenMutexA(SYNCHRONIZE, FALSE, name))) << name;
    }
    EXPECT_THAT(ui::Answer(IDOK).c_str(),
                HasSubstr(inBackground ? "background process" : "another terminal server session"));
    EXPECT_EQ(run.Result(), 8001);
  }
}

TEST_F(Startup, ASilentRunGivesANewBoardItsSetsAndCleansUp) {
  constexpr char kRunOnce[] = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\RunOnce)";
  const CString marked = reg::Path(kKeyServices, "*VRM9020");
  const CString leftover = reg::Path(kKeyLogDevices, "WQSP_TEMP_LOG_DEVICE____1000");
  reg::Put(marked, {{"ConfigChanged", "true"}});
  reg::Put(leftover);
  reg::Put(reg::Path(kKeyDlls, sample::kAdapter, "VRMS200_1"));
  reg::Put(reg::Path(kKeyWqsp, "RunOnceBackup"), {{"Finish", "finish.exe"}});

  EXPECT_EQ(RunUnattended(WQSP_MODE_SILENT), 0);

  EXPECT_TRUE(reg::Exists(reg::Path(kKeyLogDevices, sample::kAdapterSet)));
  EXPECT_FALSE(reg::Exists(leftover));
  EXPECT_EQ(reg::Get(marked, "ConfigChanged"), std::nullopt);
  EXPECT_EQ(reg::Get(kRunOnce, "Finish"), "finish.exe");
}

CHILD_TEST(RunsAsAService) { EXPECT_EQ(RunUnattended(0), 0); }

TEST_F(Startup, TheCommandLineAssignsUnlessTheAccessPointIsInUse) {
  const auto run = [](const CString& arguments) {
    EXPECT_TRUE(ChildProcess("RunsAsAService", User::kSame, "/srv " + arguments).Passes());
    return Assigned();
  };
  EXPECT_EQ(run("/lnl Q9ONLINE"), sample::kCellBusSet);
  SetOpenConnections(Through::kLogName, kDefaultLogName, 1);
  EXPECT_EQ(run(kMapArguments), sample::kCellBusSet);
  SetOpenConnections(Through::kLogName, kDefaultLogName, 0);
  EXPECT_EQ(run(kMapArguments), sample::kLineNetSet);
}

TEST_F(Startup, TheRaisedCopyAssignsFromTheCommandLineThatItIsGiven) {
  ui::Run run([] { return RunWQPCPanalAsAdmin(kDefaultLogName, nullptr, 0, kMapArguments); });
  EXPECT_EQ(ui::WaitFor(ui::kPanelTitle).Item(IDC_LOG_DEVICES).Selection(), sample::kLineNetSet);
  EXPECT_EQ(Assigned(), sample::kLineNetSet);
}

TEST_F(Startup, ABackgroundRunAssignsTheOneVisibleSetOfTheDefaultNetwork) {
  PutSet("Hidden", {{kValueCpType, "RADIO"}}, {{kValueHidden, "TRUE"}});
  PutSet("Similar", {{kValueCpType, "RADIO2"}});
  for (const bool inNdi : {false, true}) {
    const reg::Values types = {{kValueCpType, "WIRE |Radio"}};
    PutSet("Mast", inNdi ? reg::Values{{kValueCpType, "OTHER"}} : types,
           inNdi ? types : reg::Values());
    // What a panel that ended while it showed a tip leaves of that set: no second choice.
    PutSet("WQSP_TEMP_TT_LOG_DEVICE____", inNdi ? reg::Values{{kValueCpType, "OTHER"}} : types,
           inNdi ? types : reg::Values());
    Unassign("RADIO");
    reg::Put(kOnlineKey, {{"OnceMapped", kTrue}});
    WQSP_SpecialSetValue("WQSP_DlgOnlyInstance", "42");

    EXPECT_EQ(RunUnattended(WQSP_MODE_BACKGROUND), 0);

    EXPECT_EQ(Assigned(), "Mast");
    EXPECT_EQ(reg::Get(kOnlineKey, kValueCpType), inNdi ? "OTHER" : "WIRE |Radio");
    GuardedBuffer window;
    WQSP_SpecialGetValue("WQSP_DlgOnlyInstance", window.data(), &window.size);
    EXPECT_EQ(window.Text(), "");
  }
}

}  // namespace
