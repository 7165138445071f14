// Other programs that use the shipped files: the C sample, and one that loads the library by path.
#include "configuration.h"
#include "framework/handle.h"
#include "framework/module.h"
#include "support/open_connections.h"

namespace {

using Clients = SmallConfiguration;

// The function of that name in `library`.
#define ENTRY(name) FindEntry<decltype(name)>(library.Get(), #name)

// Ends the server of the configuration pipe.
void StopServer() {
  const UniqueHandle pipe(CreateFileA(R"(\\.\pipe\Q9IxaSRVPIPE64)", READ_CONTROL, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
  ULONG id = 0;
  ASSERT_TRUE(pipe && GetNamedPipeServerProcessId(pipe.Get(), &id));
  const UniqueHandle server(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
  ASSERT_TRUE(server && TerminateProcess(server.Get(), EXIT_FAILURE));
  WaitForSingleObject(server.Get(), INFINITE);
}

// Runs first, while no server is there.
TEST_F(Clients, TheLibraryAndTheServerSufficeInAnyFolder) {
  const CString folder = R"(C:\Some other folder\)";
  CreateDirectoryA(folder, nullptr);
  for (const char* file : {"q9ixatdx.cpl", "q9ixasrv64x.exe"}) {
    ASSERT_TRUE(CopyFileA(ShippedFile(file), folder + file, FALSE));
  }
  ASSERT_TRUE(SetEnvironmentVariableA("PATH", R"(C:\windows\system32)"));
  const UniqueLibrary library(LoadLibraryA(folder + "q9ixatdx.cpl"));
  ASSERT_TRUE(library);

  EXPECT_EQ(ENTRY(LogNameCreate)("New"), 0);
  EXPECT_EQ(ENTRY(LogDeviceCopy)("Card", "Mine"), 0);
  EXPECT_EQ(ENTRY(LogNameSetLogDevice)("New", "Mine"), 0);
  EXPECT_EQ(ENTRY(LogNameLock)("New"), 0);
  EXPECT_THAT(Walk([&](DWORD i) { return Read(ENTRY(WQSP_LogNameGetEnum), i); }),
              testing::ElementsAre("Line", "New"));
  EXPECT_EQ(Read(ENTRY(LogNameGetValue), "New", "CP_TYPE"), "CellBus");
  EXPECT_EQ(ENTRY(LogNameUnlock)("New", 0), 0);
  EXPECT_EQ(ENTRY(LogNameDel)("New"), 0);
  EXPECT_EQ(ENTRY(LogDeviceDel)("Mine"), 0);

  // Only the online access library, which is not there, would see this.
  SetOpenConnections(Through::kLogName, "Line", 1);
  EXPECT_EQ(ENTRY(LogNameDel)("Line"), 0);
  EXPECT_THAT(reg::SubKeysOf(kKeyLogNames), testing::IsEmpty());
  EXPECT_THAT(reg::SubKeysOf(kKeyLogDevices), testing::ElementsAre("Card", "Spare"));

  // That server is not the file that the library in build/dist would start, and Wine names a group
  // as the owner of a real server's pipe, not the user: the other clients would refuse it.
  StopServer();
}

// What the sample prints, followed by its exit code.
CString RunSample(const char* arguments) {
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  const UniqueHandle output(CreateFileA(R"(C:\output.txt)", GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                        CREATE_ALWAYS, 0, nullptr));
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = output.Get();
  CString commandLine = Format("\"%s\" %s", ShippedFile("access_paths.exe").c_str(), arguments);
  PROCESS_INFORMATION started = {};
  EXPECT_TRUE(CreateProcessA(nullptr, commandLine.GetBuffer(0), nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &startup, &started));
  const UniqueHandle process(started.hProcess), thread(started.hThread);
  WaitForSingleObject(process.Get(), 120'000);

  DWORD exitCode = 0, length = 0;
  char printed[1000] = {};
  GetExitCodeProcess(process.Get(), &exitCode);
  SetFilePointer(output.Get(), 0, nullptr, FILE_BEGIN);
  ReadFile(output.Get(), printed, sizeof printed - 1, &length, nullptr);
  return Format("%sexit %lu", printed, exitCode);
}

TEST_F(Clients, TheCSampleListsAndAssigns) {
  reg::Put(PointKey("Unused"));
  EXPECT_EQ(RunSample(""), "Line -> Card\r\nUnused -> (none)\r\nexit 0");
  EXPECT_EQ(RunSample("Line Spare"), "Line -> Spare\r\nUnused -> (none)\r\nexit 0");
  EXPECT_EQ(RunSample("Line Unknown"), "Cannot assign the parameter set: error 8012\r\nexit 1");
  EXPECT_EQ(reg::Get(PointKey("Line"), "LogDevice"), "Spare");
}

}  // namespace
