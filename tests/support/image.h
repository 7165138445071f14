// The headers and tables of a loaded module.
#pragma once

#include <windows.h>

class Image {
 public:
  explicit Image(HMODULE module) : m_base(reinterpret_cast<BYTE*>(module)) {}

  template <class Record>
  Record* At(DWORD offset) const {
    return reinterpret_cast<Record*>(m_base + offset);
  }

  const IMAGE_NT_HEADERS& Headers() const {
    return *At<IMAGE_NT_HEADERS>(At<IMAGE_DOS_HEADER>(0)->e_lfanew);
  }

  template <class Record>
  Record* Directory(int entry) const {
    return At<Record>(Headers().OptionalHeader.DataDirectory[entry].VirtualAddress);
  }

 private:
  BYTE* m_base;
};
