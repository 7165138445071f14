// CString: an 8-bit text in the system's code page. All inline, since callers of the C++ exports
// use it too.
#pragma once

#include <algorithm>
#include <compare>
#include <cstring>
#include <string>
#include <utility>

// A null pointer counts as the empty text, and positions outside the text are brought inside it.
class CString {
 public:
  CString() = default;
  CString(const char* text) : m_text(text ? text : "") {}
  CString(std::string text) : m_text(std::move(text)) {}
  // At most `capacity` characters, up to a terminator: for data that may lack one.
  CString(const char* text, size_t capacity)
      : m_text(text, std::find(text, text + capacity, '\0')) {}

  const char* c_str() const { return m_text.c_str(); }
  operator const char*() const { return c_str(); }
  char operator[](int index) const { return m_text[Clamp(index)]; }

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }

  CString Left(int count) const { return m_text.substr(0, Clamp(count)); }
  CString Right(int count) const { return m_text.substr(m_text.size() - Clamp(count)); }
  CString Mid(int first) const { return m_text.substr(Clamp(first)); }
  CString Mid(int first, int count) const { return m_text.substr(Clamp(first), Clamp(count)); }

  // Each gives -1 when it finds nothing.
  int Find(char wanted, int from = 0) const { return Position(m_text.find(wanted, Clamp(from))); }
  int Find(const char* wanted, int from = 0) const {
    return Position(m_text.find(wanted, Clamp(from)));
  }
  int FindOneOf(const char* wanted) const { return Position(m_text.find_first_of(wanted)); }
  int ReverseFind(char wanted) const { return Position(m_text.rfind(wanted)); }

  // Each removes the white space at one end.
  void TrimLeft() { m_text.erase(0, m_text.find_first_not_of(kWhiteSpace)); }
  void TrimRight() { m_text.erase(m_text.find_last_not_of(kWhiteSpace) + 1); }

  // Lends the text as a buffer of at least `capacity` characters and a terminator. ReleaseBuffer
  // ends the loan; the text then ends at its first terminator.
  char* GetBuffer(size_t capacity) {
    m_text.resize(std::max(capacity, m_text.size()));
    return m_text.data();
  }
  void ReleaseBuffer() { m_text.resize(std::strlen(c_str())); }

  CString& operator+=(const CString& tail) {
    m_text += tail.m_text;
    return *this;
  }
  CString& operator+=(char tail) {
    m_text += tail;
    return *this;
  }
  friend CString operator+(CString head, const CString& tail) { return head += tail; }
  friend CString operator+(CString head, const char* tail) { return head += tail; }
  friend CString operator+(CString head, char tail) { return head += tail; }

  friend bool operator==(const CString& a, const CString& b) = default;
  friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) = default;
  friend std::strong_ordering operator<=>(const CString& a, const char* b) {
    return a.m_text <=> (b ? b : "");
  }
  // Without an operator of this very name, std::ranges::less would compare the texts' addresses.
  friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }

 private:
  static constexpr char kWhiteSpace[] = " \t\n\v\f\r";

  size_t Clamp(int position) const {
    return static_cast<size_t>(std::clamp(position, 0, GetLength()));
  }
  static int Position(size_t found) {
    return found == std::string::npos ? -1 : static_cast<int>(found);
  }

  std::string m_text;
};
