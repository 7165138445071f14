// Where Windows enters the library when it loads and unloads it.
#include <pthread.h>

#include "panel/q9ixatdx.h"

namespace {

// The thread run time that is linked in keeps a record of each thread that it meets, with a handle
// of the thread and an event, and drops it when the thread ends. The thread that unloads us goes on
// without that run time, so its two handles are closed here, or each load would leave them behind.
void ForgetCallingThread() {
  CloseHandle(pthread_getevent());
  CloseHandle(pthread_gethandle(pthread_self()));
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, void* reserved) {
  if (reason == DLL_PROCESS_ATTACH) return theApp.InitInstance();
  if (reason != DLL_PROCESS_DETACH) return TRUE;
  theApp.ExitInstance();
  // At the end of the process, nothing outlives us.
  if (!reserved) ForgetCallingThread();
  return TRUE;
}
