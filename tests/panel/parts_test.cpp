// The panel's building blocks, on the test's own thread: board list, progress window, help topics,
// mode flags, and the layouts in every language.
#include <random>
#include <set>

#include "base/caller_buffer.h"
#include "framework/dialog.h"
#include "framework/module.h"
#include "framework/visual_styles.h"
#include "panel/Q9LstBox.h"
#include "panel/Q9ixatup.h"
#include "panel/help_request.h"
#include "panel/languages.h"
#include "panel/q9ixaPge.h"
#include "panel/q9ixadlg_prepare.h"
#include "panel/q9ixatdx.h"
#include "panel/registry_watch.h"
#include "q9ixatdx/definitions.hpp"
#include "services/running_mode.h"
#include "support/import_hook.h"
#include "support/open_connections.h"
#include "support/restricted_user.h"
#include "support/sample.h"
#include "support/ui.h"

namespace {

using testing::ElementsAre;

using OwnedWindow = Owned<HWND, DestroyWindow>;

OwnedWindow OpenLayout(HMODULE module, UINT id, HWND parent = nullptr) {
  return OwnedWindow(CreateDialogParamA(module, MAKEINTRESOURCEA(id), parent, nullptr, 0));
}

class BoardList : public testing::Test {
 protected:
  BoardList() {
    ShowWindow(m_dialog.Get(), SW_SHOW);
    list.Attach(user.Handle());
    list.ResetContent();
  }

  void Fill(const CStringList& rows) {
    for (const CString& row : rows) list.AddString(row, nullptr, CListBoxHorScroll::kBoardIcon);
  }

  const VisualStyles m_styles;
  const OwnedWindow m_dialog = OpenLayout(OwnModule(), IDD_INSTALL);
  const ui::Window user = ui::Window(m_dialog.Get()).Item(IDC_INSTALLED_BOARDS);
  CListBoxHorScroll list;
};

TEST_F(BoardList, SelectsByPrefixOrByTheWholeText) {
  Fill({"Card2", "Card", "Modem\tline"});
  EXPECT_EQ(list.SelectString(-1, "CARD"), 0);
  EXPECT_EQ(list.SelectStringExact(-1, "CARD"), 1);
  EXPECT_EQ(list.SelectStringExact(-1, "Mod"), -1);
  EXPECT_EQ(list.SelectString(-1, "Radio"), -1);
  EXPECT_EQ(list.SetCurSel(3), -1);
  EXPECT_EQ(list.GetCurSel(), 1);

  GuardedBuffer text(kTextCapacity);
  EXPECT_EQ(list.GetText(2, text.data()), 10);
  EXPECT_EQ(text.Text(), "Modem\tline");
  EXPECT_EQ(list.DeleteString(2), 0);
  EXPECT_EQ(list.GetText(2, text.data()), -1);
}

TEST_F(BoardList, FindsARowOfTwoColumnsByTheTextThatWasAdded) {
  list.InsertColumn(1, "Number");
  Fill({"Card\tBoard 1", "Card\tBoard 2", "Card\tBoard 3", "Modem\tBoard 1", "Modem\tBoard 2"});
  EXPECT_EQ(list.FindString(-1, "Card\tBoard 2"), 1);
  EXPECT_EQ(list.FindString(-1, "card\tBoard 2"), -1);
  EXPECT_EQ(list.FindStringExact(-1, "modem\tBoard 2"), 4);

  // Without its second column, a row is found by its number, but only in the last group.
  for (const int row : {2, 4}) list.SetItemText(row, 1, "");
  EXPECT_EQ(list.FindString(-1, "Card\tBoard 3"), -1);
  EXPECT_EQ(list.FindString(-1, "Modem\tBoard 2"), 4);

  list.ResetContent();
  Fill({"One\tcolumn"});
  EXPECT_EQ(list.GetItemText(0, 0), "One\tcolumn");
}

TEST_F(BoardList, ClearsASelectionThatIsOutOfView) {
  Fill(CStringList(20, "Card"));
  list.SetCurSel(0);
  list.EnsureVisible(19);
  list.SetCurSel(-1);
  EXPECT_EQ(list.GetCurSel(), -1);
}

TEST_F(BoardList, AClickNeverLeavesItWithoutASelectionAndTogglesOnlyABox) {
  list.SetExtendedStyle(LVS_EX_CHECKBOXES);
  Fill({"Card", "Modem"});
  user.ClickRow("Modem");
  user.ClickRow("Modem");
  user.ClickAt({30, 150});
  EXPECT_EQ(user.Selection(), "Modem");
  EXPECT_FALSE(list.GetCheck(1));

  for (const bool checked : {true, false}) {
    user.ClickRowBox(0);
    EXPECT_EQ(list.GetCheck(0), checked);
  }
}

TEST_F(BoardList, KeepsColumnWidthsButLetsTheColumnsSizeThemselves) {
  list.InsertColumn(1, "Number", LVCFMT_LEFT, 40);
  Fill({"Card\tBoard 1"});
  const auto widthOf = [&](int column) {
    return SendMessageA(list.m_hWnd, LVM_GETCOLUMNWIDTH, column, 0);
  };
  const LRESULT first = widthOf(0), second = widthOf(1);
  const WORD widths[] = {300, 5};
  EXPECT_EQ(list.SetColumnWidths(2, widths), 1);
  EXPECT_EQ(list.SetColumnWidths(-1, nullptr), 1);
  EXPECT_EQ(std::pair(widthOf(0), widthOf(1)), std::pair(first, second));
}

using Order = CListBoxHorScroll::Order;

// Each row's columns and image; `data` adds its item data.
CStringList ShownRows(const CListCtrl& list, bool data = false) {
  CStringList shown(list.GetItemCount());
  for (int row = 0; row < std::ssize(shown); ++row) {
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    list.Send(LVM_GETITEMA, 0, &item);
    shown[row] = Format("%s|%s|%d", list.GetItemText(row, 0).c_str(),
                        list.GetItemText(row, 1).c_str(), item.iImage);
    if (data) shown[row] += Format("|%ld", static_cast<long>(list.GetItemData(row)));
  }
  return shown;
}

// What a list shows: its rows, and the widths of its columns.
CStringList Shown(const CListBoxHorScroll& list) {
  CStringList shown = ShownRows(list);
  for (const int column : {0, 1}) {
    shown.push_back(Format("width %d", static_cast<int>(list.Send(LVM_GETCOLUMNWIDTH, column))));
  }
  return shown;
}

// Names that compare equal or nearly so, that share their beginning, begin with a sign, or look
// like the marks of the page's rows.
constexpr const char* kTrickyNames[] = {
    "Card",  "card",    "CARD 9", "card 10", "Card1",       "card-2",     "co-op",     "coop",
    "#7",    "(Spare)", "_Spare", "<None>",  "<None> 2",    "10",         "9",         "\xC4rger",
    "arger", "Zeta",    "",       " lead",   "a  <Active>", "a\tBoard 1", "a\tBoard 2"};

CListBoxHorScroll::Row TrickyRow(std::mt19937& random) {
  return {kTrickyNames[random() % std::size(kTrickyNames)], static_cast<int>(random() % 4) - 1};
}

// Where Wine's own list view put the rows while it sorted them as they came, one by one.
CStringList SortedByTheListView(HWND list, const std::vector<CListBoxHorScroll::Row>& rows) {
  const CListCtrl wine(list);
  SetWindowLongA(list, GWL_STYLE, wine.GetStyle() | LVS_SORTASCENDING);
  for (const auto& row : rows) {
    wine.InsertItem(wine.GetItemCount(), row.text,
                    row.icon == CListBoxHorScroll::kNoIcon ? I_IMAGENONE : row.icon);
  }
  return ShownRows(wine);
}

// Rows given at once must stand as they stand when they come one by one: in a list ordered by
// text, ties and all, where Wine's list view put them when it sorted them itself, and in one that
// is not, in the order given. Names come many times over, each time with an image of its own.
TEST(Lists, ShowRowsGivenAtOnceAsTheyShowThemGivenOneByOne) {
  const VisualStyles styles;
  const OwnedWindow parent = OpenLayout(OwnModule(), IDD_INSTALL);
  std::mt19937 random(14);
  std::vector<CListBoxHorScroll::Row> rows(400);
  for (auto& row : rows) row = TrickyRow(random);
  const auto half = rows.begin() + rows.size() / 2;
  for (const auto& [layout, control] :
       {std::pair{IDD_DEVICE_PAGE, IDC_LOG_DEVICES}, {IDD_INSTALL, IDC_INSTALLED_BOARDS}}) {
    SCOPED_TRACE(layout);
    const Order order = layout == IDD_DEVICE_PAGE ? Order::kByText : Order::kAsGiven;
    const OwnedWindow first = OpenLayout(OwnModule(), layout, parent.Get());
    const OwnedWindow second = OpenLayout(OwnModule(), layout, parent.Get());
    CListBoxHorScroll oneByOne(order), atOnce(order);
    oneByOne.Attach(GetDlgItem(first.Get(), control));
    atOnce.Attach(GetDlgItem(second.Get(), control));
    for (CListBoxHorScroll* list : {&oneByOne, &atOnce}) {
      list->ResetContent();
      if (layout == IDD_INSTALL) list->InsertColumn(1, "Number");
    }

    for (const auto& row : rows) oneByOne.AddString(row.text, nullptr, row.icon);
    // The second half comes to rows that are there already.
    for (const auto& given : {std::vector(rows.begin(), half), std::vector(half, rows.end())}) {
      const std::vector<int> places = atOnce.AddStrings(given);
      ASSERT_EQ(places.size(), given.size());
      for (size_t row = 0; row < given.size(); ++row) {
        const CString& text = given[row].text;
        const bool split = layout == IDD_INSTALL && text.Find('\t') >= 0;
        EXPECT_EQ(atOnce.GetItemText(places[row], 0), split ? text.Left(text.Find('\t')) : text);
        EXPECT_EQ(atOnce.GetItemData(places[row]), places[row]);
      }
    }
    EXPECT_EQ(Shown(atOnce), Shown(oneByOne));
    if (order == Order::kByText) {
      const OwnedWindow third = OpenLayout(OwnModule(), layout, parent.Get());
      EXPECT_EQ(ShownRows(atOnce), SortedByTheListView(GetDlgItem(third.Get(), control), rows));
    }
  }
}

// A list ordered by text, filled, added to alone and in groups, and thinned, step by step at
// random: after each step its rows stand in the one order, ties with the newest first, as a fresh
// fill of the same rows would put them, and each row keeps its own item data. A failure names the
// seed and the steps that led to it.
TEST(Lists, KeepTheOneOrderAndEachRowItsDataThroughFillsAdditionsAndDeletions) {
  const VisualStyles styles;
  const OwnedWindow parent = OpenLayout(OwnModule(), IDD_INSTALL);
  const OwnedWindow first = OpenLayout(OwnModule(), IDD_DEVICE_PAGE, parent.Get());
  const OwnedWindow second = OpenLayout(OwnModule(), IDD_DEVICE_PAGE, parent.Get());
  CListBoxHorScroll list(Order::kByText), fresh(Order::kByText);
  list.Attach(GetDlgItem(first.Get(), IDC_LOG_DEVICES));
  fresh.Attach(GetDlgItem(second.Get(), IDC_LOG_DEVICES));

  // The rows that the list should hold, in the order in which they came.
  struct Given {
    CListBoxHorScroll::Row row;
    LPARAM data;
  };
  // Where each of them should stand: by text, and among equal texts the newest first.
  const auto expectedOrder = [](const std::vector<Given>& rows) {
    std::vector<int> order(rows.size());
    for (int given = 0; given < std::ssize(rows); ++given)
      order[given] = std::ssize(rows) - 1 - given;
    std::ranges::stable_sort(order, [&](int a, int b) {
      return lstrcmpW(ToWide(rows[a].row.text).c_str(), ToWide(rows[b].row.text).c_str()) < 0;
    });
    return order;
  };
  const auto expected = [&](const std::vector<Given>& rows) {
    CStringList shown;
    for (const int given : expectedOrder(rows)) {
      const auto& [row, data] = rows[given];
      const int image = row.icon == CListBoxHorScroll::kNoIcon ? I_IMAGENONE : row.icon;
      shown.push_back(Format("%s||%d|%ld", row.text.c_str(), image, static_cast<long>(data)));
    }
    return shown;
  };

  for (const unsigned seed : {18u, 1800u, 180000u}) {
    std::mt19937 random(seed);
    std::vector<Given> rows;
    LPARAM nextData = 1000;
    CString steps;
    const auto giveRows = [&](int count) {
      std::vector<CListBoxHorScroll::Row> given;
      for (int each = 0; each < count; ++each) {
        given.push_back(TrickyRow(random));
        given.back().data = nextData;
        rows.push_back({given.back(), nextData++});
        steps += Format(" \"%s\"", given.back().text.c_str());
      }
      return given;
    };
    list.ResetContent();
    for (int step = 0; step < 60; ++step) {
      switch (random() % 5) {
        case 0: {
          steps += "\nfill:";
          list.ResetContent();
          rows.clear();
          list.AddStrings(giveRows(random() % 20));
          break;
        }
        case 1: {
          steps += "\nadd:";
          list.AddStrings(giveRows(1 + random() % 5));
          break;
        }
        case 2: {
          // Its item data is where it went in.
          const CListBoxHorScroll::Row row = TrickyRow(random);
          const int place = list.AddString(row.text, nullptr, row.icon);
          rows.push_back({row, place});
          steps += Format("\nadd alone: \"%s\" at %d", row.text.c_str(), place);
          break;
        }
        default: {
          if (rows.empty()) continue;
          const int row = static_cast<int>(random() % rows.size());
          steps += Format("\ndelete row %d", row);
          list.DeleteString(row);
          rows.erase(rows.begin() + expectedOrder(rows)[row]);
        }
      }
      fresh.ResetContent();
      std::vector<CListBoxHorScroll::Row> again;
      for (const auto& [row, data] : rows) again.push_back({row.text, row.icon, data});
      fresh.AddStrings(again);
      const CStringList shown = ShownRows(list, true);
      ASSERT_EQ(shown, expected(rows)) << "seed " << seed << ":" << steps.c_str();
      ASSERT_EQ(ShownRows(fresh, true), shown) << "seed " << seed << ":" << steps.c_str();
    }
  }
}

CString StoredDuration() {
  GuardedBuffer value;
  WQSP_SpecialGetValue("LastStartupClock", value.data(), &value.size);
  return value.Text();
}

CStringList Lines(const CWnd& window) {
  CStringList lines;
  for (HWND line = nullptr; (line = FindWindowExA(window.m_hWnd, line, "Static", nullptr));) {
    lines.push_back(CWnd(line).GetText());
  }
  return lines;
}

// The first of these tests, since the server keeps a duration once it is stored.
TEST(Progress, CountsStepsWithoutAStoredDurationAndThenStoresOne) {
  const VisualStyles styles;
  {
    CQ9IXATUP progress(ui::kPanelTitle, 0, 5, TRUE, FALSE);
    progress.SetTitleId(IDS_LOADING_DATA);
    progress.SetStatusText("R&D");
    EXPECT_THAT(Lines(progress), ElementsAre("Lade Daten", "R&D", "20%"));
    ui::Window(progress.m_hWnd).Screenshot("progress");
    progress.SetTitleId(IDS_LOADING_LOG_NAMES);
    EXPECT_THAT(Lines(progress), ElementsAre("Lade Zugangspunkte", "", "40%"));
  }
  EXPECT_EQ(FindWindowA(nullptr, ui::kPanelTitle), nullptr);
  EXPECT_NE(StoredDuration(), "");
}

TEST(Progress, ShowsOnlyAfterASlowStartAndStoresOnlyWhatItHasTimed) {
  const struct {
    const char* stored;
    BOOL create, noSave;
    bool shows, stores;
  } cases[] = {
      {"07cf", TRUE, FALSE, false, true},
      {"07d0", TRUE, FALSE, true, true},
      {"07d0", TRUE, TRUE, true, false},
      {"07d0", FALSE, FALSE, false, false},
  };
  for (const auto& [stored, create, noSave, shows, stores] : cases) {
    WQSP_SpecialSetValue("LastStartupClock", stored);
    EXPECT_EQ(IsWindowVisible(CQ9IXATUP("", 0, 5, create, noSave).m_hWnd), shows);
    EXPECT_EQ(StoredDuration() != stored, stores);
  }

  WQSP_SpecialSetValue("LastStartupClock", "7fffffff");
  CQ9IXATUP slow("", 0, 5, TRUE, TRUE);
  slow.StepIt();
  EXPECT_EQ(slow.StepIt(), 0) << "the bar follows the time, not the steps";
}

TEST(Help, EachDialogAsksForItsTopic) {
  const std::pair<UINT, const char*> topics[] = {
      {112, "HIDD_DIALOG_NewLogDevice.htm"},
      {113, "HIDD_DIALOG_INSTALL_DEFAULT_LOG_DEVICE.htm"},
      {138, "HIDD_DIALOG_ADD_DEL_LOG_NAME.htm"},
      {155, "HIDD_WARNING.htm"},
      {111, "IDH_CONTENTS.htm"},
  };
  const CString file = SuiteFile("Q9IXATDB.CHM");
  for (const auto& [id, topic] : topics) {
    CDialog(id).OnHelp();
    EXPECT_EQ(TakeHelpRequest(), "1 " + file + "::/" + topic);
  }
  theApp.WinHelp(0, HELP_QUIT);
  EXPECT_EQ(TakeHelpRequest(), "0 " + file);
}

BOOL WINAPI FailToInitializeAcl(ACL*, DWORD, DWORD) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return FALSE;
}

// Objects that everyone could take over are worse than a library that does not load.
TEST(Library, DoesNotLoadWithoutTheSecurityOfItsSharedObjects) {
  const ImportHook hook("InitializeAcl", FailToInitializeAcl);
  EXPECT_FALSE(theApp.InitInstance());
}

class Rights : public ConfigurationTest {};

TEST_F(Rights, UpdateModeNeedsTheDriversKeys) {
  EXPECT_EQ(CheckRunningMode(nullptr), 87);
  const ProtectedKey services(kKeyServices);
  {
    const RestrictedThread restricted;
    CheckRunningMode(this);
  }
  EXPECT_FALSE(g_bUpdateMode);
  CheckRunningMode(this);
  EXPECT_TRUE(g_bUpdateMode);
  EXPECT_FALSE(g_bReadOnly);
}

// The server would take these writes, so only the panel's own test keeps them back.
TEST_F(Rights, AStandardUserAssignsNothingAtStartUp) {
  sample::Import();
  reg::Put(reg::Path(kKeyLogNames, sample::kSecondLogName), {{kValueLogDevice, ""}});
  const CStringList before = reg::Dump(kKeyLogNames);
  const auto assign = [](const CQ9IxaAcc& user) {
    AssignFromCommandLine(user, "/lnl Q9ONLINE /map=SB-100(LineNet)");
    AssignAutomatically(user, sample::kSecondLogName);
  };

  CQ9IxaAcc user(0);
  ASSERT_FALSE(user.CanChangeBoardMapping());
  assign(user);
  EXPECT_EQ(reg::Dump(kKeyLogNames), before);

  user.Init();
  assign(user);
  for (const char* logName : {kDefaultLogName, sample::kSecondLogName}) {
    EXPECT_EQ(reg::Get(reg::Path(kKeyLogNames, logName), kValueLogDevice), sample::kLineNetSet);
  }
}

// Mends: the raised copy made the assignment of its command line for a user without the right.
TEST_F(Rights, TheRaisedCopyAssignsFromItsCommandLineOnlyWithTheRight) {
  sample::Import();
  const CStringList before = reg::Dump(kKeyLogNames);
  // The raised copy keeps the rights object that it finds: here one that grants nothing.
  g_uac = std::make_unique<CQ9IxaAcc>(0);
  ui::Run run([] {
    return RunWQPCPanalAsAdmin(kDefaultLogName, nullptr, 0, "/lnl Q9ONLINE /map=SB-100(LineNet)");
  });
  ui::Answer(IDOK);  // this suite has no language library
  ui::WaitFor(ui::kPanelTitle).Click(IDCANCEL);
  EXPECT_EQ(run.Result(), 0);
  g_uac.reset();
  EXPECT_EQ(reg::Dump(kKeyLogNames), before);
}

// The long tip, which no list asks for: what the configuration cannot say keeps the defaults.
TEST_F(Rights, TheLongTipDescribesTheSetInFiveLines) {
  sample::Import();
  reg::Put(reg::Path(kKeyLogDevices, "Bus 0"), {{"CP_TYPE", "0"}, {"baudrate", "9600"}});
  reg::Put(reg::Path(kKeyLogDevices, "Bus 1"), {{"CP_TYPE", "1"}});
  SetOpenConnections(Through::kLogDevice, "Bus 1", 2);
  const struct {
    const char* logDevice;
    const char* tip;
  } cases[] = {
      {sample::kCellBusSet, " SB-100(CellBus)\n CELLBUS\n 187.5 kbit/s\n DP\n \n"},
      {"Bus 0", " Bus 0\n 0\n 9600\n \n \n"},
      {"Bus 1", " Bus 1\n Profibus\n 187,5\n DP\n 2 ONL\n"},
      {"Nowhere", " Nowhere\n MPI\n 187,5\n DP\n \n"},
  };
  for (const auto& [logDevice, tip] : cases) {
    EXPECT_EQ(CPropPageDevice::InfoTipText(logDevice), tip) << logDevice;
  }
}

// Wide texts, since not every language fits the code page.
void ExpectLabelFits(HWND control, const std::wstring& label, bool isButton) {
  RECT room = {};
  GetClientRect(control, &room);
  constexpr int kFrameOrBox = 16;
  if (isButton) room.right -= kFrameOrBox;

  const HDC context = GetDC(control);
  SelectObject(context, reinterpret_cast<HFONT>(CWnd(control).Send(WM_GETFONT)));
  RECT needed = room;
  DrawTextW(context, label.c_str(), -1, &needed,
            DT_CALCRECT | (isButton ? DT_SINGLELINE : DT_WORDBREAK));
  ReleaseDC(control, context);
  EXPECT_TRUE(needed.right <= room.right && needed.bottom <= room.bottom)
      << ToAnsi(label).c_str() << " is clipped";
}

void ExpectSoundLabels(HWND dialog) {
  std::set<wchar_t> keys;
  for (HWND control = GetWindow(dialog, GW_CHILD); control;
       control = GetWindow(control, GW_HWNDNEXT)) {
    wchar_t text[MAX_PATH] = {};
    const bool canShow =
        CWnd(control).GetStyle() & WS_VISIBLE || GetDlgCtrlID(control) == IDC_DIAGNOSIS;
    if (!canShow || !GetWindowTextW(control, text, MAX_PATH)) continue;
    const LRESULT kind = CWnd(control).Send(WM_GETDLGCODE);
    if (GetDlgCtrlID(control) != IDC_WARNING_ICON)
      ExpectLabelFits(control, text, kind & DLGC_BUTTON);
    if (const wchar_t* mark = wcschr(text, L'&')) {
      EXPECT_TRUE(keys.insert(towupper(mark[1])).second)
          << ToAnsi(text).c_str() << " shares its key";
    }
  }
}

// The panel's dialogs are not Unicode ones, so their labels pass through the code page, which turns
// a letter that it lacks into a question mark.
void ExpectWholeLabels(HMODULE language, UINT id, HWND parent, HWND shown) {
  const OwnedWindow original(
      CreateDialogParamW(language, MAKEINTRESOURCEW(id), parent, nullptr, 0));
  HWND control = GetWindow(shown, GW_CHILD);
  for (HWND model = GetWindow(original.Get(), GW_CHILD); model && control;
       model = GetWindow(model, GW_HWNDNEXT), control = GetWindow(control, GW_HWNDNEXT)) {
    wchar_t wanted[MAX_PATH] = {}, seen[MAX_PATH] = {};
    GetWindowTextW(model, wanted, MAX_PATH);
    GetWindowTextW(control, seen, MAX_PATH);
    EXPECT_EQ(std::wstring(seen), std::wstring(wanted)) << "control " << GetDlgCtrlID(control);
  }
}

TEST(Application, ReadsThePlatformAsTheExportDoes) {
  DWORD platform = 0, build = 0, appPlatform = 0, appBuild = 0;
  ASSERT_EQ(WQSP_GetPlatform(platform, build), 0);
  EXPECT_EQ(CQ9ixatdApp::GetPlatform(appPlatform, appBuild), 0);
  EXPECT_EQ(std::pair(appPlatform, appBuild), std::pair(platform, build));
  EXPECT_EQ(theApp.GetReserved(), 0u);
}

// The install dialog's suite shows the watcher at work; here, a key that it cannot watch.
TEST(RegistryWatch, EndsAtOnceWhenTheKeyCannotBeWatched) {
  const OwnedWindow window(CreateWindowExA(0, "Static", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE,
                                           nullptr, nullptr, nullptr));
  WatchNotifyParams params{true, reg::Path(kKeyRoot, "Missing"), window.Get()};
  g_bWatchNotifications = true;
  EXPECT_EQ(WatchForRegistryNotifications(&params), 0u);
  g_bWatchNotifications = false;
  MSG message = {};
  EXPECT_FALSE(PeekMessageA(&message, window.Get(), 0, 0, PM_REMOVE));
}

constexpr UINT kLayouts[] = {IDD_LLDP_PAGE,         IDD_INSTALL,        IDD_DEVICE_PAGE,
                             IDD_ADD_LOG_NAME,      IDD_RESOURCES,      IDD_WARNING,
                             IDD_ADD_DEL_LOG_NAMES, IDD_COPY_LOG_DEVICE};

// Each language is measured on a Windows of its own code page, in the font that it gets there.
TEST(Layouts, ClipNoLabelAndGiveNoKeyTwiceInAnyLanguage) {
  const VisualStyles styles;
  const OwnedWindow host = OpenLayout(OwnModule(), IDD_WARNING);
  const std::vector<Language> languages = LanguagesOfThisCodePage();
  ASSERT_FALSE(languages.empty()) << "code page " << GetACP();
  for (const Language& each : languages) {
    const UniqueLibrary language(LoadLibraryA(LanguageLibrary(each.letter)));
    ASSERT_TRUE(language) << each.letter;
    for (const UINT id : kLayouts) {
      const CString name = Format("layout_%c_%u", each.letter, id);
      SCOPED_TRACE(name.c_str());
      const OwnedWindow dialog = OpenLayout(language.Get(), id, host.Get());
      ASSERT_TRUE(dialog);
      ExpectSoundLabels(dialog.Get());
      ExpectWholeLabels(language.Get(), id, host.Get(), dialog.Get());
      if (CWnd(dialog.Get()).GetStyle() & WS_POPUP) ui::Window(dialog.Get()).Screenshot(name);
    }
  }
}

// The code orders every list itself, so no list view may sort its rows, not even for a moment.
TEST(Layouts, LetNoListViewSortItsRowsInAnyLanguage) {
  const OwnedWindow host = OpenLayout(OwnModule(), IDD_WARNING);
  for (const Language& each : LanguagesOfThisCodePage()) {
    const UniqueLibrary language(LoadLibraryA(LanguageLibrary(each.letter)));
    ASSERT_TRUE(language) << each.letter;
    for (const UINT id : kLayouts) {
      const OwnedWindow dialog = OpenLayout(language.Get(), id, host.Get());
      for (HWND control = GetWindow(dialog.Get(), GW_CHILD); control;
           control = GetWindow(control, GW_HWNDNEXT)) {
        char kind[MAX_PATH] = {};
        GetClassNameA(control, kind, MAX_PATH);
        if (!EqualsNoCase(kind, WC_LISTVIEWA)) continue;
        EXPECT_FALSE(CWnd(control).GetStyle() & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
            << each.letter << " " << id << " " << GetDlgCtrlID(control);
      }
    }
  }
}

}  // namespace
