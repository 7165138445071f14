// The two dialogs that wait for a caller: a board's hardware resources, and the warning about
// interfaces that are not installed.
#include "panel/q9DlgRes.h"
#include "panel/warning_dialog.h"
#include "support/fixture.h"
#include "support/restricted_user.h"
#include "support/ui.h"

namespace {

using testing::HasSubstr;
using testing::UnorderedElementsAre;

constexpr char kDeviceId[] = "*VRMT001";
constexpr char kTitle[] = "Resources - Test Card<Board 3>";
constexpr char kKeyResourceMap[] = R"(HARDWARE\RESOURCEMAP\Test)";

// The board's own service sorts after the first neighbour and before the other two.
constexpr char kBoard[] = "CP_K6_1";
constexpr char kEarlyNeighbour[] = "CP_K4_9";
constexpr char kFamilyNeighbour[] = "CP_K6_2";
constexpr char kNeighbour[] = "Neighbour";

using Numbers = std::map<CString, DWORD>;

CString Service(const char* name, const char* subKey) {
  return reg::Path(kKeyServices, name, subKey);
}

void PutParameters(const char* service, const Numbers& numbers) {
  for (const auto& [name, number] : numbers) {
    reg::PutRaw(Service(service, "Parameters"), name,
                {REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)});
  }
}

Numbers Parameters() {
  const CString key = Service(kBoard, "Parameters");
  Numbers numbers;
  for (const auto& [name, text] : reg::ValuesOf(key))
    std::memcpy(&numbers[name], reg::GetRaw(key, name)->bytes.data(), sizeof(DWORD));
  return numbers;
}

// A resource list as a 64-bit kernel writes it: many ports, then one interrupt. It claims to hold
// more than it does.
reg::RawValue ResourceListWithInterrupt(char level) {
  constexpr size_t kHeader = 20, kDescriptor = 20, kPorts = 14;
  std::string bytes(kHeader + (kPorts + 1) * kDescriptor, '\0');
  bytes[0] = 1;
  bytes[16] = 100;
  for (size_t port = 0; port < kPorts; ++port) bytes[kHeader + port * kDescriptor] = 1;
  bytes[kHeader + kPorts * kDescriptor] = 2;
  bytes[kHeader + kPorts * kDescriptor + 4] = level;
  return {REG_RESOURCE_LIST, bytes};
}

LONG ShowResources() { return CDialogResources(kDeviceId, kBoard, nullptr).DoModal(); }

class Resources : public ConfigurationTest {
 protected:
  Resources() {
    for (const char* service : {kBoard, kEarlyNeighbour, kFamilyNeighbour, kNeighbour})
      reg::Erase(reg::Path(kKeyServices, service));
    reg::Put(reg::Path(kKeyBoardDefinitions, kDeviceId), {{"Alias", "Test Card"}});
    reg::Put(m_ndi, {{"BoardMap", "3"}});
  }

  const CString m_ndi = Service(kBoard, "Ndi");
  const CString m_configurations = reg::Path(m_ndi, "Logical Configurations");
};

// The families' own names block a value only while the board's own setting of that kind is still
// unknown: a neighbour's count when it sorts before the board, or when the board has none.
TEST_F(Resources, MarksTheCurrentSettingAndWhatOtherHardwareUses) {
  reg::Put(m_ndi, {{"IRQConfig", "3,5;7 10,11;12;-4, 13"},
                   {"MemConfig", "c8000-d0000,d4000-d7fff,0-fff,e0000"},
                   {"IOConfig", "300-307,308-30f"}});
  PutParameters(kBoard,
                {{"InterruptNumber", 5}, {"IOBaseAddress", 0x300}, {"IOEndAddress", 0x307}});
  PutParameters(kEarlyNeighbour, {{"InterruptNr", 12}});
  PutParameters(kFamilyNeighbour, {{"InterruptNr", 10}, {"IOBaseAddress", 0x304}});
  PutParameters(
      kNeighbour,
      {{"InterruptNumber", 7}, {"MemoryBaseAddress", 0xD0000}, {"MemoryEndAddress", 0xD3FFF}});
  UniqueKey device;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, reg::Path(kKeyResourceMap, "Device"), 0, nullptr,
                  REG_OPTION_VOLATILE, KEY_WRITE, nullptr, device.Put(), nullptr);
  reg::PutRaw(reg::Path(kKeyResourceMap, "Device"), "0.Raw", ResourceListWithInterrupt(11));
  reg::PutRaw(reg::Path(kKeyResourceMap, "Device"), "0.Translated", ResourceListWithInterrupt(3));

  ui::Run run(ShowResources);
  const ui::Window dialog = ui::WaitFor(kTitle);
  dialog.Screenshot("resources");
  // A sign is no digit, so "-4" reads as 0.
  EXPECT_THAT(dialog.Item(IDC_IRQ).Rows(),
              UnorderedElementsAre("03", "#05", "*07", "10", "*11", "*12", "00"));
  // A range without an end stands for the board's missing setting, and is chosen for it.
  EXPECT_THAT(
      dialog.Item(IDC_MEMORY).Rows(),
      UnorderedElementsAre("*000C8000-000D0000", "000D4000-000D7FFF", "*00000000-00000FFF", "*#"));
  EXPECT_THAT(dialog.Item(IDC_IO).Rows(), UnorderedElementsAre("#0300-0307", "0308-030F"));
  EXPECT_EQ(dialog.Item(IDC_IRQ).Text(), "#05");
  EXPECT_EQ(dialog.Item(IDC_MEMORY).Text(), "*#");
  EXPECT_EQ(dialog.Item(IDC_IO).Text(), "#0300-0307");
  EXPECT_FALSE(dialog.Item(IDC_DMA).IsEnabled());
  EXPECT_FALSE(dialog.Item(IDC_CONFIG).IsVisible());

  const Numbers before = Parameters();
  dialog.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), IDCANCEL);
  EXPECT_EQ(Parameters(), before);
  reg::Erase(kKeyResourceMap);
}

// Boards of the two families keep only where their memory window starts. A window of size 0 runs
// backwards, and still blocks the range in which it starts.
TEST_F(Resources, AFamilysMemoryWindowCountsWithItsSize) {
  constexpr char kSmallWindow[] = "CP_K4_1", kLargeWindow[] = "CP_K4_2", kNoWindow[] = "CP_K6_3";
  const auto eraseWindows = [&] {
    for (const char* service : {kSmallWindow, kLargeWindow, kNoWindow})
      reg::Erase(reg::Path(kKeyServices, service));
  };
  eraseWindows();
  reg::Put(m_ndi, {{"MemConfig", "c0000-c3fff,d8000-d8fff,e0000-e0fff,e8000-e8fff,f0000-f0fff"}});
  PutParameters(kFamilyNeighbour, {{"MemoryMappedBaseAddress", 0xC0000}, {"DpramSize", 0x4000}});
  PutParameters(kSmallWindow, {{"MemoryMappedBaseAddress", 0xD0000}});
  PutParameters(kLargeWindow, {{"MemoryMappedBaseAddress", 0xF0000}});
  PutParameters(kNoWindow, {{"MemoryMappedBaseAddress", 0xE8000}, {"DpramSize", 0}});

  ui::Run run(ShowResources);
  const ui::Window dialog = ui::WaitFor(kTitle);
  EXPECT_THAT(dialog.Item(IDC_MEMORY).Rows(),
              UnorderedElementsAre("*000C0000-000C3FFF", "*000D8000-000D8FFF", "000E0000-000E0FFF",
                                   "*000E8000-000E8FFF", "*000F0000-000F0FFF"));
  dialog.Click(IDCANCEL);
  EXPECT_EQ(run.Result(), IDCANCEL);
  eraseWindows();
}

TEST_F(Resources, StoresOnlyValuesOnOfferAndDeletesThoseOfAnUnusedKind) {
  reg::Put(m_ndi, {{"IRQConfig", "7"}});
  reg::Put(reg::Path(m_configurations, "a"), {{"DescText", "With DMA"}, {"DMAConfig", "1"}});
  reg::Put(reg::Path(m_configurations, "b"),
           {{"IRQConfig", "5,10"}, {"MemConfig", "d0000-d3fff,d8000"}, {"IOConfig", ""}});
  reg::Put(m_configurations, {{"CurrentConfig", "gone"}});
  PutParameters(kBoard, {{"DMANumber", 1}});
  {
    // A stored configuration that is not there: none is chosen, and the driver's own offers show.
    ui::Run run(ShowResources);
    const ui::Window dialog = ui::WaitFor(kTitle);
    EXPECT_EQ(dialog.Item(IDC_CONFIG).Text(), "");
    EXPECT_THAT(dialog.Item(IDC_IRQ).Rows(), UnorderedElementsAre("07"));
    EXPECT_FALSE(dialog.Item(IDC_DMA).IsEnabled());
    dialog.Click(IDOK);
    EXPECT_EQ(run.Result(), IDOK);
  }
  EXPECT_EQ(Parameters(), (Numbers{{"InterruptNumber", 7}, {"InterruptNr", 7}}));
  EXPECT_EQ(reg::Get(m_configurations, "CurrentConfig"), "gone");
  {
    ui::Run run(ShowResources);
    const ui::Window dialog = ui::WaitFor(kTitle);
    dialog.Item(IDC_CONFIG).ClickRow("b");
    dialog.Screenshot("resources_configurations");
    EXPECT_EQ(dialog.Item(IDC_MEMORY).Text(), "*#");
    dialog.Item(IDC_MEMORY).Type("000D0000-000D3FFF");
    dialog.Item(IDC_IRQ).Type("9");
    dialog.Click(IDOK);
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("not supported"));
    EXPECT_TRUE(WaitUntil([&] { return dialog.Item(IDC_IRQ).HasFocus(); }));
    EXPECT_EQ(Parameters(), (Numbers{{"InterruptNumber", 7}, {"InterruptNr", 7}}));

    dialog.Item(IDC_IRQ).Type("*10");
    dialog.Click(IDOK);
    EXPECT_EQ(run.Result(), IDOK);
  }
  EXPECT_EQ(Parameters(), (Numbers{{"InterruptNumber", 10},
                                   {"InterruptNr", 10},
                                   {"MemoryBaseAddress", 0xD0000},
                                   {"MemoryEndAddress", 0xD3FFF},
                                   {"MemoryMappedBaseAddress", 0xD0000},
                                   {"DpramSize", 0x4000}}));
  EXPECT_EQ(reg::Get(m_configurations, "CurrentConfig"), "b");

  // Now that the board has a memory range, the range without an end is only a conflict.
  ui::Run again(ShowResources);
  const ui::Window dialog = ui::WaitFor(kTitle);
  EXPECT_EQ(dialog.Item(IDC_CONFIG).Text(), "b");
  EXPECT_THAT(dialog.Item(IDC_MEMORY).Rows(), UnorderedElementsAre("#000D0000-000D3FFF", "*"));
  dialog.Item(IDC_MEMORY).Type("*");
  dialog.Click(IDOK);
  EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("not supported"));
  dialog.Item(IDC_MEMORY).Type("000d0000-000d3fff");
  dialog.Click(IDOK);
  EXPECT_EQ(again.Result(), CDialogResources::kUnchanged);
}

// A driver may keep the key of its configurations without any in it; it is told that none is
// chosen.
TEST_F(Resources, AnEmptyListOfConfigurationsIsHiddenAndGetsNoName) {
  reg::Put(m_ndi, {{"IRQConfig", "5"}});
  reg::Put(m_configurations, {{"CurrentConfig", "old"}});
  ui::Run run(ShowResources);
  const ui::Window dialog = ui::WaitFor(kTitle);
  EXPECT_FALSE(dialog.Item(IDC_CONFIG).IsVisible());
  dialog.Click(IDOK);
  EXPECT_EQ(run.Result(), IDOK);
  EXPECT_EQ(reg::Get(m_configurations, "CurrentConfig"), "");
}

TEST_F(Resources, ABoardWithoutAnyIsMarkedAndNothingOpens) {
  EXPECT_EQ(ui::Run(ShowResources).Result(), CDialogResources::kUnchanged);
  EXPECT_EQ(reg::Get(m_ndi, "NoResources"), "true");
}

TEST_F(Resources, AUserWithoutRightsOnlyLooksOrLearnsThatTheWriteFailed) {
  reg::Put(m_ndi, {{"IRQConfig", "5"}});
  const auto showRestricted = [] {
    const RestrictedThread user;
    return ShowResources();
  };
  const ProtectedKey parameters(Service(kBoard, "Parameters"));
  {
    ui::Run run(showRestricted);
    ui::WaitFor(kTitle).Click(IDOK);
    EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("(error 5)"));
    EXPECT_FALSE(run.HasEnded());
  }
  const ProtectedKey service(reg::Path(kKeyServices, kBoard));
  ui::Run run(showRestricted);
  const ui::Window dialog = ui::WaitFor(kTitle);
  EXPECT_FALSE(dialog.Item(IDC_IRQ).IsEnabled());
  EXPECT_FALSE(dialog.Item(IDCANCEL).IsVisible());
  EXPECT_EQ(dialog.Item(IDOK).Text(), "&Close");
  dialog.Click(IDOK);
  EXPECT_EQ(run.Result(), CDialogResources::kUnchanged);
}

TEST(Warning, ListsTheInterfacesInOrderAndReturnsTheAnswer) {
  const CStringList two = {"Sample Board SB-100", "Sample Adapter SA-200"};
  // Its buttons, and the keys of the dialog box: none of the buttons is the default.
  const struct {
    CStringList names;
    std::function<void(const ui::Window&)> answer;
    int result;
  } cases[] = {
      {two, [](const ui::Window& dialog) { dialog.Click(IDYES); }, IDYES},
      {two, [](const ui::Window& dialog) { dialog.Click(IDNO); }, IDNO},
      {{}, [](const ui::Window& dialog) { dialog.Click(IDYES); }, IDYES},
      {{},
       [](const ui::Window& dialog) { PostMessageA(dialog.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); },
       IDCANCEL},
      {{},
       [](const ui::Window& dialog) { PostMessageA(dialog.Handle(), WM_KEYDOWN, VK_RETURN, 0); },
       IDOK},
  };
  for (const auto& [names, answer, result] : cases) {
    SCOPED_TRACE(result);
    ui::Run run([&names] {
      CWarning warning(nullptr);
      for (const CString& name : names) warning.AddInterface(name);
      return warning.DoModal();
    });
    const ui::Window dialog = ui::WaitFor("Warning");
    if (!names.empty()) dialog.Screenshot("warning");
    EXPECT_EQ(dialog.Item(IDC_WARNING_INTERFACES).Rows(), names);
    EXPECT_TRUE(dialog.Item(IDC_WARNING_QUESTION).IsVisible());
    answer(dialog);
    EXPECT_EQ(run.Result(), result);
  }
}

}  // namespace
