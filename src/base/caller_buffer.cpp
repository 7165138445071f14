#include "base/caller_buffer.h"

LONG CopyToCaller(const char* text, char* buffer, DWORD* size) {
  if (!buffer || !size) return ERROR_INVALID_PARAMETER;
  const DWORD length = static_cast<DWORD>(std::strlen(text));
  if (std::exchange(*size, length) <= length) return WQSP_ERR_BUFFER_TOO_SHORT;
  std::copy_n(text, length + 1, buffer);
  return ERROR_SUCCESS;
}
