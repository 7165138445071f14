// The page "LLDP / DCP" on the real sheet: what it shows of the server's values, and what OK
// stores.
#include <windows.h>

#include <commctrl.h>
#include <iphlpapi.h>

#include <cstring>

#include "q9ixatdx/panel.hpp"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/import_hook.h"
#include "support/restricted_user.h"
#include "support/sample.h"
#include "support/ui.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kLldpPage = 1;

struct Adapter {
  const char* name;
  const char* description;
};

// Wine shows the machine's own adapters, which may be none, so the library sees these.
constexpr Adapter kAdapters[] = {
    {"{0B1D2C3E-0001-4A5B-8C7D-000000000001}", "Onboard Ethernet"},
    {"{0B1D2C3E-0002-4A5B-8C7D-000000000002}", "Plant Network Card"},
    {"{0B1D2C3E-0003-4A5B-8C7D-000000000003}", "Service Port"},
};

ULONG WINAPI ListAdapters(IP_ADAPTER_INFO* records, ULONG* size) {
  constexpr ULONG kNeeded = sizeof(IP_ADAPTER_INFO) * std::size(kAdapters);
  if (!records || *size < kNeeded) {
    *size = kNeeded;
    return ERROR_BUFFER_OVERFLOW;
  }
  std::memset(records, 0, kNeeded);
  for (size_t i = 0; i < std::size(kAdapters); ++i) {
    std::strcpy(records[i].AdapterName, kAdapters[i].name);
    std::strcpy(records[i].Description, kAdapters[i].description);
    records[i].Next = i + 1 < std::size(kAdapters) ? &records[i + 1] : nullptr;
  }
  return ERROR_SUCCESS;
}

ULONG WINAPI ListNoAdapters(IP_ADAPTER_INFO*, ULONG*) { return ERROR_NO_DATA; }

HMODULE Library() { return GetModuleHandleA("q9ixatdx.cpl"); }

const CString kLldpKey = reg::Path(kKeyRoot, "MetaData", "data", "LLDP");

CString Stored(const char* name) { return reg::Get(kLldpKey, name).value_or("(missing)"); }

CString ComputerName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  GetComputerNameA(name, &size);
  return name;
}

// The sheet of the default access point, turned to the page.
class LldpPage {
 public:
  LldpPage() : m_run([] { return RunWQPCPanal(); }), sheet(ui::WaitFor(ui::kPanelTitle)) {
    sheet.TurnTo(kLldpPage);
  }

  ui::Window Item(int id) const { return sheet.Item(id); }
  LONG Close(int button) {
    sheet.Click(button);
    return m_run.Result();
  }

 private:
  ui::Run m_run;

 public:
  const ui::Window sheet;
};

class Lldp : public ConfigurationTest {
 protected:
  Lldp() { sample::Import(); }

  // Sets each adapter's stored flag; null leaves it unwritten.
  static void StoreFlags(std::initializer_list<const char*> flags) {
    const Adapter* adapter = kAdapters;
    for (const char* flag : flags) {
      if (flag) reg::Put(kLldpKey, {{adapter->name, flag}});
      ++adapter;
    }
  }

  static CStringList StoredFlags() {
    CStringList flags;
    for (const Adapter& adapter : kAdapters) flags.push_back(Stored(adapter.name));
    return flags;
  }

  const ImportHook m_adapters{"GetAdaptersInfo", ListAdapters, Library()};
};

TEST_F(Lldp, ShowsEachAdapterWithItsFlagAndStoresEveryRowOnOk) {
  // Only the exact text counts as set, and a flag that cannot be read as clear.
  StoreFlags({"true", nullptr, "TRUE"});
  LldpPage page;
  const ui::Window list = page.Item(IDC_ADAPTERS);
  page.sheet.Screenshot("lldp_page");
  EXPECT_THAT(list.Rows(), ElementsAre("Onboard Ethernet \tBoard 1", "Plant Network Card \tBoard 1",
                                       "Service Port \tBoard 1"));
  EXPECT_EQ(list.RowIcon("Service Port \tBoard 1"), I_IMAGENONE);
  EXPECT_TRUE(list.IsRowChecked(0));
  EXPECT_FALSE(list.IsRowChecked(1));
  EXPECT_FALSE(list.IsRowChecked(2));
  EXPECT_EQ(page.Item(IDC_STATION_NAME).Text(), "packing-line-pc");
  EXPECT_EQ(page.Item(IDC_SYSTEM_DESC).Text(), "Engineering station in hall 2");
  EXPECT_FALSE(page.Item(IDC_SYSTEM_DESC).IsEnabled());
  EXPECT_TRUE(page.Item(IDC_RESET).IsEnabled());

  // With the mouse, on the boxes themselves.
  list.ClickRowBox(1);
  list.ClickRowBox(0);
  EXPECT_FALSE(list.IsRowChecked(0));
  EXPECT_TRUE(list.IsRowChecked(1));
  EXPECT_EQ(page.Close(IDOK), 0);

  EXPECT_THAT(StoredFlags(), ElementsAre("false", "true", "false"));
  EXPECT_EQ(Stored("SystemName"), "packing-line-pc");
  EXPECT_EQ(Stored("Auto"), "false");
}

TEST_F(Lldp, WithoutAdaptersOnlyTheNameIsShownAndStored) {
  const ImportHook none{"GetAdaptersInfo", ListNoAdapters, Library()};
  LldpPage page;
  EXPECT_THAT(page.Item(IDC_ADAPTERS).Rows(), ElementsAre());
  EXPECT_EQ(page.Item(IDC_STATION_NAME).Text(), "");
  EXPECT_EQ(page.Item(IDC_SYSTEM_DESC).Text(), "");
  // Nothing was read, so nothing limits the name but what the server keeps.
  page.Item(IDC_STATION_NAME).Type(LongText(300));
  EXPECT_EQ(page.Close(IDOK), 0);
  EXPECT_EQ(Stored("SystemName"), LongText(255));
  EXPECT_EQ(Stored("Auto"), "false");
  EXPECT_THAT(StoredFlags(), ElementsAre("(missing)", "(missing)", "(missing)"));
}

TEST_F(Lldp, StoresTheNameAsTypedOrAsTheComputersWithAutoOnlyForTheLatter) {
  const CString computer = ComputerName();
  ASSERT_FALSE(computer.IsEmpty());
  const struct {
    const char* name;
    std::function<void(const LldpPage&)> act;
    CString stored;
    const char* isAuto;
    bool canReset;
  } cases[] = {
      {"typed", [](const LldpPage& page) { page.Item(IDC_STATION_NAME).Type("press-12"); },
       "press-12", "false", true},
      {"longer than the field takes",
       [](const LldpPage& page) { page.Item(IDC_STATION_NAME).Type(LongText(30)); }, LongText(24),
       "false", true},
      {"reset", [](const LldpPage& page) { page.sheet.Click(IDC_RESET); }, computer, "true", false},
      {"typed after reset",
       [](const LldpPage& page) {
         page.sheet.Click(IDC_RESET);
         page.Item(IDC_STATION_NAME).Type("line-4");
       },
       "line-4", "false", true},
      // A name that was not touched is not written.
      {"untouched", [](const LldpPage&) {}, "packing-line-pc", "(missing)", true},
  };
  for (const auto& [name, act, stored, isAuto, canReset] : cases) {
    SCOPED_TRACE(name);
    reg::Erase(kLldpKey);
    reg::Put(kLldpKey, {{"SystemName", "packing-line-pc"}});
    LldpPage page;
    act(page);
    EXPECT_EQ(page.Item(IDC_RESET).IsEnabled(), canReset);
    EXPECT_EQ(page.Close(IDOK), 0);
    EXPECT_EQ(Stored("SystemName"), stored);
    EXPECT_EQ(Stored("Auto"), isAuto);
  }
}

TEST_F(Lldp, AStoredAutoKeepsResetOffUntilANameIsTyped) {
  reg::Put(kLldpKey, {{"Auto", "true"}});
  LldpPage page;
  EXPECT_FALSE(page.Item(IDC_RESET).IsEnabled());
  page.Item(IDC_STATION_NAME).Type("press-12");
  EXPECT_TRUE(page.Item(IDC_RESET).IsEnabled());
  EXPECT_EQ(page.Close(IDCANCEL), 0);
  EXPECT_EQ(Stored("SystemName"), "packing-line-pc");
  EXPECT_EQ(Stored("Auto"), "true");
}

TEST_F(Lldp, CancelOrAPageNeverShownWritesNothing) {
  const CStringList before = reg::Dump(kLldpKey);
  {
    LldpPage page;
    page.Item(IDC_ADAPTERS).ClickRowBox(0);
    page.Item(IDC_STATION_NAME).Type("press-12");
    EXPECT_EQ(page.Close(IDCANCEL), 0);
  }
  EXPECT_EQ(reg::Dump(kLldpKey), before);

  ui::Run run([] { return RunWQPCPanal(); });
  ui::WaitFor(ui::kPanelTitle).Click(IDOK);
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(reg::Dump(kLldpKey), before);
}

TEST_F(Lldp, AWriteThatFailsIsReportedAndTheSheetStaysOpen) {
  LldpPage page;
  page.Item(IDC_ADAPTERS).ClickRowBox(2);
  page.Item(IDC_STATION_NAME).Type("press-12");
  {
    const ProtectedKey lldp(kLldpKey, Writers::kNobody);
    page.sheet.Click(IDOK);
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("could not be saved (error 5)"));
  }
  EXPECT_EQ(Stored("SystemName"), "packing-line-pc");
  EXPECT_TRUE(page.Item(IDC_ADAPTERS).IsRowChecked(2));

  EXPECT_EQ(page.Close(IDOK), 0);
  EXPECT_THAT(StoredFlags(), ElementsAre("false", "false", "true"));
  EXPECT_EQ(Stored("SystemName"), "press-12");
}

CHILD_TEST(MayOnlyLookAtTheLldpPage) {
  const ImportHook adapters{"GetAdaptersInfo", ListAdapters, Library()};
  LldpPage page;
  page.sheet.Screenshot("lldp_page_read_only");
  EXPECT_TRUE(page.Item(IDC_ADAPTERS).IsRowChecked(0));
  EXPECT_FALSE(page.Item(IDC_ADAPTERS).IsEnabled());
  EXPECT_TRUE(GetWindowLongA(page.Item(IDC_STATION_NAME).Handle(), GWL_STYLE) & ES_READONLY);
  EXPECT_FALSE(page.Item(IDC_RESET).IsEnabled());
  // A write would fail, and be reported.
  EXPECT_EQ(page.Close(IDOK), 0);
}

TEST_F(Lldp, AUserWhoMayNotChangeTheConfigurationWritesNothing) {
  StoreFlags({"true", nullptr, nullptr});
  const CStringList before = reg::Dump(kLldpKey);
  ASSERT_EQ(WQSP_StartServer(), 0);
  {
    const ProtectedKey services(kKeyServices), root(kKeyRoot);
    EXPECT_TRUE(ChildProcess("MayOnlyLookAtTheLldpPage", User::kRestricted).Passes());
  }
  EXPECT_EQ(reg::Dump(kLldpKey), before);
}

}  // namespace
