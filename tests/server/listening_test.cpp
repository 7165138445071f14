// How the server takes its pipe, watched from inside: Wine ignores FILE_FLAG_FIRST_PIPE_INSTANCE,
// and nothing outside the server can keep it from building the pipe's access list.
#include "server/listener.h"

#include <string>
#include <vector>

#include "base/Q9otrc.h"
#include "framework/module.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/import_hook.h"

namespace {

std::vector<DWORD> g_openModes;
const auto g_createNamedPipe =
    FindEntry<decltype(CreateNamedPipeA)>(GetModuleHandleA("kernel32.dll"), "CreateNamedPipeA");
HANDLE WINAPI SeeCreateNamedPipe(const char* name, DWORD openMode, DWORD pipeMode, DWORD instances,
                                 DWORD outSize, DWORD inSize, DWORD timeout,
                                 SECURITY_ATTRIBUTES* security) {
  g_openModes.push_back(openMode);
  return g_createNamedPipe(name, openMode, pipeMode, instances, outSize, inSize, timeout, security);
}

// A process that has made the pipe already would hold its name; the others add instances to it.
TEST(Listening, OnlyTheFirstInstanceClaimsTheName) {
  const ImportHook pipes("CreateNamedPipeA", SeeCreateNamedPipe);
  ASSERT_EQ(StartListening(), Listening::kStarted);
  ASSERT_GT(g_openModes.size(), 1u);
  EXPECT_TRUE(g_openModes.front() & FILE_FLAG_FIRST_PIPE_INSTANCE);
  for (size_t later = 1; later < g_openModes.size(); ++later) {
    EXPECT_FALSE(g_openModes[later] & FILE_FLAG_FIRST_PIPE_INSTANCE) << later;
  }
}

BOOL WINAPI DenyTokenInformation(HANDLE, TOKEN_INFORMATION_CLASS, void*, DWORD, DWORD*) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

std::vector<std::string> g_traced;
void WINAPI SeeDebuggerLine(const char* line) { g_traced.push_back(line); }

// The server's own account cannot be read, so neither can the access list be built. The error that
// this leaves behind is the one that another's pipe gives.
CHILD_TEST(ServesNothingWithoutItsAccessList) {
  reg::Put(kKeyTraceParams, {{"Level", "0xFFFFFFFF"}, {"Format", "TEXT"}, {"Output", "DBG"}});
  Q9TRC_SettingsChanged();
  const ImportHook debugger("OutputDebugStringA", SeeDebuggerLine),
      token("GetTokenInformation", DenyTokenInformation),
      pipes("CreateNamedPipeA", SeeCreateNamedPipe);
  EXPECT_EQ(StartListening(), Listening::kFailed);
  EXPECT_THAT(g_openModes, testing::IsEmpty());
  EXPECT_THAT(
      g_traced,
      testing::Contains(testing::HasSubstr(
          Format("cannot make the pipe, error %ld", ERROR_INVALID_SECURITY_DESCR).c_str())));
}

TEST(Listening, AServerThatCannotSecureItsPipeSaysSoAndFails) {
  EXPECT_TRUE(ChildProcess("ServesNothingWithoutItsAccessList").Passes());
}

}  // namespace
