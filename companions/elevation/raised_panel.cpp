#include "elevation/raised_panel.h"

#include <shellapi.h>

#include <cwchar>

#include "base/safe_search.h"
#include "framework/handle.h"
#include "framework/module.h"
#include "q9ixatdx/q9ixatdx.h"

namespace {

constexpr char kRunSwitch[] = "/run";
constexpr wchar_t kRunSwitchW[] = L"/run";
constexpr char kPanelLibrary[] = "q9ixatdx.cpl";
constexpr char kPanelEntry[] = "RunWQPCPanalAsAdmin";
constexpr char kHexDigits[] = "0123456789abcdef";

// The raised copy gets the request as hexadecimal digits, which no quote or blank in a text can
// turn into another argument, and which it reads with the same care as the pipe's messages.
CString Encode(const PanelRequest& request) {
  MessageWriter message(MessageFormat::kAnsi);
  message.PutString(request.logName);
  message.PutString(request.netType);
  message.PutDword(request.mode);
  message.PutString(request.commandLine);
  CString digits;
  for (const BYTE byte : message.Written()) {
    digits += kHexDigits[byte >> 4];
    digits += kHexDigits[byte & 0xF];
  }
  return digits;
}

int DigitValue(wchar_t digit) {
  const wchar_t* found = digit ? std::wcschr(L"0123456789abcdef", digit) : nullptr;
  return found ? static_cast<int>(found - L"0123456789abcdef") : -1;
}

bool Decode(const wchar_t* digits, MessageReader& message) {
  const size_t count = std::wcslen(digits);
  const std::span<BYTE> bytes = message.ReceiveBuffer();
  if (count % 2 != 0 || count / 2 > bytes.size()) return false;
  for (size_t index = 0; index < count / 2; ++index) {
    const int high = DigitValue(digits[2 * index]);
    const int low = DigitValue(digits[2 * index + 1]);
    if (high < 0 || low < 0) return false;
    bytes[index] = static_cast<BYTE>(high << 4 | low);
  }
  message.StartReading(count / 2);
  return true;
}

LONG ReadText(MessageReader& message, CString& text) {
  const size_t start = message.Position();
  std::optional<CString> read;
  if (message.GetRequestString(read) || !read) return ERROR_INVALID_PARAMETER;
  const size_t length = message.Position() - start - sizeof(DWORD);
  if (static_cast<size_t>(read->GetLength()) != length) return ERROR_INVALID_PARAMETER;
  text = *read;
  return ERROR_SUCCESS;
}

}  // namespace

LONG ReadPanelRequest(MessageReader& message, PanelRequest& request) {
  PanelRequest read;
  if (ReadText(message, read.logName) || ReadText(message, read.netType) ||
      message.GetDword(read.mode) || ReadText(message, read.commandLine) ||
      message.Remaining() != 0) {
    return ERROR_INVALID_PARAMETER;
  }
  request = read;
  return ERROR_SUCCESS;
}

LONG StartRaisedPanel(const PanelRequest& request) {
  const CString program = ModulePath(nullptr);
  const CString folder = OwnFolder();
  const CString parameters = CString(kRunSwitch) + ' ' + Encode(request);
  SHELLEXECUTEINFOA start = {};
  start.cbSize = sizeof start;
  // The server has no window to show a failure: the asking panel hears of it.
  start.fMask = SEE_MASK_NOASYNC | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  start.lpVerb = "runas";
  start.lpFile = program;
  start.lpParameters = parameters;
  start.lpDirectory = folder;
  start.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExA(&start)) {
    const LONG error = GetLastError();
    return error ? error : ERROR_CANCELLED;
  }
  const UniqueHandle process(start.hProcess);
  return ERROR_SUCCESS;
}

bool IsRaisedPanel(int count, const wchar_t* const* arguments) {
  return count == 3 && std::wcscmp(arguments[1], kRunSwitchW) == 0;
}

int RunRaisedPanel(const wchar_t* argument) {
  MessageReader message(MessageFormat::kAnsi);
  PanelRequest request;
  if (!Decode(argument, message) || ReadPanelRequest(message, request)) return EXIT_FAILURE;

  // Only the library beside this program, never one that a search would find elsewhere.
  const CString path = FindInFolder(OwnFolder(), kPanelLibrary);
  if (path.IsEmpty()) return EXIT_FAILURE;
  const UniqueLibrary panel(LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  const auto run = FindEntry<decltype(RunWQPCPanalAsAdmin)>(panel.Get(), kPanelEntry);
  if (!run) return EXIT_FAILURE;
  return static_cast<int>(run(request.logName, request.netType, request.mode, request.commandLine));
}
