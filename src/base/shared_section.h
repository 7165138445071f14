// SharedSection: named memory that several processes have mapped.
#pragma once

#include <span>

#include "framework/handle.h"

class SharedSection {
 public:
  // Opens the section, or creates it filled with zeros. False when neither works.
  bool Open(const char* name, DWORD size, SECURITY_ATTRIBUTES* security);
  void Close() { *this = {}; }

  bool IsOpen() const { return static_cast<bool>(m_view); }
  bool IsNew() const { return m_isNew; }

  // All that is mapped: an existing section has the size that its creator gave it, in whole pages.
  std::span<char> Bytes() const { return {static_cast<char*>(m_view.Get()), m_size}; }

 private:
  UniqueHandle m_section;
  UniqueView m_view;
  size_t m_size = 0;
  bool m_isNew = false;
};
