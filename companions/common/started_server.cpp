#include "common/started_server.h"

#include <windows.h>

#include <cstdlib>

#include "base/trace.h"
#include "framework/handle.h"
#include "pipe/endpoints.h"

void LetGoOfStarter() {
  wchar_t folder[MAX_PATH];
  if (GetSystemDirectoryW(folder, MAX_PATH)) SetCurrentDirectoryW(folder);
  for (const DWORD stream : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const UniqueHandle inherited(GetStdHandle(stream));
    SetStdHandle(stream, nullptr);
  }
}

Listening FirstInstanceFailed(DWORD error) {
  if (error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY) return Listening::kNameTaken;
  TRACE_ERROR("cannot make the pipe, error %lu", error);
  return Listening::kFailed;
}

int LeaveThePipeToItsHolder() {
  SignalReady();
  return EXIT_SUCCESS;
}

int ServeOrLeave(Listening listening) {
  switch (listening) {
    case Listening::kStarted:
      SignalReady();
      Sleep(INFINITE);
      return EXIT_SUCCESS;
    case Listening::kNameTaken:
      return LeaveThePipeToItsHolder();
    case Listening::kFailed:
      break;
  }
  return EXIT_FAILURE;
}

void SignalReady() {
  const UniqueHandle event(OpenEventA(EVENT_MODIFY_STATE, FALSE, kServerStartEvent));
  if (event) SetEvent(event.Get());
}
