// MessageWriter: appends the fields of a message.
#include "framework/text.h"
#include "pipe/codec.h"

namespace {

// Converts `text` with its terminator to the start of `area`, and leaves `area` as what is left.
LONG Widen(const char* text, std::span<wchar_t>& area) {
  // With no room at all, Windows would measure the text and report success.
  if (area.empty()) return ERROR_BUFFER_OVERFLOW;
  const int units =
      MultiByteToWideChar(CP_ACP, 0, text, -1, area.data(), static_cast<int>(area.size()));
  if (units == 0) {
    const LONG error = GetLastError();
    return error == ERROR_INSUFFICIENT_BUFFER ? ERROR_BUFFER_OVERFLOW : error;
  }
  area = area.subspan(units);
  return ERROR_SUCCESS;
}

bool FitsReply(const char* text) { return std::strlen(text) < kTextCapacity; }

}  // namespace

LONG MessageWriter::PutByte(BYTE value) { return Append(&value, sizeof value); }
LONG MessageWriter::PutDword(DWORD value) { return Append(&value, sizeof value); }

LONG MessageWriter::PutString(const char* text) {
  const bool wide = m_format == MessageFormat::kWide;
  if (IsEmpty(text)) return PutDword(wide && !text ? kAbsentText : 0);
  return wide ? PutWideString(text) : PutCounted(text, std::strlen(text));
}

LONG MessageWriter::PutReplyString(const char* text) {
  if (IsEmpty(text)) return PutDword(0);
  return FitsReply(text) ? PutString(text) : ERROR_BUFFER_OVERFLOW;
}

LONG MessageWriter::PutMultiString(const CStringList& texts) {
  if (texts.empty()) return ERROR_BUFFER_OVERFLOW;
  wchar_t area[kMaxMessageSize / sizeof(wchar_t)];
  std::span<wchar_t> rest = area;
  for (const CString& text : texts) {
    if (!FitsReply(text)) return ERROR_BUFFER_OVERFLOW;
    if (const LONG error = Widen(text, rest)) return error;
  }
  return PutCounted(area, sizeof area - rest.size_bytes());
}

LONG MessageWriter::PutWideString(const char* text) {
  wchar_t area[kMaxRequestTextLength + 1];
  std::span<wchar_t> rest = area;
  if (const LONG error = Widen(text, rest)) return error;
  return PutCounted(area, sizeof area - rest.size_bytes());
}

LONG MessageWriter::PutCounted(const void* bytes, size_t count) {
  if (sizeof(DWORD) + count > Room()) return ERROR_BUFFER_OVERFLOW;
  PutDword(static_cast<DWORD>(count));
  return Append(bytes, count);
}

LONG MessageWriter::Append(const void* bytes, size_t count) {
  if (count > Room()) return ERROR_BUFFER_OVERFLOW;
  std::memcpy(m_bytes.data() + m_length, bytes, count);
  m_length += count;
  return ERROR_SUCCESS;
}
