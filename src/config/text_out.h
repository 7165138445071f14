// How the configuration API treats a caller's buffer and size. A null buffer with the size 0 asks
// for a text's length; with any other size it is a mistake.
#pragma once

#include "base/caller_buffer.h"

inline bool LacksBuffer(const char* buffer, const DWORD* size) {
  return !buffer && Capacity(size) > 0;
}

// For the functions that insist on a size.
inline bool IsUsable(const char* buffer, const DWORD* size) {
  return size && !LacksBuffer(buffer, size);
}

// CopyToCaller that also serves a caller who only asks for the length.
inline LONG CopyOrMeasure(const char* text, char* buffer, DWORD* size) {
  if (Capacity(size) > 0) return CopyToCaller(text, buffer, size);
  if (size) *size = static_cast<DWORD>(std::strlen(text));
  return WQSP_ERR_BUFFER_TOO_SHORT;
}

// CopyToCaller for callers that set their size once before a loop: a success leaves it as it was.
inline LONG CopyKeepingSize(const char* text, char* buffer, DWORD* size) {
  const DWORD capacity = Capacity(size);
  const LONG result = CopyToCaller(text, buffer, size);
  if (result == ERROR_SUCCESS) *size = capacity;
  return result;
}
