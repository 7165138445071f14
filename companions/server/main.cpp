// q9ixasrv64x.exe, the configuration server: how it starts, and how it stays the only one.
#include <windows.h>

#include <cstdlib>

#include "base/shared_security.h"
#include "common/started_server.h"
#include "framework/mutex.h"
#include "pipe/endpoints.h"
#include "server/key.h"
#include "server/layout.h"
#include "server/listener.h"
#include "server/transaction.h"

namespace {

constexpr char kInstanceMutex[] = R"(Global\Q9IxaSRV64_INSTANCE)";
constexpr DWORD kPollInterval = 20;
constexpr int kMostPolls = 1000;

// Without the right to write, the server still serves what is there.
void PrepareStore() {
  RollBackUnfinished();
  for (const Path& path :
       {kAccessPoints, kSets, kBoardDefinitions, kNetTypeDefinitions, kSetDefinitions}) {
    Key::Create(path);
  }
}

int ServeForEver() {
  PrepareStore();
  return ServeOrLeave(StartListening());
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, char*, int) {
  LetGoOfStarter();
  CMutex instance(kInstanceMutex, InitSharedSecurity() ? &g_sa : nullptr);
  if (!instance) return EXIT_FAILURE;

  // Another copy that holds the mutex may be serving, still starting, or just dying.
  for (int poll = 0; poll < kMostPolls; ++poll) {
    const DWORD wait = instance.Lock(kPollInterval);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) return ServeForEver();
    if (WaitNamedPipeA(kConfigurationPipe, kPollInterval)) return LeaveThePipeToItsHolder();
  }
  return EXIT_FAILURE;
}
