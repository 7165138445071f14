// Texts that cross the interface in a character buffer with a size, in both directions.
#pragma once

#include <windows.h>

#include "framework/cstring.h"
#include "q9ixatdx/results.h"

// The longest name or value, with its terminator.
inline constexpr DWORD kTextCapacity = MAX_PATH;

// The size that a caller offers; a null pointer offers nothing.
inline DWORD Capacity(const DWORD* size) { return size ? *size : 0; }

// Copies `text` to a caller and sets `*size` to its length. A buffer that is not longer than the
// text stays untouched and gives WQSP_ERR_BUFFER_TOO_SHORT; a null buffer or size gives
// ERROR_INVALID_PARAMETER.
LONG CopyToCaller(const char* text, char* buffer, DWORD* size);

// Calls `read(buffer, &size)` with a buffer of kTextCapacity and returns its result. Only a success
// changes `text`.
template <class Read>
LONG ReadText(CString& text, Read read) {
  char buffer[kTextCapacity] = {};
  DWORD size = sizeof buffer;
  const LONG result = read(buffer, &size);
  if (result == ERROR_SUCCESS) text = CString(buffer, sizeof buffer);
  return result;
}
