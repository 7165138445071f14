#include "server/path.h"

#include <algorithm>
#include <ranges>

namespace {

constexpr size_t kLongestKeyName = 255;

}  // namespace

bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  const int length = static_cast<int>(a.size());
  return a == b || CompareStringOrdinal(a.data(), length, b.data(), length, TRUE) == CSTR_EQUAL;
}

bool NameStartsWith(std::wstring_view name, std::wstring_view prefix) {
  return SameName(name.substr(0, prefix.size()), prefix);
}

bool HasName(const TextList& names, std::wstring_view name) {
  return std::ranges::any_of(names, [name](const Text& other) { return SameName(other, name); });
}

TextList Words(std::wstring_view text, const wchar_t* separators) {
  TextList words;
  for (size_t start = 0; (start = text.find_first_not_of(separators, start)) != text.npos;) {
    words.emplace_back(text.substr(start, text.find_first_of(separators, start) - start));
    start += words.back().size();
  }
  return words;
}

bool IsKeyName(std::wstring_view name) {
  return !name.empty() && name.size() <= kLongestKeyName && name.find(L'\\') == name.npos;
}

bool IsKeyPath(std::wstring_view path) {
  return !path.empty() && std::ranges::all_of(std::views::split(path, L'\\'), [](auto part) {
    return IsKeyName({part.begin(), part.end()});
  });
}

bool Path::Contains(const Path& other) const {
  return other == *this || NameStartsWith(other.m_text, m_text + L'\\');
}

Path Path::operator/(std::wstring_view subPath) const {
  Text joined = m_text;
  for (const Text& name : Words(subPath, L"\\")) joined += L'\\' + name;
  return Path(std::move(joined));
}
