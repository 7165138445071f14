// The board's own windows on the Access Path page: its property dialog, the stores that it asks for
// while it is open, and the tips of the list.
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
