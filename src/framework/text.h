// Comparing, splitting, formatting and converting texts. A null pointer counts as the empty text.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/string_list.h"

inline bool IsEmpty(const char* text) { return !text || !*text; }

// Case is that of the system's code page and does not depend on the C locale: names compare as the
// registry compares them.
int CompareNoCase(const char* a, const char* b);
inline bool EqualsNoCase(const char* a, const char* b) { return CompareNoCase(a, b) == 0; }
inline bool IsOneOf(const char* text, std::initializer_list<const char*> choices) {
  return std::ranges::any_of(choices, [&](const char* one) { return EqualsNoCase(text, one); });
}
bool StartsWithNoCase(const char* text, const char* prefix);
bool ContainsNoCase(const char* text, const char* part);
CString ToLower(CString text);
CString ToUpper(CString text);

// Orders the keys of a map or set without case.
struct LessNoCase {
  using is_transparent = void;
  bool operator()(const char* a, const char* b) const { return CompareNoCase(a, b) < 0; }
};

// The parts between any of `separators`, empty parts included. The empty text has no parts.
CStringList Split(const char* text, const char* separators);

// The text after the last backslash, or all of it.
CString LastPathPart(const CString& path);

// The number of the decimal digits that the text begins with: 0 when it begins with no digit (a
// blank or a sign is none), and ULONG_MAX when the number is larger.
unsigned long LeadingNumber(const char* text);

// The text of a function `get(buffer, size)` that returns the length of what it wrote, or else the
// size that it needs, as Windows' functions of paths and folders do. Empty when it fails. A size
// that turns out too small once more is grown again: Wine's GetFinalPathNameByHandleA asks one
// character too few.
template <class Char, class Get>
std::basic_string<Char> AskChars(Get get) {
  constexpr unsigned long kMostCharacters = 32'768;
  for (unsigned long size = 260; size <= kMostCharacters;) {
    std::basic_string<Char> text(size, Char());
    const unsigned long length = get(text.data(), size);
    if (length == 0) return {};
    if (length < size) {
      text.resize(std::char_traits<Char>::length(text.c_str()));
      return text;
    }
    size = std::max(length, size) + 1;
  }
  return {};
}
template <class Get>
CString AskText(Get get) {
  return AskChars<char>(get);
}
template <class Get>
std::wstring AskWideText(Get get) {
  return AskChars<wchar_t>(get);
}

[[gnu::format(gnu_printf, 1, 2)]] CString Format(const char* format, ...);

// Copies as much of `text` as fits, for a fixed field of a record whose texts are meant to be cut.
template <size_t Capacity>
void CopyCut(char (&field)[Capacity], const CString& text) {
  field[std::string_view(text.c_str()).copy(field, Capacity - 1)] = '\0';
}

std::wstring ToWide(const char* text);
// `flags` go to WideCharToMultiByte: WC_NO_BEST_FIT_CHARS shows a character that the code page
// lacks as a question mark, not as a look-alike.
CString ToAnsi(std::wstring_view text, unsigned long flags = 0);
