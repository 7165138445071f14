// The board's own windows on the Access Path page: its property dialog, the stores that it asks for
// while it is open, and the tips of the list.
#include <windows.h>

#include <commctrl.h>

#include "board/dialogs.h"
#include "q9ixatdx/panel.hpp"
#include "support/fixture.h"
#include "support/open_connections.h"
#include "support/sample.h"
#include "support/ui.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;

using sample::kCellBusSet;
using sample::kLineNetSet;
using sample::kUserSet;

constexpr char kReplication[] = "WQSP_TEMP_LOG_DEVICE____REPLICATION";
constexpr char kTipSet[] = "WQSP_TEMP_TT_LOG_DEVICE____";

CString Set(const char* name) { return reg::Path(kKeyLogDevices, name); }
CString Stored(const char* set, const char* name) {
  return reg::Get(Set(set), name).value_or("(missing)");
}

CString Caption(const char* set) { return CString("Properties - ") + set; }

// What the panel has left in the configuration for the board's libraries.
CStringList WorkingSets() {
  CStringList sets;
  for (const CString& set : reg::SubKeysOf(kKeyLogDevices)) {
    if (StartsWithNoCase(set, "WQSP_TEMP")) sets.push_back(set);
  }
  return sets;
}

class Properties : public ConfigurationTest {
 protected:
  Properties() { sample::Import(); }
};

// The panel on the sample configuration.
class Panel {
 public:
  ui::Window OpenProperties(const char* set) const {
    sheet.Item(IDC_LOG_DEVICES).ClickRow(set);
    sheet.Click(IDC_PROPERTIES);
    return ui::WaitFor(Caption(set));
  }

  // Returns once the page has taken what the library has left.
  void Close(const ui::Window& dialog, int button) const {
    dialog.Click(button);
    EXPECT_TRUE(WaitUntil([&] { return !dialog; }));
    sheet.Send(WM_NULL);
  }

  LONG End(int button) {
    sheet.Click(button);
    return run.Result();
  }

  ui::Run run{[] { return RunWQPCPanal(); }};
  const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
};

TEST_F(Properties, TheBoardsDialogEditsACopyWhichThePanelStoresOnOkOnly) {
  for (const int end : {IDCANCEL, IDOK}) {
    Panel panel;
    const ui::Window dialog = panel.OpenProperties(kCellBusSet);
    EXPECT_EQ(dialog.Item(IDC_SAMPLE_ADDRESS).Text(), "2");
    EXPECT_EQ(WorkingSets().size(), 1u);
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
}  // namespace

namespace {

CString VisibleTip() {
  for (HWND tip = nullptr; (tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr));) {
    if (IsWindowVisible(tip)) return ui::Window(tip).Text();
  }
  return {};
}

// Rests the mouse on the row, and returns the tip that comes up.
CString TipOf(const ui::Window& list, const char* text) {
  SetCursorPos(0, 0);
  EXPECT_TRUE(WaitUntil([] { return VisibleTip().IsEmpty(); }));
  const CStringList rows = list.Rows();
  const auto row = std::ranges::find(rows, CString(text)) - rows.begin();
  RECT rect = {LVIR_LABEL, 0, 0, 0};
  list.Send(LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
  POINT point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(list.Handle(), &point);
  SetCursorPos(point.x - 2, point.y);
  SetCursorPos(point.x, point.y);
  CString tip;
  EXPECT_TRUE(WaitUntil([&] { return !(tip = VisibleTip()).IsEmpty(); })) << text;
  return tip;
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
  EXPECT_EQ(TipOf(list, kUserSet), "Station 31 at 19.2 kbit/s \nOnline");

  // An edit that is not stored yet reaches the library through a copy, which goes again.
  const ui::Window dialog = panel.OpenProperties(kCellBusSet);
  dialog.Item(IDC_SAMPLE_ADDRESS).Type("7");
  panel.Close(dialog, IDOK);
  EXPECT_EQ(TipOf(list, kCellBusSet), "Station 7 at 187.5 kbit/s \n Offline");
  EXPECT_THAT(WorkingSets(), IsEmpty());
  EXPECT_EQ(Stored(kCellBusSet, "address"), "2");
  EXPECT_EQ(panel.End(IDCANCEL), 0);
}

}  // namespace
