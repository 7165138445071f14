#include "common/started_server.h"

#include <windows.h>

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

void SignalReady() {
  const UniqueHandle event(OpenEventA(EVENT_MODIFY_STATE, FALSE, kServerStartEvent));
  if (event) SetEvent(event.Get());
}
