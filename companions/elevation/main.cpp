// Q9IxaSRVx.exe, the elevation server. A panel whose user may raise its rights asks it for a copy
// of the panel with raised rights; Windows asks the user, and the server itself raises nothing.
//
// Started without arguments, it serves the pipe until it is ended. Started as "/run <request>",
// it is that raised copy.
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>

#include "common/started_server.h"
#include "elevation/listener.h"
#include "elevation/raised_panel.h"
#include "framework/handle.h"
#include "pipe/endpoints.h"

namespace {

constexpr char kInstanceMutex[] = R"(Global\Q9IxaSRVx_INSTANCE)";
constexpr DWORD kOtherStartTimeout = 20'000;

using UniqueArguments = Owned<wchar_t**, LocalFree>;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, char*, int) {
  int count = 0;
  const UniqueArguments arguments(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!arguments) return EXIT_FAILURE;
  if (IsRaisedPanel(count, arguments.Get())) return RunRaisedPanel(arguments.Get()[2]);
  if (count != 1) return EXIT_FAILURE;

  LetGoOfStarter();
  const UniqueHandle instance(CreateMutexA(nullptr, FALSE, kInstanceMutex));
  if (!instance) return EXIT_FAILURE;
  // Another copy serves, or is about to: the client's wait can end once its pipe is there.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    WaitNamedPipeA(kElevationPipe, kOtherStartTimeout);
    return LeaveThePipeToItsHolder();
  }
  return ServeOrLeave(Listen());
}
