// The board's own windows on the Access Path page: its property dialog, the stores that it asks for
// while it is open, and the tips of the list.
#include <windows.h>

#include <commctrl.h>

#include "board/dialogs.h"
#include "q9ixatdx/change_date.hpp"
#include "q9ixatdx/panel.hpp"
#include "q9ixatdx/registry.hpp"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/open_connections.h"
#include "support/restricted_user.h"
#include "support/sample.h"
#include "support/ui.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;

using sample::kCellBusSet;
using sample::kLineNetSet;
using sample::kUserSet;

// One test plants a set of this name before the panel starts, as a leftover: it must be gone once
// the library's dialog has closed, and its values must reach no other set.
constexpr char kReplication[] = "WQSP_TEMP_LOG_DEVICE____REPLICATION";
constexpr char kTipSet[] = "WQSP_TEMP_TT_LOG_DEVICE____";

CString Set(const char* name) { return reg::Path(kKeyLogDevices, name); }
// A missing set and a missing value both read as "(missing)", so a comparison with EXPECT_NE also
// passes when the whole set has been deleted.
CString Stored(const char* set, const char* name) {
  return reg::Get(Set(set), name).value_or("(missing)");
}

// The title under which the tests find the dialog of the board's library, which names the set that
// the user chose and not the working copy.
CString Caption(const char* set) { return CString("Properties - ") + set; }

// What the panel has left in the configuration for the board's libraries.
CStringList WorkingSets() {
  CStringList sets;
  for (const CString& set : reg::SubKeysOf(kKeyLogDevices)) {
    // Matches by the beginning of the name, without regard to case, so working copies, a
    // replication set and leftovers planted by a test all count.
    if (StartsWithNoCase(set, "WQSP_TEMP")) sets.push_back(set);
  }
  return sets;
}

CString VisibleTip() {
  // Walks the tooltip windows of the whole desktop, each search going on after the last window
  // found. Hidden ones are passed over, since a tooltip control exists before and after it shows
  // its text.
  for (HWND tip = nullptr; (tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr));) {
    if (IsWindowVisible(tip)) return ui::Window(tip).Text();
  }
  return {};
}

// Rests the mouse on the row, and returns the tip that comes up.
CString TipOf(const ui::Window& list, const char* text) {
  // The mouse first leaves the list and the old tip must vanish, or the text of the row before
  // could be taken for this row's tip.
  SetCursorPos(0, 0);
  EXPECT_TRUE(WaitUntil([] { return VisibleTip().IsEmpty(); }));
  const CStringList rows = list.Rows();
  const auto row = std::ranges::find(rows, CString(text)) - rows.begin();
  // LVM_GETITEMRECT reads from rect.left which part of the row is wanted, so the code goes in
  // there before the call overwrites the rectangle.
  RECT rect = {LVIR_LABEL, 0, 0, 0};
  list.Send(LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
  // Aims at the middle of the label: one from 10 to 90 across and 20 to 36 down gives (50, 28),
  // still in the list's own coordinates until ClientToScreen.
  POINT point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(list.Handle(), &point);
  // Two positions two pixels apart make the mouse move within the row, not just arrive there.
  SetCursorPos(point.x - 2, point.y);
  SetCursorPos(point.x, point.y);
  CString tip;
  // The condition also stores the text that it has seen, so the tip returned is the very one that
  // ended the wait, even if it has gone since.
  EXPECT_TRUE(WaitUntil([&] { return !(tip = VisibleTip()).IsEmpty(); })) << text;
  return tip;
}

class Properties : public ConfigurationTest {
 protected:
  // The base class is built first, so the sample goes into the configuration that it has prepared.
  // Each test gets a fixture of its own and so starts from a new import.
  Properties() { sample::Import(); }
};

// The panel on the sample configuration.
class Panel {
 public:
  // Suits a set whose dialog opens without a message. Tests that expect a question or an error
  // click the row and the button themselves and answer it before they look for the dialog.
  ui::Window OpenProperties(const char* set) const {
    sheet.Item(IDC_LOG_DEVICES).ClickRow(set);
    sheet.Click(IDC_PROPERTIES);
    return ui::WaitFor(Caption(set));
  }

  // Returns once the page has taken what the library has left.
  void Close(const ui::Window& dialog, int button) const {
    dialog.Click(button);
    EXPECT_TRUE(WaitUntil([&] { return !dialog; }));
    // WM_NULL does nothing, but the call returns only when the page's thread is back at its
    // messages. By then the page has finished its work after the library's return, so callers can
    // check the configuration and the list without waiting.
    sheet.Send(WM_NULL);
  }

  // Choosing a set in the list assigns it, which OK asks about.
  LONG End(int button, bool reassigned = false) {
    // Tests that choose no set but kCellBusSet leave `reassigned` false and expect no question.
    // Where one comes, it must be answered before the result is fetched, since the panel cannot
    // end while it is open.
    sheet.Click(button);
    if (reassigned) {
      EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("have been modified"));
    }
    return run.Result();
  }

  // Must stay above `sheet`: members are initialised in the order of their declaration, and
  // `sheet` waits for the window that this run opens.
  ui::Run run{[] { return RunWQPCPanal(); }};
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
};

TEST_F(Properties, TheBoardsDialogEditsACopyWhichThePanelStoresOnOkOnly) {
  // Cancel goes first because it leaves the address at 2, which the second round expects to find.
  // In both rounds the page takes 7 from the first dialog and drops the 8 of the second, so OK
  // stores 7.
  for (const int end : {IDCANCEL, IDOK}) {
    Panel panel;
    const ui::Window dialog = panel.OpenProperties(kCellBusSet);
    EXPECT_EQ(dialog.Item(IDC_SAMPLE_ADDRESS).Text(), "2");
    EXPECT_EQ(WorkingSets().size(), 1u);
    EXPECT_FALSE(panel.sheet.IsEnabled()) << "the buffer is the library's now";
    dialog.Item(IDC_SAMPLE_ADDRESS).Type("7");
    dialog.Screenshot("properties");
    panel.Close(dialog, IDOK);
    EXPECT_EQ(Stored(kCellBusSet, "address"), "2");
    EXPECT_THAT(WorkingSets(), IsEmpty());

    // The page shows the library what it has taken, though it has not stored it yet.
    const ui::Window again = panel.OpenProperties(kCellBusSet);
    EXPECT_EQ(again.Item(IDC_SAMPLE_ADDRESS).Text(), "7");
    again.Item(IDC_SAMPLE_ADDRESS).Type("8");
    panel.Close(again, IDCANCEL);

    EXPECT_EQ(panel.End(end), 0);
    EXPECT_EQ(Stored(kCellBusSet, "address"), end == IDOK ? "7" : "2");
  }
}

TEST_F(Properties, AFlushFromInsideTheLibraryStoresTheWholeBufferAtOnceAndForGood) {
  Panel panel;
  // This deletion has nothing to do with the set being edited. It is there to show that a flush
  // stores the whole buffer and not just the library's set.
  panel.sheet.Item(IDC_LOG_DEVICES).ClickRow(kUserSet);
  panel.sheet.Click(IDC_DELETE_LOG_DEVICE);
  ui::Answer(IDYES);
  const ui::Window dialog = panel.OpenProperties(kCellBusSet);
  // The second round shows that the panel does not take its own first store for a change by
  // another program: no question comes up, and 11 replaces 9.
  for (const char* address : {"9", "11"}) {
    dialog.Item(IDC_SAMPLE_ADDRESS).Type(address);
    dialog.Click(IDC_SAMPLE_APPLY);
    EXPECT_EQ(Stored(kCellBusSet, "address"), address);
    EXPECT_FALSE(ui::HasMessage());
  }
  EXPECT_FALSE(reg::Exists(Set(kUserSet)));
  panel.Close(dialog, IDCANCEL);
  EXPECT_EQ(panel.End(IDCANCEL), 0);
  EXPECT_EQ(Stored(kCellBusSet, "address"), "11");
}

// The library waits for the answer on the page's own thread, so the question must not need it.
TEST_F(Properties, AFlushThatIsNotSavedIsAnsweredWithAnError) {
  Panel panel;
  const ui::Window dialog = panel.OpenProperties(kCellBusSet);
  // A date far in the future is later than whatever the panel has noted, so the configuration
  // looks changed by another program.
  reg::Put(kKeyRoot, {{"LastChangeDate", "9999/12/31 23:59:59:999"}});
  dialog.Item(IDC_SAMPLE_ADDRESS).Type("9");
  for (const int answer : {IDNO, IDCANCEL}) {
    // Posted, not clicked: the button's handler returns only after the questions are answered, and
    // this thread has to answer them. The second round shows that a refusal settles nothing, since
    // the same question comes again.
    PostMessageA(dialog.Handle(), WM_COMMAND, IDC_SAMPLE_APPLY, 0);
    const ui::Window question = ui::WaitForMessage();
    EXPECT_EQ(GetWindow(question.Handle(), GW_OWNER), nullptr);
    EXPECT_THAT(ui::Answer(answer).c_str(), HasSubstr("overwritten"));
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("could not be stored"));
    EXPECT_EQ(Stored(kCellBusSet, "address"), "2");
  }
  panel.Close(dialog, IDCANCEL);
  EXPECT_EQ(panel.End(IDCANCEL), 0);
}

// The Yes to the question at a flush covers what other programs had changed until then, so OK does
// not ask about it again after the user's next change.
TEST_F(Properties, OKDoesNotAskAgainAboutChangesThatAFlushHasAskedAbout) {
  Panel panel;
  const ui::Window dialog = panel.OpenProperties(kCellBusSet);
  reg::Put(kKeyRoot, {{"LastChangeDate", WQSP_CurrentDateTimeCreate()}});
  dialog.Item(IDC_SAMPLE_ADDRESS).Type("9");
  PostMessageA(dialog.Handle(), WM_COMMAND, IDC_SAMPLE_APPLY, 0);
  EXPECT_THAT(ui::Answer(IDYES).c_str(), HasSubstr("overwritten"));
  // The posted command may still be storing after the answer, so the value is waited for.
  EXPECT_TRUE(WaitUntil([] { return Stored(kCellBusSet, "address") == "9"; }));
  panel.Close(dialog, IDOK);
  // Choosing another set is the user's next change. End expects the question about the assignment
  // first, so a second question about overwriting would fail the test there.
  panel.sheet.Item(IDC_LOG_DEVICES).ClickRow(kLineNetSet);
  EXPECT_EQ(panel.End(IDOK, true), 0);
  EXPECT_EQ(Stored(kCellBusSet, "address"), "9");
}

// Another program locks or deletes the set while its library is open: the flush stores nothing of
// it, says why, and is answered with an error.
TEST_F(Properties, AFlushOfASetThatAnotherProgramHoldsIsAnsweredWithAnError) {
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "locked");
    sample::Import();
    Panel panel;
    const ui::Window dialog = panel.OpenProperties(kCellBusSet);
    if (deleted) {
      reg::Erase(Set(kCellBusSet));
    } else {
      // Thread ids are multiples of four, so 7 can be no thread of the panel and the lock counts
      // as another program's.
      reg::Put(reg::Path(Set(kCellBusSet), kSubKeyNdi), {{kValueLockedByThread, "7"}});
    }
    dialog.Item(IDC_SAMPLE_ADDRESS).Type("9");
    PostMessageA(dialog.Handle(), WM_COMMAND, IDC_SAMPLE_APPLY, 0);
    // Two messages come in a fixed order: the panel's own, with the reason, and then the
    // library's, once the flush has returned its error.
    const CString kept = ui::Answer(IDOK);
    EXPECT_THAT(kept.c_str(), HasSubstr(deleted ? "since another program has deleted it"
                                                : "since another program has locked it"));
    EXPECT_THAT(kept.c_str(), HasSubstr("None of your changes were saved."));
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("could not be stored"));
    // Not compared with 2, since the deleted set reads as "(missing)".
    EXPECT_NE(Stored(kCellBusSet, "address"), "9");
    panel.Close(dialog, IDCANCEL);
    EXPECT_EQ(panel.End(IDCANCEL), 0);
  }
}

TEST_F(Properties, OnlyWhatTheLibraryAsksForNowReachesTheOtherSetsOfItsBoard) {
  reg::Put(Set(kReplication), {{"address", "99"}});
  // A set with a different DeviceID, so it belongs to another board and must keep its timeout of
  // 1000 when the sample's three sets go to 2500.
  reg::Put(Set("Other board"), {{"DeviceID", "*VRMS200"}, {"timeout", "1000"}});
  Panel panel;
  const ui::Window dialog = panel.OpenProperties(kLineNetSet);
  dialog.Item(IDC_SAMPLE_TIMEOUT).Type("2500");
  dialog.Click(IDC_SAMPLE_ALL_SETS);
  panel.Close(dialog, IDOK);
  EXPECT_FALSE(reg::Exists(Set(kReplication)));
  // The request has been taken into the buffer by now, but the other sets change in the
  // configuration only with the panel's OK.
  EXPECT_EQ(Stored(kCellBusSet, "timeout"), "1000");
  EXPECT_EQ(panel.End(IDOK, true), 0);

  for (const char* set : {kCellBusSet, kLineNetSet, kUserSet}) {
    EXPECT_EQ(Stored(set, "timeout"), "2500") << set;
    EXPECT_NE(Stored(set, "address"), "99") << set;
  }
  EXPECT_EQ(Stored("Other board", "timeout"), "1000");
}

TEST_F(Properties, ACopyThatIsNotSavedIsStoredForTheLibraryAndGoesWithCancel) {
  // Cancel goes first: it removes "Mine" again, so the second round can make a copy of the same
  // name.
  for (const int end : {IDCANCEL, IDOK}) {
    Panel panel;
    panel.sheet.Item(IDC_LOG_DEVICES).ClickRow(kUserSet);
    panel.sheet.Click(IDC_COPY);
    const ui::Window copy = ui::WaitFor("Copy Interface Parameter Set");
    copy.Item(IDC_NEW_LOG_DEVICE).Type("Mine");
    copy.Item(IDC_LOG_DEVICE_DESC).Type("My own");
    copy.Click(IDOK);
    // The copy dialog is gone before the page has chosen the copy.
    const ui::Window list = panel.sheet.Item(IDC_LOG_DEVICES);
    ASSERT_TRUE(WaitUntil([&] { return list.Selection() == "Mine"; }));

    const ui::Window dialog = panel.OpenProperties("Mine");
    // The copy has the address of kUserSet, from which it was made.
    EXPECT_EQ(dialog.Item(IDC_SAMPLE_ADDRESS).Text(), "31");
    EXPECT_TRUE(reg::Exists(Set("Mine")));
    dialog.Item(IDC_SAMPLE_ADDRESS).Type("12");
    panel.Close(dialog, IDOK);
    EXPECT_EQ(panel.End(end, end == IDOK), 0);
    EXPECT_EQ(reg::Get(Set("Mine"), "address"),
              end == IDOK ? std::optional<CString>("12") : std::nullopt);
  }
}

TEST_F(Properties, WithoutAWorkingCopyTheLibraryIsNotCalledAndNoOtherSetIsDeleted) {
  Panel panel;
  // Both changes are made behind the back of the open panel: the name of the working copy is
  // taken, and the set that the page still lists is gone from the configuration.
  reg::Put(Set("WQSP_TEMP_LOG_DEVICE____"), {{"DeviceID", "*VRMS100"}});
  reg::Erase(Set(kUserSet));
  panel.sheet.Item(IDC_LOG_DEVICES).ClickRow(kUserSet);
  panel.sheet.Click(IDC_PROPERTIES);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("working copy"));
  EXPECT_FALSE(ui::Find(Caption(kUserSet)));
  // The panel did not make this set, so it must not remove it when it tidies up after the failure.
  EXPECT_THAT(WorkingSets(), testing::ElementsAre("WQSP_TEMP_LOG_DEVICE____"));
  EXPECT_EQ(panel.End(IDCANCEL), 0);
}

TEST_F(Properties, ALibraryWithoutTheEntryIsReportedAndChangesNothing) {
  // The value holds the library and its entry point, parted by a comma; the message names just the
  // library.
  reg::Put(reg::Path(Set(kUserSet), kSubKeyNdi), {{kValuePropSheet, "SampleBoard.dll,Missing"}});
  const CStringList before = reg::Dump(kKeyLogDevices);
  Panel panel;
  panel.sheet.Item(IDC_LOG_DEVICES).ClickRow(kUserSet);
  panel.sheet.Click(IDC_PROPERTIES);
  EXPECT_EQ(ui::Answer(IDOK), "Cannot start file 'SampleBoard.dll'.");
  EXPECT_THAT(WorkingSets(), IsEmpty());
  EXPECT_EQ(panel.End(IDCANCEL), 0);
  EXPECT_EQ(reg::Dump(kKeyLogDevices), before);
}

TEST_F(Properties, ASetInUseOrKeptByItsProjectIsOnlyShownAndADoubleClickOpensItToo) {
  const struct {
    const char* name;
    const char* count;  // of open connections
    const char* subnet;
    const char* question;
    int answer;
    bool editable;
  } cases[] = {
      {"in use", "1", "0", "currently communicating", IDOK, false},
      {"kept", "0", "4", "set in the configuration", IDNO, false},
      {"released", "0", "4", "set in the configuration", IDYES, true},
  };
  // Each round writes its connection count and both values anew, so nothing is carried over from
  // the round before. Only the Yes of the last case makes the dialog editable, and its OK turns
  // subnet 4 into 0 and busparam 1 into 3.
  for (const auto& [name, count, subnet, question, answer, editable] : cases) {
    SCOPED_TRACE(name);
    SetOpenConnections(Through::kLogDevice, kCellBusSet, std::atoi(count));
    reg::Put(Set(kCellBusSet), {{"LOC_SUBNET_NB", subnet}, {"busparam", "1"}});
    Panel panel;
    panel.sheet.Item(IDC_LOG_DEVICES).DoubleClickRow(kCellBusSet);
    EXPECT_THAT(ui::Answer(answer).c_str(), HasSubstr(question));
    const ui::Window dialog = ui::WaitFor(Caption(kCellBusSet));
    EXPECT_EQ(dialog.Item(IDOK).IsEnabled(), editable);
    // A set that is only shown has its OK button disabled, so that dialog is left with Cancel.
    panel.Close(dialog, editable ? IDOK : IDCANCEL);
    EXPECT_EQ(panel.End(IDOK), 0);
    // A release reaches the configuration with the set, once the library has said OK.
    EXPECT_EQ(Stored(kCellBusSet, "LOC_SUBNET_NB"), editable ? "0" : subnet);
    EXPECT_EQ(Stored(kCellBusSet, "busparam"), editable ? "3" : "1");
  }
}

// It sees the tips too.
CHILD_TEST(SeesTheSetItselfInItsLibrary) {
  Panel panel;
  EXPECT_EQ(TipOf(panel.sheet.Item(IDC_LOG_DEVICES), kCellBusSet),
            "Station 2 at 187.5 kbit/s \n Offline");
  panel.sheet.Item(IDC_LOG_DEVICES).ClickRow(kLineNetSet);
  panel.sheet.Click(IDC_PROPERTIES);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("sufficient rights"));
  const ui::Window dialog = ui::WaitFor(Caption(kLineNetSet));
  EXPECT_THAT(WorkingSets(), IsEmpty());
  CString edited;
  // With no working copy, the name handed to the library is that of the set itself.
  Q9BRegGetValue(HKEY_CURRENT_USER, kKeyWqsp, "CurrentTempLogdevice", edited);
  EXPECT_EQ(edited, kLineNetSet);
  EXPECT_FALSE(dialog.Item(IDOK).IsEnabled());
  panel.Close(dialog, IDCANCEL);
  // This user's choice of another set assigns nothing, so OK asks no question here.
  EXPECT_EQ(panel.End(IDOK), 0);
}

TEST_F(Properties, AUserWhoMayNotChangeTheConfigurationGivesTheLibraryTheSetItself) {
  ASSERT_EQ(WQSP_StartServer(), 0);
  const ProtectedKey services(kKeyServices), root(kKeyRoot);
  // The checks run in a process of their own under a restricted user, while this one keeps the two
  // keys protected until the test ends.
  EXPECT_TRUE(ChildProcess("SeesTheSetItselfInItsLibrary", User::kRestricted).Passes());
  EXPECT_EQ(Stored(kLineNetSet, "address"), "10");
}

TEST_F(Properties, ATipShowsTheLibrarysLineForTheSetAsEditedAndWhetherItIsInUse) {
  reg::Put(reg::Path(Set(kLineNetSet), kSubKeyNdi), {{"Tooltip", ""}});
  SetOpenConnections(Through::kLogDevice, kUserSet, 1);
  Panel panel;
  const ui::Window list = panel.sheet.Item(IDC_LOG_DEVICES);
  EXPECT_EQ(TipOf(list, kCellBusSet), "Station 2 at 187.5 kbit/s \n Offline");
  for (HWND tip = nullptr; (tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr));) {
    if (IsWindowVisible(tip)) ui::Window(tip).Screenshot("tip");
  }
  EXPECT_EQ(TipOf(list, kLineNetSet), "SB-100(LineNet) \n Offline");
  // The comparison is exact: "Offline" has a blank before it on its line, "Online" has none.
  EXPECT_EQ(TipOf(list, kUserSet), "Station 31 at 19.2 kbit/s \nOnline");
  EXPECT_EQ(TipOf(list, "<None>"), "<None> \n Offline");

  // An edit that is not stored yet reaches the library through a copy, which goes again.
  const ui::Window dialog = panel.OpenProperties(kCellBusSet);
  dialog.Item(IDC_SAMPLE_ADDRESS).Type("7");
  panel.Close(dialog, IDOK);
  EXPECT_EQ(TipOf(list, kCellBusSet), "Station 7 at 187.5 kbit/s \n Offline");
  EXPECT_THAT(WorkingSets(), IsEmpty());
  EXPECT_EQ(Stored(kCellBusSet, "address"), "2");
  EXPECT_EQ(panel.End(IDCANCEL), 0);
}

// Another program has locked the set that the user deletes before a flush. The flush keeps it and
// says so; once the library is done, the page lists the set again.
TEST_F(Properties, AFlushThatKeepsADeletedSetListsItAgain) {
  // The lock is there before the panel starts, yet the page lets the user delete the set from its
  // buffer. The refusal comes only when the flush stores the deletion.
  reg::Put(reg::Path(Set(kUserSet), kSubKeyNdi),
           {{kValueLockedByApplication, "other.exe"}, {kValueLockedByThread, "7"}});
  Panel panel;
  panel.sheet.Item(IDC_LOG_DEVICES).ClickRow(kUserSet);
  panel.sheet.Click(IDC_DELETE_LOG_DEVICE);
  ui::Answer(IDYES);
  ASSERT_THAT(panel.sheet.Item(IDC_LOG_DEVICES).Rows(), testing::Not(testing::Contains(kUserSet)));
  const ui::Window dialog = panel.OpenProperties(kCellBusSet);
  dialog.Item(IDC_SAMPLE_ADDRESS).Type("9");
  PostMessageA(dialog.Handle(), WM_COMMAND, IDC_SAMPLE_APPLY, 0);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("could not be deleted"));
  // The deletion that was refused does not hold back the rest: the address is stored all the same.
  EXPECT_TRUE(WaitUntil([] { return Stored(kCellBusSet, "address") == "9"; }));
  EXPECT_TRUE(reg::Exists(Set(kUserSet)));
  panel.Close(dialog, IDCANCEL);
  // The rows are read once, without waiting, which works because Close returns only after the page
  // has refreshed its list.
  EXPECT_THAT(panel.sheet.Item(IDC_LOG_DEVICES).Rows(), testing::Contains(kUserSet));
  EXPECT_EQ(panel.End(IDCANCEL), 0);
}

}  // namespace
