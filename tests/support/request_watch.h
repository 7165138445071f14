// Sees each request that the suite's program sends down a pipe, before it goes.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "framework/cstring.h"
#include "support/import_hook.h"

// A request as it is written: its code, and its first two fields where they are texts.
struct SentRequest {
  BYTE code;
  std::optional<CString> first, second;
};

// While it lives, `before` sees every request that the suite's own code writes to a pipe, and may
// change the world before the request is sent. One at a time.
class RequestWatch {
 public:
  explicit RequestWatch(std::function<void(const SentRequest&)> before);
  ~RequestWatch();
  RequestWatch(const RequestWatch&) = delete;
  RequestWatch& operator=(const RequestWatch&) = delete;

 private:
  static BOOL WINAPI Write(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written,
                           LPOVERLAPPED overlapped);

  std::function<void(const SentRequest&)> m_before;
  ImportHook m_hook;
};
