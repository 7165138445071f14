#include "framework/text.h"

#include <windows.h>

#include <climits>
#include <cstdarg>
#include <cstdio>

namespace {

const char* OrEmpty(const char* text) { return text ? text : ""; }
bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
int LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

CString ChangeCase(CString text, decltype(&CharLowerBuffA) change) {
  change(text.GetBuffer(0), text.GetLength());
  text.ReleaseBuffer();
  return text;
}

}  // namespace

int CompareNoCase(const char* a, const char* b) {
  // Nearly all names are ASCII, and those need neither a copy nor a call to Windows.
  for (a = OrEmpty(a), b = OrEmpty(b); IsAscii(*a) && IsAscii(*b); ++a, ++b) {
    const int difference = LowerAscii(*a) - LowerAscii(*b);
    if (difference != 0 || *a == '\0') return difference;
  }
  return std::strcmp(ToLower(a), ToLower(b));
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  return EqualsNoCase(CString(text).Left(CString(prefix).GetLength()), prefix);
}

bool ContainsNoCase(const char* text, const char* part) {
  return ToLower(text).Find(ToLower(part)) >= 0;
}

CString ToLower(CString text) { return ChangeCase(std::move(text), CharLowerBuffA); }
CString ToUpper(CString text) { return ChangeCase(std::move(text), CharUpperBuffA); }

CStringList Split(const char* text, const char* separators) {
  CStringList parts;
  if (IsEmpty(text)) return parts;
  while (const char* separator = std::strpbrk(text, separators)) {
    parts.emplace_back(text, separator - text);
    text = separator + 1;
  }
  parts.emplace_back(text);
  return parts;
}

CString LastPathPart(const CString& path) { return path.Mid(path.ReverseFind('\\') + 1); }

unsigned long LeadingNumber(const char* text) {
  constexpr unsigned long kLargest = ULONG_MAX;
  unsigned long number = 0;
  for (text = OrEmpty(text); *text >= '0' && *text <= '9'; ++text) {
    const unsigned long digit = *text - '0';
    if (number > (kLargest - digit) / 10) return kLargest;
    number = number * 10 + digit;
  }
  return number;
}

CString Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const size_t length = std::max(std::vsnprintf(nullptr, 0, OrEmpty(format), arguments), 0);
  va_end(arguments);

  std::string text(length, '\0');
  va_start(arguments, format);
  std::vsnprintf(text.data(), length + 1, OrEmpty(format), arguments);
  va_end(arguments);
  return text;
}

std::wstring ToWide(const char* text) {
  const int length = static_cast<int>(std::strlen(OrEmpty(text)));
  std::wstring wide(length, L'\0');
  wide.resize(MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), length));
  return wide;
}

CString ToAnsi(std::wstring_view text, unsigned long flags) {
  const auto convert = [text, flags](char* buffer, size_t capacity) {
    return WideCharToMultiByte(CP_ACP, flags, text.data(), static_cast<int>(text.size()), buffer,
                               static_cast<int>(capacity), nullptr, nullptr);
  };
  std::string ansi(convert(nullptr, 0), '\0');
  convert(ansi.data(), ansi.size());
  return ansi;
}
