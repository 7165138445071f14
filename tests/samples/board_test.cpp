// The sample board's own dialog and hook, as a program reaches them without the panel.
#include "../../samples/board/dialogs.h"
#include "q9ixatdx/q9ixatdx.h"
#include "support/fixture.h"
#include "support/sample.h"
#include "support/ui.h"

namespace {

using testing::HasSubstr;

class SampleBoard : public ConfigurationTest {
 protected:
  SampleBoard() { sample::Import(); }

  static LONG Edit() { return LogDeviceCallDLL(nullptr, sample::kUserSet); }
  static ui::Window Dialog() { return ui::WaitFor("Properties - Test bench"); }

  const CString m_set = reg::Path(kKeyLogDevices, sample::kUserSet);
};

TEST_F(SampleBoard, StoresOnlyValuesThatTheNetworkTypeAllows) {
  ui::Run run(Edit);
  const ui::Window dialog = Dialog();
  dialog.Screenshot("sample_properties");
  EXPECT_EQ(dialog.Item(IDC_SAMPLE_BAUDRATE).Selection(), "19.2 kbit/s");
  dialog.Item(IDC_SAMPLE_BAUDRATE).ClickRow("1.5 Mbit/s");
  dialog.Item(IDC_SAMPLE_ADDRESS).Type("127");
  dialog.Click(IDOK);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("from 0 to 126"));
  EXPECT_EQ(reg::Get(m_set, "baudrate"), "19200");

  dialog.Item(IDC_SAMPLE_ADDRESS).Type("126");
  dialog.Click(IDOK);
  EXPECT_EQ(run.Result(), IDOK);
  EXPECT_EQ(reg::Get(m_set, "address"), "126");
  EXPECT_EQ(reg::Get(m_set, "baudrate"), "1500000");
}

TEST_F(SampleBoard, OnlyShowsASetThatIsInUse) {
  reg::Put(reg::Path(m_set, kSubKeyNdi), {{"OpenConnection", "true"}});
  ui::Run run(Edit);
  const ui::Window dialog = Dialog();
  EXPECT_EQ(dialog.Item(IDC_SAMPLE_ADDRESS).Text(), "31");
  for (const int id : {IDC_SAMPLE_ADDRESS, IDC_SAMPLE_APPLY, IDOK})
    EXPECT_FALSE(dialog.Item(id).IsEnabled()) << id;
}

TEST_F(SampleBoard, ItsHookPassesTheParametersOn) {
  WQSP_Aut9_Update();
  GuardedBuffer rate;
  EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, R"(Software\Sample Board\Driver)", "baudrate",
                         RRF_RT_REG_SZ, nullptr, rate.data(), &rate.size),
            ERROR_SUCCESS);
  EXPECT_EQ(rate.Text(), "187500");
}

}  // namespace
