// Loading other libraries, calling their entries, and starting programs.
#include "q9ixatdx/q9ixatdx.h"
#include "services/q9ixaSS_libraries.h"
#include "support/fixture.h"
#include "support/ui.h"

namespace {

using reg::Path;

constexpr char kLibrary[] = "recording_board.dll";

class LibrariesTest : public ConfigurationTest {
 protected:
  LibrariesTest() { SetEnvironmentVariableA("BOARD_CALLS", nullptr); }

  static CString Calls() {
    char calls[1024] = {};
    GetEnvironmentVariableA("BOARD_CALLS", calls, sizeof calls);
    return calls;
  }

  static bool IsLoaded() { return GetModuleHandleA(kLibrary) != nullptr; }
  static CString NdiOf(const char* set) { return Path(kKeyLogDevices, set, "Ndi"); }

  static void GiveHook(const char* set, const char* hook, const char* hidden = "false") {
    reg::Put(NdiOf(set), {{"AUT9_WriteParams", "?"}, {"AUT9_WriteDLL", hook}, {"hidden", hidden}});
  }

  // Confirms the message box and returns "caption: text".
  static CString Complaint() {
    const CString caption = ui::WaitForMessage().Text();
    return caption + ": " + ui::Answer(IDOK);
  }
};

TEST_F(LibrariesTest, ABareNameIsNotLookedForInTheCurrentDirectory) {
  char previous[MAX_PATH];
  GetCurrentDirectoryA(sizeof previous, previous);
  const ScopeExit restore([&] { SetCurrentDirectoryA(previous); });
  CreateDirectoryA("C:\\planted", nullptr);
  ASSERT_TRUE(CopyFileA(SuiteFile(kLibrary), "C:\\planted\\planted.dll", FALSE));
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\planted"));

  UniqueLibrary library;
  EXPECT_EQ(WQSP_DllLoad("planted.dll", library.Put(), 0), 8102);
  EXPECT_EQ(WQSP_DllLoad("C:\\planted\\planted.dll", library.Put(), 0), 0);
  EXPECT_EQ(WQSP_DllLoad(kLibrary, library.Put(), 0), 0);
  EXPECT_EQ(ModulePath(library.Get()), SuiteFile(kLibrary));
}

TEST_F(LibrariesTest, AMissingLibraryIsReportedOnlyUnderACaption) {
  HINSTANCE library = OwnModule();
  ui::Run run([&] {
    EXPECT_EQ(WQSP_DllLoad("silent.dll", &library, 0), 8102);
    EXPECT_EQ(WQSP_DllLoad(nullptr, nullptr, 0), 8102);
    return WQSP_DLL_AddPage("100%s.dll", "AddPage", nullptr);
  });
  EXPECT_EQ(Complaint(), "Error: Cannot start file '100%s.dll'.");
  EXPECT_EQ(run.Result(), 8102);
  EXPECT_EQ(library, nullptr);
}

TEST_F(LibrariesTest, ThePropertyEntryOfASetIsCalledAndItsLibraryFreed) {
  const HWND owner = reinterpret_cast<HWND>(42);
  EXPECT_EQ(LogDeviceCallDLL(owner, "Rack"), 8012);
  const std::pair<const char*, LONG> cases[] = {
      {"recording_board.dll", 8100},         {"recording_board.dll,", 8104},
      {"recording_board.dll,Missing", 8104}, {"recording_board.dll, Properties", 8104},
      {"missing.dll,Properties", 8104},      {"recording_board.dll,Properties", IDRETRY},
  };
  for (const auto& [value, result] : cases) {
    reg::Put(NdiOf("Rack"), {{"PropSheet", value}});
    EXPECT_EQ(LogDeviceCallDLL(owner, "Rack"), result) << value;
    EXPECT_FALSE(IsLoaded()) << value;
  }
  EXPECT_EQ(Calls(), "Properties(42, Rack, Properties - Rack);");
}

TEST_F(LibrariesTest, APageLibraryStaysLoadedOnlyIfItHasTheEntry) {
  auto* const sheet = reinterpret_cast<CPropertySheet*>(64);
  EXPECT_EQ(WQSP_DLL_AddPage(kLibrary, "Missing", sheet), 8104);
  EXPECT_EQ(WQSP_DLL_AddPage(kLibrary, nullptr, sheet), 8104);
  EXPECT_FALSE(IsLoaded());

  EXPECT_EQ(WQSP_DLL_AddPage(kLibrary, "AddPage", sheet), IDIGNORE);
  EXPECT_EQ(Calls(), "AddPage(64);");
  const UniqueLibrary stillLoaded(GetModuleHandleA(kLibrary));
  EXPECT_TRUE(stillLoaded);
}

TEST_F(LibrariesTest, OnlyTheFirstHookThatCanRunIsRun) {
  reg::Put(NdiOf("1 not taking part"), {{"AUT9_WriteDLL", "recording_board.dll,Hook"}});
  GiveHook("2 hidden", "recording_board.dll,Hook", "TRUE");
  GiveHook("3 no entry named", "unnamed.dll,");
  GiveHook("4 no such library", "missing.dll,Hook");
  GiveHook("5 no such entry", "recording_board.dll,Missing");
  GiveHook("6 first", "recording_board.dll Hook");
  GiveHook("7 second", "recording_board.dll;Hook");

  ui::Run run(WQSP_Aut9_Update);
  EXPECT_EQ(Complaint(), "Warning: Cannot start file 'missing.dll'.");
  EXPECT_EQ(run.Result(), 0);
  EXPECT_EQ(Calls(), "Hook(6 first);");
  EXPECT_FALSE(IsLoaded());
  EXPECT_EQ(reg::Get(NdiOf("1 not taking part"), "AUT9_WriteParams"), std::nullopt);
  EXPECT_EQ(reg::Get(NdiOf("2 hidden"), "AUT9_WriteParams"), "false");
  EXPECT_EQ(reg::Get(NdiOf("7 second"), "AUT9_WriteParams"), "true");

  reg::Erase(Path(kKeyLogDevices, "4 no such library"));
  reg::Erase(Path(kKeyLogDevices, "6 first"));
  WQSP_Aut9_Update();
  EXPECT_EQ(Calls(), "Hook(6 first);Hook(7 second);");
}

TEST_F(LibrariesTest, AProgramIsStartedOrItsFileReported) {
  PROCESS_INFORMATION started = {};
  ASSERT_EQ(WQSP_ExeStart("cmd.exe /c exit 7", CREATE_SUSPENDED, &started), 0);
  const UniqueHandle process(started.hProcess), thread(started.hThread);
  EXPECT_EQ(ResumeThread(thread.Get()), 1u);
  DWORD exitCode = 0;
  EXPECT_TRUE(
      WaitUntil([&] { return GetExitCodeProcess(process.Get(), &exitCode), exitCode == 7; }));

  const std::pair<const char*, const char*> failures[] = {
      {"C:\\none\\setup.exe /log a.exe", "Error: Cannot start file 'C:\\none\\setup.exe'."},
      {"C:\\none\\setup", "Error: Cannot start file 'C:\\none\\setup'."},
  };
  for (const auto& failure : failures) {
    ui::Run run([&] { return WQSP_ExeStart(failure.first, 0, &started); });
    EXPECT_EQ(Complaint(), failure.second);
    EXPECT_EQ(run.Result(), 8306);
  }
  EXPECT_EQ(WQSP_ExeStart(nullptr, 0, &started), 87);
  EXPECT_EQ(WQSP_ExeStart("cmd.exe", 0, nullptr), 87);
}

}  // namespace
