// The WQSP_Reg functions that hand a path of the configuration to the server.
#include <array>
#include <optional>

#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "config/values.h"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_definitions.h"
#include "services/q9ixaSS_language.h"
#include "services/q9ixaSS_registry.h"
#include "services/q9ixaSS_route.h"

namespace {

using NetTypeSubKeys = std::array<CString, 4>;

// The server finds a parameter's description without the leading "Params". Nothing when the path
// is too deep for a request.
std::optional<NetTypeSubKeys> SubKeysOfNetType(const Route& route) {
  CStringList path = route.subKeys;
  if (path.size() > 1 && EqualsNoCase(path.front(), kSubKeyParams)) path.erase(path.begin());
  NetTypeSubKeys subKeys;
  if (path.size() > subKeys.size()) return {};
  std::ranges::copy(path, subKeys.begin());
  return subKeys;
}

LONG ObjectExists(const Route& route) {
  const bool isDeep = !route.subKeys.empty();
  if (route.family == Family::kLogDevices) return LogDeviceExists(route.ObjectPath(), 0);
  if (route.family == Family::kLogNames) {
    return isDeep ? WQSP_ERR_KEY_NOT_FOUND : LogNameExists(route.object);
  }
  return isDeep ? WQSP_TemplateKeyExists(route.folder, route.object, route.SubPath(), nullptr)
                : WQSP_TemplateExists(route.folder, route.object, 0);
}

LONG ReadFromServer(const Route& route, const char* parameter, char* buffer, DWORD* size) {
  const CString& object = route.object;
  const CString subPath = route.SubPath();
  const bool isDeep = !subPath.IsEmpty();
  switch (route.family) {
    case Family::kLogDevices:
      return WQSP_LogDeviceGetValue(object, subPath, parameter, buffer, size);
    case Family::kLogNames:
      return isDeep ? WQSP_ERR_KEY_NOT_FOUND : LogNameGetValue(object, parameter, buffer, size);
    case Family::kBoards:
      return isDeep ? WQSP_BoardGetValueRaw(object, subPath, parameter, buffer, size)
                    : WQSP_GetBoardAttribute(object, parameter, buffer, size);
    case Family::kDefaultLogDevices:
      return isDeep ? WQSP_DefDeviceGetValueRaw(object, subPath, parameter, buffer, size)
                    : WQSP_GetDefaultLogDeviceValue(object, parameter, buffer, size);
    default:
      const auto keys = SubKeysOfNetType(route);
      if (!keys) return WQSP_ERR_KEY_NOT_FOUND;
      const auto& [key1, key2, key3, key4] = *keys;
      return WQSP_GetProtocolAttribute(object, key1, key2, key3, key4, parameter, buffer, size);
  }
}

LONG ReadFromRegistry(const char* key, const char* parameter, CString& value) {
  const CSingleLock lock(g_pmtxRegistryMutex.get());
  CString text;
  LONG result =
      Q9BRegGetValue(HKEY_LOCAL_MACHINE, key, CString(parameter) + g_sLangExt.Text(), text);
  if (result != ERROR_SUCCESS) result = Q9BRegGetValue(HKEY_LOCAL_MACHINE, key, parameter, text);
  if (result == ERROR_SUCCESS) value = text;
  return result;
}

LONG WriteToServer(const Route& route, const char* parameter, const char* value) {
  if (route.object.IsEmpty()) return WQSP_ERR_KEY_NOT_FOUND;
  if (route.family == Family::kLogNames) {
    return route.subKeys.empty() ? LogNameSetValue(route.object, parameter, value)
                                 : WQSP_ERR_KEY_NOT_FOUND;
  }
  return EqualsNoCase(route.SubPath(), kSubKeyNdi)
             ? LogDeviceSetNdiValue(route.object, parameter, value)
             : LogDeviceSetValue(route.ObjectPath(), parameter, value);
}

// The subkey continues the path, unless it only names the path's object once more.
CString ObjectPathWith(const Route& route, const char* subKey) {
  return sKeyConcat(route.ObjectPath(), EqualsNoCase(subKey, route.object) ? "" : subKey);
}

LONG EnumValueOfRoute(const char* key, const char* subKey, DWORD index, char* name, DWORD* nameSize,
                      char* value, DWORD* valueSize) {
  const Route route(key);
  const CString object = ObjectPathWith(route, subKey);
  switch (route.family) {
    case Family::kLogDevices:
      return LogDeviceGetEnumValue(object, index, name, nameSize, value, valueSize);
    case Family::kLogNames:
      return LogNameGetEnumValue(object, index, name, nameSize, value, valueSize);
    case Family::kBoards:
      return WQSP_BoardGetEnumValue(object, index, name, nameSize, value, valueSize);
    case Family::kDefaultLogDevices:
      return WQSP_DefaultLogDeviceGetEnumValue(object, index, name, nameSize, value, valueSize);
    case Family::kNetTypes: {
      const auto keys = SubKeysOfNetType(route);
      if (!keys) return WQSP_ERR_KEY_NOT_FOUND;
      const auto& [key1, key2, key3, key4] = *keys;
      return WQSP_ProtocolGetEnumValue(subKey, key1, key2, key3, key4, index, name, nameSize, value,
                                       valueSize);
    }
    default:
      return EnumValueOfRegistry(key, subKey, index, name, nameSize, value, valueSize);
  }
}

}  // namespace

LONG WQSP_RegKeyExists(const char* lpszKey, REGSAM access) {
  TraceCall trace("lpszKey=%s", lpszKey);
  if (!lpszKey) return trace.Result(ERROR_INVALID_PARAMETER);
  const Route route(lpszKey);
  if (route.family == Family::kOtherDefinitions) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(route.object.IsEmpty() ? Q9RegKeyExists(lpszKey, access)
                                             : ObjectExists(route));
}

LONG WQSP_RegGetValue(const char* lpszKey, const char* lpszParameter, char* buffer, DWORD* size) {
  TraceCall trace("lpszKey=%s lpszParameter=%s", lpszKey, lpszParameter);
  if (!lpszKey || IsEmpty(lpszParameter) || !buffer) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const Route route(lpszKey); !route.object.IsEmpty()) {
    return trace.Result(ReadFromServer(route, lpszParameter, buffer, size));
  }
  CString value;
  const LONG result = ReadFromRegistry(lpszKey, lpszParameter, value);
  return trace.Result(result == ERROR_SUCCESS ? CopyToCaller(value, buffer, size) : result);
}

LONG WQSP_RegGetValue(const char* lpszKey, const char* lpszParameter, CString* value) {
  TraceCall trace("lpszKey=%s lpszParameter=%s", lpszKey, lpszParameter);
  if (!lpszKey || IsEmpty(lpszParameter) || !value) return trace.Result(ERROR_INVALID_PARAMETER);
  const Route route(lpszKey);
  if (route.object.IsEmpty()) return trace.Result(ReadFromRegistry(lpszKey, lpszParameter, *value));
  return trace.Result(ReadText(*value, [&](char* buffer, DWORD* size) {
    return ReadFromServer(route, lpszParameter, buffer, size);
  }));
}

LONG WQSP_RegGetValueLang(const char* lpszKey, const char* lpszParameter, CString& value) {
  return WQSP_RegGetValue(lpszKey, lpszParameter, &value);
}

LONG WQSP_RegSetValue(const char* lpszKey, const char* lpszParameter, const char* lpszValue) {
  TraceCall trace("lpszKey=%s lpszParameter=%s lpszValue=%s", lpszKey, lpszParameter, lpszValue);
  if (!lpszKey || IsEmpty(lpszParameter) || !lpszValue) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  const Route route(lpszKey);
  if (route.IsBelowDefDevices()) return trace.Result(ERROR_SUCCESS);
  return trace.Result(route.family == Family::kNone
                          ? Q9RegSetValue(lpszKey, lpszParameter, lpszValue)
                          : WriteToServer(route, lpszParameter, lpszValue));
}

LONG WQSP_RegGetEnumKey(const char* lpszKey, DWORD index, char* buffer, DWORD* size) {
  TraceCall trace("lpszKey=%s index=%lu", lpszKey, index);
  if (!lpszKey) return trace.Result(ERROR_INVALID_PARAMETER);
  switch (const Route route(lpszKey); route.family) {
    case Family::kNone:
      return trace.Result(Q9RegEnumKey(lpszKey, index, buffer, size));
    case Family::kLogDevices:
      return trace.Result(LogDeviceGetEnum(nullptr, index, buffer, size));
    case Family::kLogNames:
      return trace.Result(LogNameGetEnum(index, buffer, size));
    default:
      return trace.Result(WQSP_TemplateGetEnumNoPrefix(route.folder, index, buffer, size));
  }
}

LONG WQSP_RegGetEnumKey(const char* lpszKey, DWORD index, CString* name) {
  if (!name) return ERROR_INVALID_PARAMETER;
  return ReadText(*name, [&](char* buffer, DWORD* size) {
    return WQSP_RegGetEnumKey(lpszKey, index, buffer, size);
  });
}

LONG WQSP_RegGetEnumValue(const char* lpszKey, const char* lpszSubKey, DWORD index, char* name,
                          DWORD* nameSize, char* value, DWORD* valueSize) {
  TraceCall trace("lpszKey=%s lpszSubKey=%s index=%lu", lpszKey, lpszSubKey, index);
  if (!lpszKey || !lpszSubKey) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(
      EnumValueOfRoute(lpszKey, lpszSubKey, index, name, nameSize, value, valueSize));
}
