// The Access Path page as a user works it: the real sheet against the real server, and then what
// the registry holds.
#include <windows.h>

#include <commctrl.h>

#include "panel/plant.h"
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/panel.hpp"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"
#include "support/child_process.h"
#include "support/open_connections.h"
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

ui::Window OpenCopyDialog(const ui::Window& sheet, const char* set) {
  sheet.Item(IDC_LOG_DEVICES).ClickRow(set);
  sheet.Click(IDC_COPY);
  return ui::WaitFor("Copy Interface Parameter Set");
}

// The page lists a new set once its dialog has gone.
bool ComesToList(const ui::Window& sheet, const char* set) {
  return WaitUntil([&] { return Contains(sheet.Item(IDC_LOG_DEVICES).Rows(), set); });
}

// Copies `from` as `to` through the copy dialog; true once the page lists the copy.
bool CopySet(const ui::Window& sheet, const char* from, const char* to) {
  const ui::Window copy = OpenCopyDialog(sheet, from);
  copy.Item(IDC_NEW_LOG_DEVICE).Type(to);
  copy.Click(IDOK);
  return ComesToList(sheet, to);
}

// Returns the question that was answered with Yes.
CString DeleteSet(const ui::Window& sheet, const char* set) {
  sheet.Item(IDC_LOG_DEVICES).ClickRow(set);
  sheet.Click(IDC_DELETE_LOG_DEVICE);
  return ui::Answer(IDYES);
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
  const ui::Window copy = OpenCopyDialog(sheet, "Spare");
  copy.Screenshot("copy_parameter_set");
  // The fields take no more than a name or a description that can be stored and read back.
  copy.Item(IDC_NEW_LOG_DEVICE).Type(LongText(300));
  copy.Item(IDC_LOG_DEVICE_DESC).Type(LongText(300));
  EXPECT_EQ(copy.Item(IDC_NEW_LOG_DEVICE).Text().GetLength(), 255);
  EXPECT_EQ(copy.Item(IDC_LOG_DEVICE_DESC).Text().GetLength(), MAX_PATH - 1);
  copy.Item(IDC_NEW_LOG_DEVICE).Type("Spare 2");
  copy.Item(IDC_LOG_DEVICE_DESC).Type("The second spare");
  copy.Click(IDOK);
  EXPECT_TRUE(ComesToList(sheet, "Spare 2"));

  EXPECT_THAT(DeleteSet(sheet, "Spare").c_str(), HasSubstr("'Spare'"));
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

// The configuration knows no description of a copy that is not saved yet, and the default that it
// carries is its source's.
TEST_F(Page, ACopyOffersTheDescriptionOfItsSourceAlsoWhenThatIsAnUnsavedCopy) {
  reg::Put(plant::Ndi("Spare"), {{"DescDefault", "Any spare"}});
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const struct {
    const char* source;
    const char* offered;
    const char* name;
    const char* given;
  } copies[] = {{"Spare", "About Spare", "Spare 2", "The second spare"},
                {"Spare 2", "The second spare", "Spare 3", "The third spare"}};
  for (const auto& [source, offered, name, given] : copies) {
    sheet.Item(IDC_LOG_DEVICES).ClickRow(source);
    sheet.Click(IDC_COPY);
    const ui::Window copy = ui::WaitFor("Copy Interface Parameter Set");
    EXPECT_EQ(copy.Item(IDC_LOG_DEVICE_DESC).Text(), CString(offered)) << source;
    copy.Item(IDC_NEW_LOG_DEVICE).Type(name);
    copy.Item(IDC_LOG_DEVICE_DESC).Type(given);
    copy.Click(IDOK);
    EXPECT_TRUE(WaitUntil([&] { return Contains(sheet.Item(IDC_LOG_DEVICES).Rows(), name); }));
  }
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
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

  // "<Add / Delete>" is never taken for an access point: the page chooses another once the dialog
  // has gone.
  EXPECT_TRUE(WaitUntil(
      [&] { return sheet.Item(IDC_LOG_NAMES).Selection() != sLoadResString(IDS_ADD_DELETE); }));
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

// As a multi-line edit sends them: to the page, which hands them on to the sheet.
TEST_F(Page, EnterAndEscapeThatReachThePageEndTheSheet) {
  for (const int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
    const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
    AssignTwoSets(sheet);
    ui::Window(GetParent(sheet.Item(IDC_LOG_DEVICES).Handle()))
        .Act(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    if (button == IDOK) {
      EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("  MONITOR => Card\n"));
    }
    EXPECT_EQ(run.Result(), 0);
    if (button == IDCANCEL) {
      EXPECT_EQ(plant::Stored(), m_before);
    }
  }
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card");
}

// The page keeps some controls hidden; what they do works all the same.
void UseHidden(const ui::Window& sheet, int id, int code) {
  const ui::Window control = sheet.Item(id);
  EXPECT_FALSE(control.IsVisible());
  ui::Window(GetParent(control.Handle()))
      .Act(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control.Handle()));
}

TEST_F(Page, TheHiddenNetworkTypeFilterListsTheSetsOfTheType) {
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const ui::Window sets = sheet.Item(IDC_LOG_DEVICES);
  for (const char* type : {"DIAL", "Field bus"}) {
    SCOPED_TRACE(type);
    sheet.Item(IDC_NET_TYPES).Send(CB_SELECTSTRING, -1, reinterpret_cast<LPARAM>(type));
    UseHidden(sheet, IDC_NET_TYPES, CBN_SELCHANGE);
    const bool dial = CString(type) == "DIAL";
    EXPECT_EQ(Contains(sets.Rows(), "Modem"), dial);
    EXPECT_EQ(Contains(sets.Rows(), "Card2"), !dial);
  }
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(plant::Stored(), m_before);
}

TEST_F(Page, TheHiddenAccessPointButtonsAddAndDelete) {
  const auto press = [](const ui::Window& sheet, int id) { UseHidden(sheet, id, BN_CLICKED); };
  const auto isChosen = [](const ui::Window& sheet, const char* name) {
    return WaitUntil([&] { return sheet.Item(IDC_LOG_NAMES).Selection().Find(name) == 0; });
  };
  {
    ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
    const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
    press(sheet, IDC_ADD_LOG_NAME);
    const ui::Window dialog = ui::WaitFor("Add Access Point");
    dialog.Item(IDC_NEW_LOG_NAME).Type("MONITOR");
    dialog.Item(IDC_NEW_LOG_NAME_DESC).Type("The test rig");
    dialog.Click(IDOK);
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("already exists"));
    dialog.Item(IDC_NEW_LOG_NAME).Type("TESTER");
    dialog.Click(IDOK);
    EXPECT_TRUE(isChosen(sheet, "TESTER"));
    sheet.Click(IDOK);
    EXPECT_EQ(run.Result(), 0);
  }
  EXPECT_EQ(reg::Get(plant::Point("TESTER"), "DescText"), "The test rig");
  EXPECT_EQ(reg::Get(plant::Point("TESTER"), "enable_delete"), "true");
  {
    ui::Run run([] { return RunWQPCPanal("TESTER"); });
    const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
    EXPECT_TRUE(isChosen(sheet, "TESTER"));
    press(sheet, IDC_DELETE_LOG_NAME);
    EXPECT_TRUE(isChosen(sheet, kDefaultLogName));
    sheet.Click(IDOK);
    EXPECT_EQ(run.Result(), 0);
  }
  EXPECT_FALSE(reg::Exists(plant::Point("TESTER")));
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card2");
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
  // The click only selects: the access point keeps its set.
  EXPECT_EQ(sheet.Item(IDC_LOG_DEVICE_USED).Text(), "Card");
  EXPECT_THAT(sheet.Item(IDC_LOG_NAMES).Selection().c_str(), testing::EndsWith("--> Card"));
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

// ---- The list of sets ----

// Clicks the row at this place, whatever its text.
void ClickRowAt(const ui::Window& list, int row) {
  list.Send(LVM_ENSUREVISIBLE, row);
  RECT rect = {LVIR_LABEL, 0, 0, 0};
  list.Send(LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
  list.ClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// The images of the rows: a board, a stopped one for no set, and one whose board is gone.
enum { kBoard, kStop, kWarning };

int IconAt(const ui::Window& list, int row) {
  LVITEMA item = {};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  list.Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage;
}

// Names that sort with and without case, that share their beginning or begin with a sign, one that
// is the "<None>" row's text, and sets of three boards, one of them gone. Each row stands where the
// list put it when it sorted the rows as they came, and each chooses its own set.
TEST_F(Page, TheListShowsEachSetInTheOrderOfItsText) {
  for (const char* name : {"card 10", "CARD 9", "Card1", "card-2", "_Spare", "(Spare)", "#7", "10",
                           "9", "Zeta", "zeta 2", "\xC4rger", "<None>", "<None> 2"}) {
    plant::PutSet(name);
  }
  reg::Put(plant::Ndi("Card2"), {{"LAST_ACTIVE_DEVICE", "true"}});
  const reg::Values here = {{"DeviceID", "STICK"}, {"HardwareID", "USB\\HERE"}, {"Unit", "one"}};
  const reg::Values gone = {{"DeviceID", "STICK"}, {"HardwareID", "USB\\GONE"}, {"Unit", "two"}};
  for (const char* name : {"Card", "card 10"}) reg::Put(plant::Set(name), here);
  for (const char* name : {"Zeta", "Spare"}) reg::Put(plant::Set(name), gone);
  reg::Put(plant::Set("CARD 9"),
           {{"DeviceID", "STICK"}, {"HardwareID", "PCI\\VEN_1"}, {"Unit", "one"}});
  reg::Put(reg::Path(kKeyRoot, "Devices", "USB\\GONE"), {{"Present", "false"}});

  // The set of each row; the empty name for no set.
  const struct {
    const char* text;
    int icon;
    const char* set;
  } expected[] = {
      {"#7", kBoard, "#7"},
      {"(Spare)", kBoard, "(Spare)"},
      {"_Spare", kBoard, "_Spare"},
      {"<None>", kBoard, "<None>"},
      {"<None>", kStop, ""},
      {"<None> 2", kBoard, "<None> 2"},
      {"10", kBoard, "10"},
      {"9", kBoard, "9"},
      {"\xC4rger", kBoard, "\xC4rger"},
      {"Card", kBoard, "Card"},
      {"card 10", kBoard, "card 10"},
      {"CARD 9", kBoard, "CARD 9"},
      {"Card1", kBoard, "Card1"},
      {"card-2", kBoard, "card-2"},
      {"Card2  <Active>", kBoard, "Card2"},
      {"Modem", kBoard, "Modem"},
      {"Spare", kWarning, "Spare"},
      {"Zeta", kWarning, "Zeta"},
      {"zeta 2", kBoard, "zeta 2"},
  };
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const ui::Window list = sheet.Item(IDC_LOG_DEVICES);
  sheet.Screenshot("sorted_sets");
  const CStringList rows = list.Rows();
  ASSERT_EQ(rows.size(), std::size(expected));
  for (int row = 0; row < std::ssize(expected); ++row) {
    const auto& [text, icon, set] = expected[row];
    EXPECT_EQ(rows[row], CString(text)) << row;
    EXPECT_EQ(IconAt(list, row), icon) << text;
    ClickRowAt(list, row);
    const CString choice = *set ? CString(kDefaultLogName) + "      --> " + set : kDefaultLogName;
    EXPECT_EQ(sheet.Item(IDC_LOG_NAMES).Selection(), choice) << row;
  }
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
}

// What a list view of another make might do: put the rows in another order than the page did.
int CALLBACK Backwards(LPARAM first, LPARAM second, LPARAM) {
  return first < second ? 1 : first > second ? -1 : 0;
}

// Wherever the list has put them, each row chooses the set that its text names, and the set leads
// back to its row: after the fill, and after the page has filled the list again for a copy and for
// a deletion.
TEST_F(Page, EachRowChoosesTheSetThatItsTextNamesWhereverTheListHasPutIt) {
  for (const char* name : {"Card1", "card 10", "<None>", "Zeta"}) plant::PutSet(name);
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const ui::Window list = sheet.Item(IDC_LOG_DEVICES);
  const auto expectEachRowChoosesItsSet = [&] {
    const CStringList before = list.Rows();
    list.Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(Backwards));
    const CStringList rows = list.Rows();
    ASSERT_NE(rows, before) << "the rows have not moved";
    for (int row = 0; row < std::ssize(rows); ++row) {
      ClickRowAt(list, row);
      const bool isNone = IconAt(list, row) == kStop;
      const CString choice =
          isNone ? CString(kDefaultLogName) : CString(kDefaultLogName) + "      --> " + rows[row];
      EXPECT_EQ(sheet.Item(IDC_LOG_NAMES).Selection(), choice) << rows[row].c_str();
      // The page has found the set's row again.
      EXPECT_EQ(list.Send(LVM_GETNEXTITEM, -1, LVNI_SELECTED), row) << rows[row].c_str();
    }
  };
  expectEachRowChoosesItsSet();
  EXPECT_TRUE(CopySet(sheet, "Card1", "Card1 copy"));
  expectEachRowChoosesItsSet();
  EXPECT_THAT(DeleteSet(sheet, "Zeta").c_str(), HasSubstr("'Zeta'"));
  expectEachRowChoosesItsSet();
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
}

// ---- When the configuration does not go along ----

// A set that cannot be read, and families whose names the server cannot list. The panel is asked to
// begin with the install dialog, which a configuration that only looks empty must not offer.
TEST_F(Page, AFailedLoadIsReportedAndNothingIsStored) {
  const std::pair<CString, const char*> refusals[] = {{plant::Set("Card2"), plant::kUnreadable},
                                                      {kKeyLogNames, plant::kValuesOnly},
                                                      {kKeyLogDevices, plant::kValuesOnly}};
  for (const auto& [key, access] : refusals) {
    SCOPED_TRACE(key.c_str());
    plant::SetAccess(key, access);
    ui::Run run([] { return RunWQPCPanal(kDefaultLogName, nullptr, WQSP_MODE_INSTALL); });
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("could not be read"));
    const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
    const ui::Window page(GetParent(sheet.Item(IDC_LOG_DEVICES).Handle()));
    page.Act(WM_PAINT);
    page.Send(WM_NULL);
    EXPECT_TRUE(sheet.IsEnabled()) << "the install dialog has opened";
    EXPECT_EQ(sheet.Item(IDC_LOG_DEVICES).Rows(), CStringList{"<None>"});
    sheet.Item(IDC_LOG_DEVICES).ClickRow("<None>");
    sheet.Click(IDOK);
    EXPECT_EQ(run.Result(), WQSP_ERR_KEY_NOT_FOUND);
    plant::SetAccess(key, plant::kEveryone);
    EXPECT_EQ(plant::Stored(), m_before);
  }
}

// Another program has locked Modem, which the user deletes before copying a set and assigning the
// copy. OK stores all but the deletion, tells why, and lists Modem again; the next OK ends the
// sheet.
TEST_F(Page, ASetThatCannotBeDeletedComesBackAndTheRestIsStored) {
  reg::Put(plant::Ndi("Modem"), plant::kForeignLock);
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  DeleteSet(sheet, "Modem");
  ASSERT_TRUE(CopySet(sheet, "Spare", "Spare 2"));
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Spare 2");

  sheet.Click(IDOK);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("Q9ONLINE => Spare 2"));
  const ui::Window box = ui::WaitForMessage();
  box.Screenshot("set_not_deleted");
  EXPECT_THAT(ui::Answer(IDOK).c_str(),
              HasSubstr("'Modem' could not be deleted, since another program has locked it."));
  EXPECT_TRUE(Contains(sheet.Item(IDC_LOG_DEVICES).Rows(), "Modem"));
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "Spare 2");
  EXPECT_EQ(reg::Get(plant::Set("Spare 2"), "address"), "7");
  EXPECT_TRUE(reg::Exists(plant::Set("Modem")));

  sheet.Click(IDOK);
  EXPECT_EQ(run.Result(), 0);
}

// Another program has locked MONITOR. The user deletes MONITOR, then Card2, which MONITOR uses. OK
// keeps both and says so, and the next OK ends the sheet.
TEST_F(Page, AnAccessPointThatStaysKeepsItsSetAndTheNextOkEndsTheSheet) {
  reg::Put(plant::Point("MONITOR"), plant::kForeignLock);
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  sheet.Item(IDC_LOG_NAMES).ClickRow(sLoadResString(IDS_ADD_DELETE));
  const ui::Window dialog = ui::WaitFor("Add / Delete Access Points");
  dialog.Item(IDC_LOG_NAME_LIST).ClickRow("MONITOR");
  dialog.Click(IDC_DELETE_LOG_NAME);
  ui::Answer(IDYES);
  dialog.Click(IDOK);
  ASSERT_TRUE(WaitUntil(
      [&] { return sheet.Item(IDC_LOG_NAMES).Selection() != sLoadResString(IDS_ADD_DELETE); }));
  DeleteSet(sheet, "Card2");

  // The click on Card2 gave it to Q9ONLINE, and the deletion took it away again.
  sheet.Click(IDOK);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("Q9ONLINE => <None>"));
  const CString kept = ui::Answer(IDOK);
  EXPECT_THAT(kept.c_str(), HasSubstr("'MONITOR' could not be deleted"));
  EXPECT_THAT(kept.c_str(), HasSubstr("'Card2' could not be deleted, since an access point"));
  EXPECT_THAT(kept.c_str(), HasSubstr("These access points keep it: MONITOR."));
  EXPECT_THAT(kept.c_str(), HasSubstr("All your other changes were saved."));
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "");
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card2");
  EXPECT_TRUE(reg::Exists(plant::Set("Card2")));
  sheet.Click(IDOK);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card2");
}

// Another program has locked Modem. The user's click on Modem gives it to Q9ONLINE, the deletion
// takes it away again, and OK asks about "Q9ONLINE => <None>". Modem stays, but Q9ONLINE never had
// it stored, so it gets what the user agreed to.
TEST_F(Page, AKeptSetGoesToNoAccessPointThatNeverHadIt) {
  reg::Put(plant::Ndi("Modem"), plant::kForeignLock);
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  DeleteSet(sheet, "Modem");
  sheet.Click(IDOK);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("Q9ONLINE => <None>"));
  const CString kept = ui::Answer(IDOK);
  EXPECT_THAT(kept.c_str(), HasSubstr("'Modem' could not be deleted"));
  EXPECT_THAT(kept.c_str(), testing::Not(HasSubstr("keep it")));
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "");
  EXPECT_TRUE(reg::Exists(plant::Set("Modem")));
  sheet.Click(IDOK);
  EXPECT_EQ(run.Result(), 0);
}

// This thread locks MONITOR, and so its set Card2, as a program does. The user deletes Card2, which
// clears MONITOR (and Q9ONLINE, which the click on Card2 gave it), and copies Spare under the name
// that is free in the page, "Card2", which Q9ONLINE then uses. OK stores the rest and says why
// Card2 stays, which access point keeps it, and what could not be made; both access points keep
// their stored sets, and the next OK ends the sheet.
TEST_F(Page, ASetLockedThroughItsAccessPointStaysAndKeepsIt) {
  ASSERT_EQ(LogNameLock("MONITOR"), 0);
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  DeleteSet(sheet, "Card2");
  ASSERT_TRUE(CopySet(sheet, "Spare", "Card2"));

  sheet.Click(IDOK);
  ui::WaitForMessage().Screenshot("set_kept_message");
  const CString message = ui::Answer(IDOK);
  EXPECT_THAT(message.c_str(), HasSubstr("'Card2' could not be deleted, since an access point that "
                                         "cannot be changed still uses it."));
  EXPECT_THAT(message.c_str(), HasSubstr("These access points keep it: MONITOR."));
  EXPECT_THAT(message.c_str(), HasSubstr("The new 'Card2' that you made was not stored"));
  EXPECT_EQ(sheet.Item(IDC_LOG_DEVICE_USED).Text(), "Card");
  sheet.Screenshot("set_kept_page");
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "Card");
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card2");
  EXPECT_EQ(reg::Get(plant::Set("Card2"), "address"), "2");
  ChooseLogName(sheet, "MONITOR");
  EXPECT_EQ(sheet.Item(IDC_LOG_DEVICE_USED).Text(), "Card2");

  sheet.Click(IDOK);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card2");
}

// Answers the boxes in turn and gives the first one that says `part`.
CString AnswerUntil(const char* part) {
  for (int box = 0; box < 3; ++box) {
    const CString text = ui::Answer(IDOK);
    if (text.Find(part) >= 0) return text;
  }
  ADD_FAILURE() << "no message says " << part;
  return {};
}

// Another program has locked MONITOR, though not its set. The user deletes Card2, copies Card as a
// new "Card2", copies that as "Z", and deletes the new "Card2". OK keeps Card2 for MONITOR and says
// why, stores Z, and the page lists Card2 again; the next OK ends the sheet.
TEST_F(Page, ASetThatALockedAccessPointKeepsOutlivesANewSetOfItsName) {
  reg::Put(plant::Point("MONITOR"), plant::kForeignLock);
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  DeleteSet(sheet, "Card2");
  ASSERT_TRUE(CopySet(sheet, "Card", "Card2"));
  ASSERT_TRUE(CopySet(sheet, "Card2", "Z"));
  DeleteSet(sheet, "Card2");

  sheet.Click(IDOK);
  const CString message = AnswerUntil("could not be deleted");
  EXPECT_THAT(message.c_str(), HasSubstr("'Card2' could not be deleted, since an access point that "
                                         "cannot be changed still uses it."));
  EXPECT_THAT(message.c_str(), HasSubstr("These access points keep it: MONITOR."));
  EXPECT_THAT(message.c_str(), HasSubstr("All your other changes were saved."));
  EXPECT_TRUE(ComesToList(sheet, "Card2"));
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card2");
  EXPECT_EQ(reg::Get(plant::Set("Card2"), "address"), "2");
  EXPECT_EQ(reg::Get(plant::Set("Z"), "address"), "1");

  sheet.Click(IDOK);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card2");
}

// Another program locks MONITOR, and with it Card2. On MONITOR's page the user deletes Card2 and
// copies Spare as "Spare 2", which the page gives to MONITOR. OK stores the copy, says that MONITOR
// keeps Card2 and why, and shows Card2 again; the next OK ends the sheet.
TEST_F(Page, ALockedAccessPointKeepsItsSetAgainstTheCopyThatThePageGaveIt) {
  ASSERT_EQ(LogNameLock("MONITOR"), 0);
  ui::Run run([] { return RunWQPCPanal("MONITOR"); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  DeleteSet(sheet, "Card2");
  ASSERT_TRUE(CopySet(sheet, "Spare", "Spare 2"));
  ASSERT_TRUE(WaitUntil([&] { return sheet.Item(IDC_LOG_DEVICE_USED).Text() == "Spare 2"; }));

  sheet.Click(IDOK);
  ui::WaitForMessage().Screenshot("assignment_kept_message");
  const CString message = AnswerUntil("instead of");
  EXPECT_THAT(message.c_str(),
              HasSubstr("The access point 'MONITOR' keeps 'Card2' instead of the new 'Spare 2', "
                        "since another program has locked it. (Error 8204)"));
  EXPECT_THAT(message.c_str(), HasSubstr("'Card2' could not be deleted"));
  EXPECT_THAT(message.c_str(), HasSubstr("All your other changes were saved."));
  EXPECT_EQ(reg::Get(plant::Set("Spare 2"), "address"), "7");
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card2");
  EXPECT_TRUE(ComesToList(sheet, "Card2"));
  EXPECT_EQ(sheet.Item(IDC_LOG_DEVICE_USED).Text(), "Card2");
  sheet.Screenshot("assignment_kept_page");

  sheet.Click(IDOK);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(plant::Assignment("MONITOR"), "Card2");
}

// The save stops at an access point that cannot be written, BUSY, after it has deleted Card2.
// MONITOR, whose set that was, must not be left on it, and Cancel keeps what was stored.
TEST_F(Page, ASaveThatStopsPartWayLeavesNoAccessPointOnTheSetThatItDeleted) {
  reg::Put(plant::Point("BUSY"), {{"LogDevice", "Modem"}});
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Card2");
  sheet.Click(IDC_DELETE_LOG_DEVICE);
  ui::Answer(IDYES);
  ChooseLogName(sheet, "BUSY");
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Card");
  {
    const ProtectedKey point(plant::Point("BUSY"), Writers::kNobody);
    sheet.Click(IDOK);
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("BUSY => Card"));
    EXPECT_THAT(
        ui::Answer(IDOK).c_str(),
        HasSubstr("Not all of your changes could be saved, since 'BUSY' could not be changed"));
  }
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_FALSE(reg::Exists(plant::Set("Card2")));
  EXPECT_EQ(plant::Assignment("MONITOR"), "");
  EXPECT_EQ(plant::Assignment("BUSY"), "Modem");
}

// The first OK fails, since the access point cannot be written, and says that nothing was saved.
// The second meets a configuration that another program has changed since the load: Cancel stays,
// and No closes the sheet without asking again.
TEST_F(Page, ASaveThatFailsOrIsDeclinedKeepsThePageAndItsEditsUntilTheUserLetsGo) {
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Card2");
  {
    const ProtectedKey point(plant::Point(kDefaultLogName), Writers::kNobody);
    sheet.Click(IDOK);
    ui::Answer(IDOK);
    EXPECT_THAT(
        ui::Answer(IDOK).c_str(),
        HasSubstr("Your changes could not be saved, since 'Q9ONLINE' could not be changed"));
  }
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "Card");
  EXPECT_EQ(sheet.Item(IDC_LOG_DEVICE_USED).Text(), "Card2");

  reg::Put(kKeyRoot, {{"LastChangeDate", "2999/12/31 23:59:59:999"}});
  for (const int answer : {IDCANCEL, IDNO}) {
    sheet.Click(IDOK);
    EXPECT_THAT(ui::Answer(answer).c_str(), HasSubstr("will be overwritten"));
  }
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "Card");
}

// A change that is refused while the access point is communicating must write nothing: writing
// the assignment back then would store the unsaved Card2, which Cancel has to drop.
TEST_F(Page, AnAccessPointInUseKeepsItsSetAndNothingIsWritten) {
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Card2");
  SetOpenConnections(Through::kLogName, kDefaultLogName, 1);
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Modem");
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("currently communicating"));
  EXPECT_EQ(sheet.Item(IDC_LOG_DEVICES).Selection(), "Card2");
  EXPECT_EQ(sheet.Item(IDC_LOG_DEVICE_USED).Text(), "Card2");
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "Card");
}

// Card is hidden and Card2 is not the same set; Modem's board is missing while only ready boards
// are shown. None of them may leave a row selected, least of all one that Delete would then take.
TEST_F(Page, TheListSelectsOnlyTheWholeNameAndNoRowForARefusedSet) {
  reg::Put(plant::Ndi("Card"), {{"hidden", "true"}});
  reg::Put(plant::Set("Modem"),
           {{"DeviceID", "STICK"}, {"HardwareID", "USB\\GONE"}, {"Unit", "two"}});
  reg::Put(reg::Path(kKeyRoot, "Devices", "USB\\GONE"), {{"Present", "false"}});
  reg::Put(plant::Point("MONITOR"), {{"LogDevice", "Modem"}});
  ASSERT_EQ(WQSP_SpecialSetValue(kServiceValueBoardDispMode, "1"), 0);
  const ScopeExit showAll([] { WQSP_SpecialSetValue(kServiceValueBoardDispMode, "0"); });

  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  EXPECT_EQ(sheet.Item(IDC_LOG_DEVICES).Selection(), "");
  EXPECT_EQ(sheet.Item(IDC_LOG_DEVICE_USED).Text(), "Card");
  sheet.Item(IDC_LOG_DEVICES).ClickRow("Spare");
  ChooseLogName(sheet, "MONITOR");
  EXPECT_EQ(sheet.Item(IDC_LOG_DEVICES).Selection(), "");
  for (const int button : {IDC_DELETE_LOG_DEVICE, IDC_COPY, IDC_PROPERTIES}) {
    EXPECT_FALSE(sheet.Item(button).IsEnabled()) << button;
  }
  sheet.Click(IDOK);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("Q9ONLINE => Spare"));
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(plant::Assignment("MONITOR"), "Modem");
}

// ---- Questions and refusals ----

// Modem is reached through a router and Spare has the values of a project. Each question leads back
// to the set in use unless the user goes along; releasing Spare from its project cannot wait for
// OK.
TEST_F(Page, AnAssignmentAsksFirstAboutARouterAndAboutTheValuesOfAProject) {
  reg::Put(reg::Path(plant::Set("Modem"), "SubDevices", "WQZUG"));
  reg::Put(plant::Set("Spare"), {{"LOC_SUBNET_NB", "5"}});
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
  const ui::Window list = sheet.Item(IDC_LOG_DEVICES);
  const struct {
    const char* set;
    int answer;
    const char* question;
    const char* inUse;
  } steps[] = {
      {"Modem", IDCANCEL, "via router", "Card"},
      {"Modem", IDOK, "via router", "Modem"},
      {"Spare", IDNO, "set in the configuration", "Modem"},
      {"Spare", IDYES, "set in the configuration", "Spare"},
  };
  for (const auto& [set, answer, question, inUse] : steps) {
    list.ClickRow(set);
    EXPECT_THAT(ui::Answer(answer).c_str(), HasSubstr(question)) << set;
    EXPECT_EQ(list.Selection(), inUse);
    EXPECT_EQ(sheet.Item(IDC_LOG_DEVICE_USED).Text(), inUse);
  }
  EXPECT_EQ(reg::Get(plant::Set("Spare"), "LOC_SUBNET_NB"), "0");

  // Cancel in the list of changed paths keeps the page, and the next OK shows the list again.
  sheet.Click(IDOK);
  EXPECT_THAT(ui::Answer(IDCANCEL).c_str(), HasSubstr("Q9ONLINE => Spare"));
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "Card");
  sheet.Click(IDOK);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("Q9ONLINE => Spare"));
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(plant::Assignment(kDefaultLogName), "Spare");
}

struct Refusal {
  const char* name;
  const char* text;
};

// The fields of a dialog that asks for a new name, and what it does about a missing description.
struct NameFields {
  int name;
  int description;
  int button;
  int declineNoDescription;  // the answer that goes back to the dialog
  int focusAfterDeclining;
};

void ExpectRefusals(const ui::Window& dialog, const NameFields& fields,
                    std::initializer_list<Refusal> refusals) {
  for (const auto& [name, text] : refusals) {
    dialog.Item(fields.name).Type(name);
    dialog.Item(fields.description).Type("About it");
    dialog.Click(fields.button);
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr(text)) << name;
  }
  dialog.Item(fields.name).Type("Valid");
  dialog.Item(fields.description).Type("");
  dialog.Click(fields.button);
  EXPECT_THAT(ui::Answer(fields.declineNoDescription).c_str(), HasSubstr("no description"));
  // The focus comes back once the box has gone.
  EXPECT_TRUE(WaitUntil([&] { return dialog.Item(fields.focusAfterDeclining).HasFocus(); }));
}

TEST_F(Page, TheDialogsRefuseNamesThatAreTakenOrCannotBeStored) {
  ui::Run run([] { return RunWQPCPanal(kDefaultLogName); });
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);

  sheet.Item(IDC_LOG_NAMES).ClickRow(sLoadResString(IDS_ADD_DELETE));
  const ui::Window dialog = ui::WaitFor("Add / Delete Access Points");
  const CStringList logNames = dialog.Item(IDC_LOG_NAME_LIST).Rows();
  ExpectRefusals(
      dialog,
      {IDC_NEW_LOG_NAME, IDC_NEW_LOG_NAME_DESC, IDC_ADD_LOG_NAME, IDNO, IDC_NEW_LOG_NAME_DESC},
      {{"a/b", "invalid character"},
       {"   ", "invalid character"},
       {"<add / delete>", "invalid character"},
       {"monitor", "already exists"}});
  EXPECT_EQ(dialog.Item(IDC_LOG_NAME_LIST).Rows(), logNames);
  dialog.Click(IDOK);

  sheet.Item(IDC_LOG_DEVICES).ClickRow("Spare");
  sheet.Click(IDC_COPY);
  const ui::Window copy = ui::WaitFor("Copy Interface Parameter Set");
  ExpectRefusals(copy,
                 {IDC_NEW_LOG_DEVICE, IDC_LOG_DEVICE_DESC, IDOK, IDCANCEL, IDC_NEW_LOG_DEVICE},
                 {{"a\\b", "invalid character"},
                  {"<none>", "invalid character"},
                  {"WQSP_TEMP_LOG_DEVICE____1", "invalid character"},
                  {"Spare  <Active>", "invalid character"},
                  {"card", "already exists"}});
  copy.Click(IDCANCEL);

  EXPECT_THAT(sheet.Item(IDC_LOG_DEVICES).Rows(), Not(testing::Contains("Valid")));
  sheet.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
}

}  // namespace
