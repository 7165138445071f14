// How the fields of a pipe message are written and read, by clients and by servers.
//
// Fields lie back to back; numbers are 32 bits, little-endian. Each operation returns 0, or
// ERROR_BUFFER_OVERFLOW for a field that is too long for its place or that the message lacks.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <span>
#include <string>

#include "base/caller_buffer.h"
#include "framework/string_list.h"

enum class MessageFormat {
  // At most kMaxMessageSize bytes. A text is its length in bytes and its UTF-16 units, terminator
  // included. The empty text is the length 0 alone, and a null text in a request kAbsentText alone.
  kWide,
  // At most kMaxAnsiMessageSize bytes. A text is its length and its 8-bit characters, without
  // terminator. A null text is sent as the empty one.
  kAnsi,
};

inline constexpr size_t kMaxMessageSize = 8192;
inline constexpr size_t kMaxAnsiMessageSize = 1024;
inline constexpr DWORD kAbsentText = 0xFFFF;

// In characters, for the wide format. A text of a reply has to fit kTextCapacity.
inline constexpr size_t kMaxRequestTextLength = 263;

constexpr size_t MaxSizeOf(MessageFormat format) {
  return format == MessageFormat::kWide ? kMaxMessageSize : kMaxAnsiMessageSize;
}

// Builds one message. A field that fails appends nothing.
class MessageWriter {
 public:
  explicit MessageWriter(MessageFormat format = MessageFormat::kWide) : m_format(format) {}

  void Clear() { m_length = 0; }
  std::span<const BYTE> Written() const { return std::span(m_bytes).first(m_length); }

  LONG PutByte(BYTE value);
  LONG PutDword(DWORD value);
  LONG PutDwordPtr(const DWORD* value) { return PutDword(Capacity(value)); }
  // A text of a request; null is allowed.
  LONG PutString(const char* text);

  // For a server: a text or a list of a reply, without the length that follows it. A list is always
  // wide, and cannot be empty.
  LONG PutReplyString(const char* text);
  LONG PutMultiString(const CStringList& texts);
  // For a server that keeps UTF-16: a wide text or list, terminators included, just as it is.
  LONG PutUnits(std::wstring_view units) {
    return PutCounted(units.empty() ? L"" : units.data(), units.size() * sizeof(wchar_t));
  }

 private:
  LONG PutWideString(const char* text);
  LONG PutCounted(const void* bytes, size_t count);
  LONG Append(const void* bytes, size_t count);
  size_t Room() const { return MaxSizeOf(m_format) - m_length; }

  MessageFormat m_format;
  std::array<BYTE, kMaxMessageSize> m_bytes;
  size_t m_length = 0;
};

// Takes one message apart, trusting nothing in it. A field that fails leaves its outputs untouched.
// A character that the system's code page lacks arrives as a blank.
class MessageReader {
 public:
  explicit MessageReader(MessageFormat format = MessageFormat::kWide) : m_format(format) {}

  // Read a message into ReceiveBuffer, then give its length to StartReading.
  std::span<BYTE> ReceiveBuffer() { return std::span(m_bytes).first(MaxSizeOf(m_format)); }
  void StartReading(size_t length);

  // To try another reading of the same fields: note the position, and go back to it.
  size_t Position() const { return m_position; }
  void Seek(size_t position) { m_position = std::min(position, m_length); }
  size_t Remaining() const { return m_length - m_position; }

  LONG GetByte(BYTE& value);
  LONG GetDword(DWORD& value);
  // A text of a reply.
  LONG GetString(char (&text)[kTextCapacity]);

  // A list of a reply, as NUL-ended texts one after the other. `count` may be null; it receives
  // their bytes, also with WQSP_ERR_BUFFER_TOO_SHORT, when those exceed `capacity`.
  LONG GetMultiString(char* list, DWORD capacity, DWORD* count);

  // A text of a reply and the length that follows it, which goes to `*size`. The text is copied if
  // the size exceeded that length, or else the result is WQSP_ERR_BUFFER_TOO_SHORT. An empty text
  // needs no buffer.
  LONG ReadStringAndCopyToUserBuffer(char* buffer, DWORD* size);

  // For a server: a text of a request; nothing for a null text. Only these two operations allocate.
  LONG GetRequestString(std::optional<CString>& text);
  // The same for a wide text that is to stay UTF-16. Unless it is empty it must end with its only
  // terminator, or the result is ERROR_INVALID_DATA.
  LONG GetRequestUnits(std::optional<std::wstring>& text);

 private:
  LONG GetCharacters(DWORD count, std::span<char> text);
  LONG Extract(void* bytes, size_t count);

  MessageFormat m_format;
  std::array<BYTE, kMaxMessageSize> m_bytes;
  size_t m_length = 0;
  size_t m_position = 0;
};
