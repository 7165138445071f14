// Texts and key paths. They stay UTF-16 from the pipe to the registry, so nothing is lost on the
// way.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

using Text = std::wstring;
using TextList = std::vector<Text>;

// Names compare as the registry compares them: without case.
bool SameName(std::wstring_view a, std::wstring_view b);
bool NameStartsWith(std::wstring_view name, std::wstring_view prefix);
bool HasName(const TextList& names, std::wstring_view name);

// The parts between any of `separators`, without the empty ones.
TextList Words(std::wstring_view text, const wchar_t* separators);

// The name of one key: not empty, not too long, and without a backslash.
bool IsKeyName(std::wstring_view name);
// One or more key names with single backslashes between them.
bool IsKeyPath(std::wstring_view path);

// A key below HKEY_LOCAL_MACHINE.
class Path {
 public:
  Path() = default;
  explicit Path(Text text) : m_text(std::move(text)) {}

  const Text& Whole() const { return m_text; }
  Text Name() const { return m_text.substr(m_text.rfind(L'\\') + 1); }
  Path Parent() const { return Path(m_text.substr(0, m_text.rfind(L'\\'))); }

  // True for this key itself and for every key below it.
  bool Contains(const Path& other) const;

  // Appends a name or a sub-path. Stray backslashes are dropped, and an empty text adds nothing.
  Path operator/(std::wstring_view subPath) const;
  bool operator==(const Path& other) const { return SameName(m_text, other.m_text); }

 private:
  Text m_text;
};
