#include "services/q9ixaSS_registry.h"

#include "base/caller_buffer.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "framework/text.h"
#include "q9ixatdx/strings.hpp"

namespace {

// Calls `read(key, data)` on the subkey, and ends a text that was stored without its terminator.
template <class Read>
LONG ReadBytes(const char* key, const char* subKey, char* buffer, DWORD* size, Read read) {
  const DWORD capacity = Capacity(size);
  const CSingleLock lock(g_pmtxRegistryMutex.get());
  UniqueKey opened;
  LONG result = WQSP_RegOpenSubKey(key, subKey, opened.Put(), KEY_READ);
  if (result == ERROR_SUCCESS) result = read(opened.Get(), reinterpret_cast<BYTE*>(buffer));
  if (result == ERROR_SUCCESS && buffer && Capacity(size) < capacity) buffer[*size] = '\0';
  return result;
}

}  // namespace

LONG WQSP_RegOpen(const char* lpszKey, HKEY* opened, REGSAM access) {
  TraceCall trace("lpszKey=%s access=0x%lx", lpszKey, access);
  if (!opened) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(Q9RegOpen(CString(lpszKey), *opened, access));
}

LONG WQSP_RegOpenSubKey(const char* lpszKey, const char* lpszSubKey, HKEY* opened, REGSAM access) {
  if (!lpszKey || !lpszSubKey) return ERROR_INVALID_PARAMETER;
  return WQSP_RegOpen(sKeyConcat(lpszKey, lpszSubKey), opened, access);
}

LONG WQSP_RegGetValue(const char* lpszKey, const char* lpszSubKey, const char* lpszParameter,
                      char* buffer, DWORD* size) {
  if (!lpszParameter || !buffer || !size) return ERROR_INVALID_PARAMETER;
  return ReadBytes(lpszKey, lpszSubKey, buffer, size, [&](HKEY key, BYTE* data) {
    return RegQueryValueExA(key, lpszParameter, nullptr, nullptr, data, size);
  });
}

LONG EnumValueOfRegistry(const char* lpszKey, const char* lpszSubKey, DWORD index, char* name,
                         DWORD* nameSize, char* value, DWORD* valueSize) {
  if (!name || !nameSize || (value && !valueSize)) return ERROR_INVALID_PARAMETER;
  return ReadBytes(lpszKey, lpszSubKey, value, valueSize, [&](HKEY key, BYTE* data) {
    return RegEnumValueA(key, index, name, nameSize, nullptr, nullptr, data, valueSize);
  });
}

LONG WQSP_RegGetValueTyped(const char* lpszKey, const char* lpszParameter, DWORD& type, BYTE* data,
                           DWORD& size) {
  if (IsEmpty(lpszParameter) || !data) return ERROR_INVALID_PARAMETER;
  return Q9RegGetValueTyped(lpszKey, lpszParameter, &type, data, &size);
}

LONG WQSP_RegSetValue(const char* lpszKey, const char* lpszSubKey, const char* lpszParameter,
                      const char* lpszValue) {
  if (!lpszKey || !lpszSubKey || IsEmpty(lpszParameter)) return ERROR_INVALID_PARAMETER;
  return Q9RegSetValue(sKeyConcat(lpszKey, lpszSubKey), lpszParameter, lpszValue);
}

LONG WQSP_RegSetValueTyped(const char* lpszKey, const char* lpszParameter, DWORD type, BYTE* data,
                           DWORD size) {
  return Q9RegSetValueTyped(lpszKey, lpszParameter, type, data, size);
}

LONG WQSP_RegGetEnumValue(const char* lpszKey, DWORD index, CString* name, CString* value) {
  if (!name || !value) return ERROR_INVALID_PARAMETER;
  return Q9RegEnumValue(lpszKey, index, *name, *value);
}

LONG WQSP_RegGetEnumValueTyped(const char* lpszKey, DWORD index, CString* name, BYTE* data,
                               DWORD* size, DWORD* type) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  CString unwantedName;
  DWORD unwantedType = REG_NONE;
  DWORD unwantedSize = 0;
  return Q9RegEnumValueTyped(lpszKey, index, name ? *name : unwantedName,
                             type ? *type : unwantedType, data, size ? *size : unwantedSize);
}

LONG WQSP_RegCreateKey(const char* lpszKey) { return Q9RegCreateKey(lpszKey); }

LONG WQSP_RegDelKey(const char* lpszKey) { return Q9RegDelKey(lpszKey); }

LONG WQSP_RegDelValue(const char* lpszKey, const char* lpszValueName) {
  return Q9RegDelValue(lpszKey, lpszValueName);
}

LONG WQSP_RegCopyKey(const char* lpszFrom, const char* lpszTo) {
  return Q9RegCopyKey(lpszFrom, lpszTo);
}

LONG WQSP_RegCopyKeyEx(const char* lpszFrom, const char* lpszTo) {
  return WQSP_RegCopyKey(lpszFrom, lpszTo);
}

LONG WQSP_RegCopyKeyTyped(const char* lpszFrom, const char* lpszTo, int bOverwrite) {
  return Q9RegCopyKeyTyped(lpszFrom, lpszTo, bOverwrite);
}
