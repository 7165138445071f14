// The Access Path page as a user works it: the real sheet against the real server, and then what
// the registry holds.
#include "panel/plant.h"
#include "q9ixatdx/panel.hpp"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"
#include "support/child_process.h"
#include "support/restricted_user.h"
#include "support/ui.h"

namespace {

bool Contains(const CStringList& rows, const char* text) {
  return std::find(rows.begin(), rows.end(), text) != rows.end();
}

using testing::HasSubstr;
using testing::Not;

class Page : public plant::Test {
 protected:
  Page() {
    plant::PutSet("Spare", {{"address", "7"}});
    m_before = plant::Stored();
    m_sets = reg::Dump(kKeyLogDevices);
  }

  CStringList m_before;
  CStringList m_sets;
};

// The access point box shows "<name> --> <set>", so a row is chosen by its name alone.
void ChooseLogName(const ui::Window& sheet, const char* name) {
  for (const CString& row : sheet.Item(IDC_LOG_NAMES).Rows()) {
    if (row == name || row.Find(CString(name) + " ") == 0)
      return sheet.Item(IDC_LOG_NAMES).ClickRow(row);
  }
  ADD_FAILURE() << "no access point " << name;
}

void AssignTwoSets(const ui::Window& sheet) {
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Card2");
  ChooseLogName(sheet, "MONITOR");
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Card");
}

TEST_F(Page, OkStoresTheAssignmentsThatThePageShowedAndCancelNothing) {
  for (const int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
    const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
    AssignTwoSets(sheet);
    EXPECT_EQ(sheet.Item(IDC_LOG_DEVICE_USED).Text(), "Card");
    sheet.Click(button);
    if (button == IDOK) {
      EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("  MONITOR => Card\n  Q9ONLINE => Card2\n"));
    }
    EXPECT_EQ(run.Result(), 0);
    if (button == IDCANCEL) {
      EXPECT_EQ(plant::Stored(), m_before);
    }
  }
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "Card2");
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card");
  // Nothing else changed: the sets are as they were.
  EXPECT_EQ(reg::Dump(kKeyLogDevices), m_sets);
}

// The copy's source is deleted before OK, so the save must copy first.
TEST_F(Page, ACopyOfASetThatIsDeletedAfterwardsIsStored) {
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Spare");
  sheet.Click(IDC_COPY);
  const ui::Window copy = ui::WaitFor("Copy Interface Parameter Set");
  copy.Screenshot("copy_parameter_set");
  copy.Item(IDC_NEW_LOG_DEVICE).Type("Spare 2");
  copy.Item(IDC_LOG_DEVICE_DESC).Type("The second spare");
  copy.Click(IDOK);
  // The page lists the copy once the dialog has gone.
  EXPECT_TRUE(WaitUntil([&] { return Contains(sheet.Item(IDC_LOG_DEVICES).Rows(), "Spare 2"); }));

  sheet.Item(IDC_LOG_DEVICES).ClickRow("Spare");
  sheet.Click(IDC_DELETE_LOG_DEVICE);
  EXPECT_THAT(ui::Answer(IDYES).c_str(), HasSubstr("'Spare'"));
  EXPECT_THAT(sheet.Item(IDC_LOG_DEVICES).Rows(), Not(testing::Contains("Spare")));
  // The set was assigned by the click that chose it, and went with it.
  sheet.Click(IDOK);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("Q9ONLINE => <None>"));
  EXPECT_EQ(run.Result(), 0);

  EXPECT_FALSE(reg::Exists(plant::Set("Spare")));
  EXPECT_EQ(reg::Get(plant::Set("Spare 2"), "address"), "7");
  EXPECT_EQ(reg::Get(plant::Ndi("Spare 2"), "DescText"), "The second spare");
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "");
}

TEST_F(Page, AccessPointsAreAddedAndDeletedInTheirDialog) {
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  sheet.Item(IDC_LOG_NAMES).ClickRow(sLoadResString(IDS_ADD_DELETE));
  const ui::Window dialog = ui::WaitFor("Add / Delete Access Points");
  dialog.Screenshot("add_delete_access_points");
  dialog.Item(IDC_NEW_LOG_NAME).Type("TESTER");
  dialog.Item(IDC_NEW_LOG_NAME_DESC).Type("The test rig");
  dialog.Click(IDC_ADD_LOG_NAME);
  dialog.Item(IDC_LOG_NAME_LIST).ClickRow("MONITOR");
  dialog.Click(IDC_DELETE_LOG_NAME);
  EXPECT_THAT(ui::Answer(IDYES).c_str(), HasSubstr("'MONITOR'"));
  EXPECT_THAT(dialog.Item(IDC_LOG_NAME_LIST).Rows(), Not(testing::Contains("MONITOR")));
  dialog.Click(IDOK);

  // "<Add / Delete>" is never taken for an access point.
  EXPECT_NE(sheet.Item(IDC_LOG_NAMES).Selection(), sLoadResString(IDS_ADD_DELETE));
  ChooseLogName(sheet, "TESTER");
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Spare");
  // A new access point is no change to warn of.
  sheet.Click(IDOK);
  EXPECT_EQ(run.Result(), 0);

  EXPECT_FALSE(reg::Exists(plant::Point("MONITOR")));
  EXPECT_EQ(plant::Assignment("TESTER"), "Spare");
  EXPECT_EQ(reg::Get(plant::Point("TESTER"), "DescText"), "The test rig");
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "Card");
}

// A user who may only look: the clicks select, Delete stays off, and Close stores nothing. Under
// Wine this user is an administrator, so Copy offers raised rights in its place.
CHILD_TEST(OnlyLooks) {
  const CStringList before = plant::Stored();
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Spare");
  EXPECT_FALSE(sheet.Item(IDC_DELETE_LOG_DEVICE).IsEnabled());
  EXPECT_EQ(sheet.Item(IDC_COPY).Text(), "&Change settings");
  EXPECT_EQ(sheet.Item(IDOK).Text(), "&Close");
  sheet.Click(IDOK);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(plant::Stored(), before);
}

// A user whom the server lets save, but who may not install: assignments are stored.
CHILD_TEST(AssignsWithoutInstalling) {
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  AssignTwoSets(sheet);
  EXPECT_TRUE(sheet.Item(IDC_DELETE_LOG_DEVICE).IsEnabled());
  sheet.Click(IDOK);
  ui::Answer(IDOK);
  EXPECT_EQ(run.Result(), 0);
}

TEST_F(Page, EachRoleSavesOnlyWhatItMay) {
  ASSERT_EQ(WQSP_StartServer(), 0);
  const ProtectedKey services(kKeyServices);
  {
    const ProtectedKey root(kKeyRoot);
    EXPECT_TRUE(ChildProcess("OnlyLooks", User::kRestricted).Passes());
  }
  EXPECT_EQ(plant::Stored(), m_before);

  EXPECT_TRUE(ChildProcess("AssignsWithoutInstalling", User::kRestricted).Passes());
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "Card2");
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card");
}

}  // namespace
