// Finding and starting the servers, and what is left when the library goes.
#include <filesystem>
#include <future>

#include "base/safe_search.h"
#include "framework/module.h"
#include "pipe/Q9IxaAdm32MailSlot.h"
#include "pipe/Q9IxaMailSlot.h"
#include "pipe/Q9ixaAdmMailSlot.h"
#include "support/fixture.h"
#include "support/scripted_peer.h"
#include "witness.h"

namespace {

using namespace std::chrono_literals;

constexpr char kStartEvent[] = "_Q9IxaSRVStartSRVEvent";
constexpr char kServer[] = "q9ixasrv64x.exe";
constexpr char kWitness[] = "pipe_witness.exe";
constexpr char kSharedTools[] = R"(SOFTWARE\VORMANT\Shared Tools\Q9RTK)";
constexpr char kProductVariable[] = "Keldaro_BVX";

// The handle is closed at once. A named event lives as long as any handle to it, so a kept one
// would make the next question answer itself.
bool StartEventExists() { return bool(UniqueHandle(OpenEventA(SYNCHRONIZE, FALSE, kStartEvent))); }

// Copies `source` to `path`, in a folder that need not exist yet.
CString Plant(const CString& path, const CString& source = SuiteFile(kWitness)) {
  std::filesystem::create_directories(std::filesystem::path(path.c_str()).parent_path());
  EXPECT_TRUE(CopyFileA(source, path, FALSE)) << path;
  return path;
}

CString ProgramThatRan() {
  // The started program writes its path to the registry in its own time, hence the wait. An entry
  // from an earlier start would be taken for the new one, so the key has to be erased before each
  // start.
  EXPECT_TRUE(WaitUntil([] { return reg::Get(kWitnessKey, kWitnessProgram).has_value(); }));
  return reg::Get(kWitnessKey, kWitnessProgram).value_or("");
}

// Each test has a folder of its own, with the current directory in it and PATH pointing there.
class Start : public testing::Test {
 protected:
  Start() {
    for (const char* key : {kWitnessKey, kSharedTools, kKeySharedFolder}) reg::Erase(key);
    std::filesystem::create_directories(current.c_str());
    SetCurrentDirectoryA(current);
    SetEnvironmentVariableA(kProductVariable, nullptr);
    // The first three entries, a dot, an empty one and a relative path, all lead to the current
    // directory. Only the last, in quotes, names a folder that the search may use.
    SetEnvironmentVariableA("PATH", Format(R"(.;;..\current;"%s\path")", home.c_str()));
  }
  ~Start() override { SetEnvironmentVariableA("PATH", realPath); }

  // A copy of the shipped library in the folder "own".
  UniqueLibrary LoadOwnCopy() {
    // Lets the copy find libraries that lie beside the shipped original and not in "own".
    SetDllDirectoryA(ShippedFile(""));
    // The setting holds for the whole process and would otherwise change the searches that later
    // tests examine. It is undone only after the library has been loaded.
    const ScopeExit restore([] { SetDllDirectoryA(nullptr); });
    return UniqueLibrary(
        LoadLibraryA(Plant(home + R"(\own\q9ixatdx.cpl)", ShippedFile("q9ixatdx.cpl"))));
  }
  static LONG StartServer(const UniqueLibrary& library) {
    // The entry is looked up in the given copy, so that the search starts from that copy's folder
    // and not from the suite's.
    return FindEntry<LONG()>(library.Get(), "WQSP_StartServer")();
  }

  // Members are initialized before the constructor's body runs, so this still reads the PATH that
  // the body then replaces.
  const CString realPath = std::getenv("PATH");
  const CString home =
      CString(R"(C:\)") + testing::UnitTest::GetInstance()->current_test_info()->name();
  // Built from home, so it has to be declared after it.
  const CString current = home + R"(\current)";
};

TEST_F(Start, TheSearchGoesByOwnFolderSystemAndPathButNeverTheCurrentDirectory) {
  Plant(current + R"(\tool.exe)");
  Plant(current + R"(\plug.dll)");
  EXPECT_EQ(FindProgram("tool.exe"), "");
  EXPECT_FALSE(LoadLibrarySafely("plug.dll"));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_MOD_NOT_FOUND});
  EXPECT_EQ(FindProgram(nullptr), "");
  EXPECT_FALSE(LoadLibrarySafely(""));

  const CString tool = Plant(home + R"(\path\tool.exe)");
  const CString plug = Plant(home + R"(\path\plug.dll)");
  // A name without an extension finds the .exe, and below the .dll.
  EXPECT_EQ(FindProgram("tool"), tool);
  EXPECT_EQ(ModulePath(LoadLibrarySafely("plug").Get()), plug);

  Plant(home + R"(\path\)" + kWitness);
  // The same name lies in the suite's own folder and in PATH, and the own folder wins.
  EXPECT_EQ(FindProgram(kWitness), SuiteFile(kWitness));
  Plant(home + R"(\path\cmd.exe)");
  EXPECT_TRUE(StartsWithNoCase(FindProgram("cmd.exe"), R"(C:\windows\system32)"));

  // A full path is taken as it is, even into the current directory; only bare names are searched
  // for.
  EXPECT_EQ(FindProgram(current + R"(\tool.exe)"), current + R"(\tool.exe)");
  const UniqueLibrary byPath = LoadLibrarySafely(current + R"(\plug.dll)");
  EXPECT_EQ(ModulePath(byPath.Get()), current + R"(\plug.dll)");
  // A library that is already loaded is found by its name, so this gives the copy from the current
  // directory and not the one in PATH. byPath has to stay alive for that.
  EXPECT_EQ(LoadLibrarySafely("plug.dll").Get(), byPath.Get());
}

TEST_F(Start, TheServerBesideTheLibraryComesFirst) {
  Plant(current + '\\' + kServer);
  Plant(home + R"(\path\)" + kServer);
  const CString own = Plant(home + R"(\own\)" + kServer);
  const UniqueLibrary library = LoadOwnCopy();
  ASSERT_TRUE(library);

  // The planted program is only the witness, so the start fails although the program ran, as the
  // next line shows.
  EXPECT_EQ(StartServer(library), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ProgramThatRan(), own);
  EXPECT_FALSE(StartEventExists());
}

TEST_F(Start, TheElevationServerComesFromItsRegisteredFolder) {
  Plant(current + R"(\Q9IxaSRVx.exe)");
  const CString registered = Plant(home + R"(\tools\Q9IxaSRVx.exe)");
  reg::Put(kSharedTools, {{"Path", home + R"(\tools)"}});

  EXPECT_EQ(WQSP_GetAdmMailSlot(), 259);
  EXPECT_EQ(ProgramThatRan(), registered);
  EXPECT_EQ(reg::Get(kWitnessKey, kWitnessFolder), home + R"(\tools)");
}

TEST_F(Start, WithoutASoundRegisteredFolderTheElevationServerComesFromOurOwn) {
  // A copy in the current directory would be found if "." or an empty folder were accepted.
  Plant(current + '\\' + kWitness);
  for (const char* folder : {".", "", R"(C:\nowhere)"}) {
    // Without this the second and third rounds would read what the first one left.
    reg::Erase(kWitnessKey);
    reg::Put(kSharedTools, {{"Path", folder}});
    CQ9IxaAdm32MailSlot().start_q9ixasrv(kWitness);
    EXPECT_EQ(ProgramThatRan(), SuiteFile(kWitness)) << folder;
  }
}

TEST_F(Start, TheAdminServerComesFromTheProductsFolder) {
  Plant(current + R"(\Q9AdminSrv64x.exe)");
  const CString installed = Plant(home + R"(\bin\Q9AdminSrv64x.exe)");
  SetEnvironmentVariableA(kProductVariable, home);

  EXPECT_EQ(CQ9IxaAdmMailSlot().Initialize(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ProgramThatRan(), installed);
}

TEST_F(Start, AFolderIsHandedOutOnlyIfItFits) {
  const auto outcome = [](LONG (*get)(char(&)[MAX_PATH])) {
    GuardedBuffer path;
    const LONG result = get(*reinterpret_cast<char(*)[MAX_PATH]>(path.data()));
    // A path shows that the buffer was written; a number is the result of a call that left it
    // alone.
    return path.IsUntouched() ? Format("%ld", result) : path.Text();
  };
  EXPECT_EQ(outcome(CQ9IxaMailSlot::get_common_file_path), "8012");
  reg::Put(kKeySharedFolder, {{"SharedPath", R"(C:\Shared)"}});
  EXPECT_EQ(outcome(CQ9IxaMailSlot::get_common_file_path),
            R"(C:\Shared\Automation\Keldaro BVX\bin)");
  // The variable goes before the SharedPath that is still registered.
  SetEnvironmentVariableA(kProductVariable, LongText(255));
  // 255 characters and the 4 of "\bin" make 259, which with the terminator just fill MAX_PATH,
  // 260. One more gives 111, ERROR_BUFFER_OVERFLOW.
  EXPECT_EQ(outcome(CQ9IxaMailSlot::get_common_file_path), LongText(255) + R"(\bin)");
  SetEnvironmentVariableA(kProductVariable, LongText(256));
  EXPECT_EQ(outcome(CQ9IxaMailSlot::get_common_file_path), "111");

  reg::Put(kSharedTools, {{"Path", LongText(259)}});
  EXPECT_EQ(outcome(CQ9IxaAdm32MailSlot::get_shared_tools_path), LongText(259));
  reg::Put(kSharedTools, {{"Path", LongText(260)}});
  EXPECT_EQ(outcome(CQ9IxaAdm32MailSlot::get_shared_tools_path), "111");
}

TEST_F(Start, AClientWaitsForTheStartThatAnotherBeganAndKeepsNoEvent) {
  Plant(home + R"(\path\)" + kServer);
  // Unset, the event means that a start is under way. It is a manual-reset event, so it stays set
  // once SetEvent is called.
  UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, kStartEvent));
  CQ9IxaMailSlot slot;
  auto result = std::async(std::launch::async, [&] { return slot.Initialize(); });
  EXPECT_EQ(result.wait_for(2s), std::future_status::timeout);

  // The pipe has to exist before the event is set, since the client tries to connect as soon as it
  // wakes.
  ScriptedPeer peer;
  SetEvent(event.Get());
  EXPECT_EQ(result.get(), 0);
  // Closes the test's own handle. If the event still exists after that, the client has kept one.
  event.Reset();
  EXPECT_FALSE(StartEventExists());
  // No witness ran, though PATH offered one: the client waited and started nothing itself.
  EXPECT_FALSE(reg::Exists(kWitnessKey));
}

TEST_F(Start, UnloadingTheLibraryClosesItsConnectionAndItsMutexes) {
  const CStringList names = {R"(Global\Q9RTK_IXAAPI_64_WOW_MUTEX)",
                             R"(Global\LISTQ9RTK_IXAAPI_64_WOW_MUTEX_LIST)",
                             Format("Q9IXAPIPE_MTX__INI_%lu", GetCurrentProcessId())};
  const auto existing = [&] {
    return std::ranges::count_if(names, [](const char* name) {
      return bool(UniqueHandle(OpenMutexA(SYNCHRONIZE, FALSE, name)));
    });
  };
  ScriptedPeer peer;
  UniqueLibrary library = LoadOwnCopy();
  ASSERT_TRUE(library);
  ASSERT_EQ(StartServer(library), 0);
  // The peer notices a client coming or going in its own time, so both counts are waited for.
  EXPECT_TRUE(WaitUntil([&] { return peer.ClientCount() == 1; }));
  EXPECT_EQ(existing(), 3);

  library.Reset();
  EXPECT_TRUE(WaitUntil([&] { return peer.ClientCount() == 0; }));
  // The names vanish only with their last handle, so this finds any mutex that the unloaded
  // library left open.
  EXPECT_EQ(existing(), 0);
}

// The last test, since the server stays.
TEST_F(Start, TheRealServerIsStartedOnDemandAndServesSeveralClients) {
  SetEnvironmentVariableA("PATH", realPath);
  CQ9IxaMailSlot writer, reader;
  // On a busy machine the server may need longer than one attempt allows.
  ASSERT_TRUE(WaitUntil([&] { return writer.Initialize() == 0; }));
  ASSERT_TRUE(WaitUntil([&] { return reader.Initialize() == 0; }));
  EXPECT_TRUE(WaitUntil([] { return !StartEventExists(); }));

  GuardedBuffer value;
  EXPECT_EQ(writer.SendWQSPSetValue("Longest", LongText(259)), 0);
  // The value comes back through the other client, so both must be talking to the same server.
  EXPECT_EQ(reader.SendWQSPPWQSPGetValue("Longest", value.data(), &value.size), 0);
  EXPECT_EQ(value.Text(), LongText(259));
}

}  // namespace
