#include "panel_run.h"

#include "q9ixatdx/q9ixatdx.h"
#include "rounds.h"
#include "support/fixture.h"
#include "support/ui.h"

using testing::HasSubstr;

PanelRun RunPanel(const char* logDevice) {
  const double start = Now();
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName, nullptr, 0); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const double opened = Now();
  sheet.Item(IDC_LOG_DEVICES).ClickRow(logDevice);
  const double chosen = Now();
  sheet.Click(IDOK);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr(CString(kDefaultLogName) + " => " + logDevice));
  EXPECT_EQ(run.Result(), 0);
  const double end = Now();

  EXPECT_EQ(reg::Get(reg::Path(kKeyLogNames, kDefaultLogName), kValueLogDevice), logDevice);
  return {opened - start, chosen - opened, end - chosen};
}
