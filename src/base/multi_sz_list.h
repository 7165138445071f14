// CMultiSzList: a run of NUL-ended texts, together with the same texts as a list.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/string_list.h"

class CMultiSzList {
 public:
  CMultiSzList() = default;
  // Only `length` ends the run: two NULs in a row inside it make an empty text.
  CMultiSzList(const char* buffer, DWORD length);

  // The run, followed by four NULs, and its length without those. Null for an empty object.
  char* GetBuffer();
  DWORD GetLength();

  // Past the end the result is FALSE and `text` is the last text, if there is one.
  BOOL GetAt(int index, CString& text) const;

  CStringList m_list;
  bool m_bModified = false;  // set it after changing m_list, so that the run is built anew

 private:
  void SetRun(const char* run, DWORD length);
  void RebuildIfModified();

  std::vector<char> m_buffer;
  DWORD m_dwLength = 0;
};
