// LogDeviceFlush: asks the open panel to store the set that is being edited.
#include "base/trace.h"
#include "config/flush_events.h"
#include "framework/handle.h"
#include "q9ixatdx/q9ixatdx.h"

namespace {

constexpr DWORD kPanelCheckInterval = 200;

UniqueHandle Open(const char* event, DWORD access) {
  return UniqueHandle(OpenEventA(access, /*bInheritHandle=*/FALSE, event));
}

// Never kept open: an event lives as long as any handle, and this one is to end with the panel's.
UniqueHandle OpenRequest() { return Open(kEventFlushRequest, EVENT_MODIFY_STATE); }

bool SignalRequest() {
  const UniqueHandle request = OpenRequest();
  return request && SetEvent(request.Get());
}

// There is no time limit, since the panel may be asking the user.
LONG AwaitAnswer(HANDLE stored, HANDLE failed) {
  const HANDLE answers[] = {stored, failed};
  for (;;) {
    // Noted before the wait, so that an answer which the panel gave just before it left counts.
    const bool panelListens = static_cast<bool>(OpenRequest());
    switch (WaitForMultipleObjects(std::size(answers), answers, FALSE, kPanelCheckInterval)) {
      case WAIT_OBJECT_0:
        return ERROR_SUCCESS;
      case WAIT_OBJECT_0 + 1:
        return ERROR_WRITE_FAULT;
      case WAIT_TIMEOUT:
        if (!panelListens) return WQSP_ERR_KEY_NOT_FOUND;
        break;
      default:
        return static_cast<LONG>(GetLastError());
    }
  }
}

}  // namespace

LONG LogDeviceFlush() {
  TraceCall trace("");
  const UniqueHandle stored = Open(kEventFlushOk, SYNCHRONIZE);
  const UniqueHandle failed = Open(kEventFlushError, SYNCHRONIZE);
  if (!stored || !failed || !SignalRequest()) return trace.Result(WQSP_ERR_KEY_NOT_FOUND);
  return trace.Result(AwaitAnswer(stored.Get(), failed.Get()));
}
