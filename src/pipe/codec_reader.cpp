// MessageReader: takes the fields of a message.
#include <string_view>

#include "pipe/codec.h"

namespace {

constexpr size_t kMaxRequestTextBytes = (kMaxRequestTextLength + 1) * sizeof(wchar_t);
constexpr size_t kMaxReplyTextBytes = kTextCapacity * sizeof(wchar_t);

// Converts to the system's code page if the result fits `target`, and returns its size either way.
size_t Narrow(std::wstring_view units, std::span<char> target) {
  // UTF-8 lacks no character, and Windows refuses a substitute for it.
  const bool complete = GetACP() == CP_UTF8;
  const auto convert = [&](char* bytes, size_t capacity) -> size_t {
    return WideCharToMultiByte(CP_ACP, complete ? 0 : WC_NO_BEST_FIT_CHARS, units.data(),
                               static_cast<int>(units.size()), bytes, static_cast<int>(capacity),
                               complete ? nullptr : " ", nullptr);
  };
  const size_t size = convert(nullptr, 0);
  if (size <= target.size()) convert(target.data(), size);
  return size;
}

// Whether every text of the list ends, and does so within kTextCapacity.
bool IsSoundList(std::wstring_view list) {
  while (!list.empty()) {
    const size_t length = list.find(L'\0');
    if (length >= kTextCapacity) return false;
    list.remove_prefix(length + 1);
  }
  return true;
}

}  // namespace

void MessageReader::StartReading(size_t length) {
  m_length = std::min(length, MaxSizeOf(m_format));
  m_position = 0;
}

LONG MessageReader::GetByte(BYTE& value) { return Extract(&value, sizeof value); }
LONG MessageReader::GetDword(DWORD& value) { return Extract(&value, sizeof value); }

LONG MessageReader::GetString(char (&text)[kTextCapacity]) {
  DWORD count = 0;
  if (const LONG error = GetDword(count)) return error;
  if (count > kMaxReplyTextBytes) return ERROR_BUFFER_OVERFLOW;
  if (count == 0 && m_format == MessageFormat::kAnsi) return ERROR_BUFFER_OVERFLOW;
  return GetCharacters(count, text);
}

LONG MessageReader::GetMultiString(char* list, DWORD capacity, DWORD* count) {
  DWORD bytes = 0;
  if (const LONG error = GetDword(bytes)) return error;
  wchar_t area[kMaxMessageSize / sizeof(wchar_t)];
  if (bytes == 0 || Extract(area, bytes)) return ERROR_BUFFER_OVERFLOW;

  const std::wstring_view units(area, bytes / sizeof(wchar_t));
  if (!IsSoundList(units)) return ERROR_BUFFER_OVERFLOW;

  const std::span<char> target(list, list ? capacity : 0);
  const size_t size = Narrow(units, target);
  if (count) *count = static_cast<DWORD>(size);
  return size <= target.size() ? ERROR_SUCCESS : WQSP_ERR_BUFFER_TOO_SHORT;
}

LONG MessageReader::ReadStringAndCopyToUserBuffer(char* buffer, DWORD* size) {
  char text[kTextCapacity];
  DWORD needed = 0;
  if (const LONG error = GetString(text)) return error;
  if (const LONG error = GetDword(needed)) return error;

  DWORD capacity = buffer ? Capacity(size) : 0;
  if (size) *size = needed;
  if (capacity > needed) return CopyToCaller(text, buffer, &capacity);
  return needed == 0 ? ERROR_SUCCESS : WQSP_ERR_BUFFER_TOO_SHORT;
}

LONG MessageReader::GetRequestString(std::optional<CString>& text) {
  DWORD count = 0;
  if (const LONG error = GetDword(count)) return error;
  if (count == kAbsentText && m_format == MessageFormat::kWide) {
    text.reset();
    return ERROR_SUCCESS;
  }
  char characters[kMaxAnsiMessageSize];
  if (const LONG error = GetCharacters(count, characters)) return error;
  text = characters;
  return ERROR_SUCCESS;
}

LONG MessageReader::GetRequestUnits(std::optional<std::wstring>& text) {
  DWORD count = 0;
  if (const LONG error = GetDword(count)) return error;
  if (count == kAbsentText) {
    text.reset();
    return ERROR_SUCCESS;
  }
  if (count > kMaxRequestTextBytes || count % sizeof(wchar_t) != 0) return ERROR_BUFFER_OVERFLOW;
  std::wstring units(count / sizeof(wchar_t), L'\0');
  if (const LONG error = Extract(units.data(), count)) return error;
  // A name that was cut at an early terminator would address another object.
  if (count > 0 && units.find(L'\0') != units.size() - 1) return ERROR_INVALID_DATA;
  text = units.c_str();
  return ERROR_SUCCESS;
}

// Takes the `count` bytes of a text, whose terminator may be missing or come early.
LONG MessageReader::GetCharacters(DWORD count, std::span<char> text) {
  if (m_format == MessageFormat::kAnsi) {
    if (count >= text.size() || Extract(text.data(), count)) return ERROR_BUFFER_OVERFLOW;
    text[count] = '\0';
    return ERROR_SUCCESS;
  }
  wchar_t area[kMaxRequestTextBytes / sizeof(wchar_t) + 1] = {};
  if (count > kMaxRequestTextBytes || Extract(area, count)) return ERROR_BUFFER_OVERFLOW;
  const size_t size = Narrow({area, std::wcslen(area) + 1}, text);
  return size > 0 && size <= text.size() ? ERROR_SUCCESS : ERROR_BUFFER_OVERFLOW;
}

LONG MessageReader::Extract(void* bytes, size_t count) {
  if (count > Remaining()) return ERROR_BUFFER_OVERFLOW;
  std::memcpy(bytes, m_bytes.data() + m_position, count);
  m_position += count;
  return ERROR_SUCCESS;
}
