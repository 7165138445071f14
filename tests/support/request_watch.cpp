#include "support/request_watch.h"

#include <cstring>
#include <span>

namespace {

std::function<void(const SentRequest&)>* g_before = nullptr;
// The suite's own calls go through the hook too.
decltype(&WriteFile) g_write = nullptr;

// A text of a request: its length in bytes and its UTF-16 units, terminator included. Names of
// the configuration are plain ASCII.
std::optional<CString> TakeText(std::span<const BYTE>& rest) {
  DWORD length = 0;
  if (rest.size() < sizeof length) return std::nullopt;
  std::memcpy(&length, rest.data(), sizeof length);
  rest = rest.subspan(sizeof length);
  if (length > rest.size() || length % 2 != 0) return std::nullopt;
  CString text;
  for (size_t at = 0; at + 2 <= length; at += 2) {
    const wchar_t unit = static_cast<wchar_t>(rest[at] | rest[at + 1] << 8);
    if (unit == 0) break;
    text += static_cast<char>(unit < 0x80 ? unit : '?');
  }
  rest = rest.subspan(length);
  return text;
}

}  // namespace

RequestWatch::RequestWatch(std::function<void(const SentRequest&)> before)
    : m_before(std::move(before)), m_hook("WriteFile", &RequestWatch::Write) {
  g_write = reinterpret_cast<decltype(&WriteFile)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "WriteFile")));
  g_before = &m_before;
}

RequestWatch::~RequestWatch() { g_before = nullptr; }

BOOL WINAPI RequestWatch::Write(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written,
                                LPOVERLAPPED overlapped) {
  if (g_before && size > 0 && GetFileType(file) == FILE_TYPE_PIPE) {
    std::span rest(static_cast<const BYTE*>(bytes), size);
    SentRequest request = {rest[0], std::nullopt, std::nullopt};
    rest = rest.subspan(1);
    request.first = TakeText(rest);
    if (request.first) request.second = TakeText(rest);
    (*g_before)(request);
  }
  return g_write(file, bytes, size, written, overlapped);
}
