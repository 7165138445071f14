#include "services/q9ixaSS_definitions.h"

#include "base/names.h"
#include "base/trace.h"
#include "config/text_out.h"
#include "config/values.h"
#include "pipe/connection.h"
#include "services/Compatib_boards.h"

namespace {

// The ASIC of the PC adapter depends on how it is addressed.
constexpr char kSecondAsicDevice[] = "255";
constexpr char kSecondAsicType[] = "RLX_16_B";

LONG GetValueRaw(Request code, const char* definition, const char* path, const char* parameter,
                 char* buffer, DWORD* size) {
  TraceCall trace("code=0x%x definition=%s path=%s parameter=%s", code, definition, path,
                  parameter);
  if (LacksBuffer(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(ServerExchange(code)
                          .Put(definition, path, parameter, Capacity(size))
                          .Take(TextOut{buffer, size}));
}

}  // namespace

LONG WQSP_GetBoardAttribute(const char* lpszDeviceId, const char* lpszParameter, char* buffer,
                            DWORD* size) {
  TraceCall trace("lpszDeviceId=%s lpszParameter=%s", lpszDeviceId, lpszParameter);
  if (!lpszDeviceId || !lpszParameter || !buffer) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendTemplateDeviceIdGetValue(lpszDeviceId, lpszParameter, buffer, size);
  }));
}

LONG WQSP_GetBoardAttribute(const char* lpszDeviceId, const char* lpszParameter, CString* value) {
  if (!value) return ERROR_INVALID_PARAMETER;
  return ReadText(*value, [&](char* buffer, DWORD* size) {
    return WQSP_GetBoardAttribute(lpszDeviceId, lpszParameter, buffer, size);
  });
}

LONG WQSP_GetBoardAttributeLang(const char* lpszDeviceId, const char* lpszParameter,
                                const char* lpszLanguage, char* buffer, DWORD* size) {
  TraceCall trace("lpszDeviceId=%s lpszParameter=%s lpszLanguage=%s", lpszDeviceId, lpszParameter,
                  lpszLanguage);
  if (!lpszDeviceId || !lpszParameter || !buffer) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendTemplateDeviceIdGetValue(lpszDeviceId, lpszParameter, lpszLanguage, buffer,
                                             size);
  }));
}

LONG WQSP_GetProtocolAttribute(const char* lpszNetType, const char* subKey1, const char* subKey2,
                               const char* subKey3, const char* subKey4, const char* lpszParameter,
                               char* buffer, DWORD* size) {
  TraceCall trace("lpszNetType=%s subKey1=%s lpszParameter=%s", lpszNetType, subKey1,
                  lpszParameter);
  if (!lpszNetType || !lpszParameter || !buffer) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendTemplateProtocolGetValue(lpszNetType, subKey1, subKey2, subKey3, subKey4,
                                             lpszParameter, buffer, size);
  }));
}

LONG WQSP_GetDefaultLogDeviceValue(const char* lpszDefinition, const char* lpszParameter,
                                   char* buffer, DWORD* size) {
  TraceCall trace("lpszDefinition=%s lpszParameter=%s", lpszDefinition, lpszParameter);
  if (!lpszDefinition || !lpszParameter || !buffer) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendTemplateDefaultLogDeviceGetValue(lpszDefinition, lpszParameter, buffer, size);
  }));
}

LONG WQSP_BoardGetValueRaw(const char* lpszDeviceId, const char* lpszPath,
                           const char* lpszParameter, char* buffer, DWORD* size) {
  return GetValueRaw(ReqBoardGetValueRaw, lpszDeviceId, lpszPath, lpszParameter, buffer, size);
}

LONG WQSP_ProtocolGetValueRaw(const char* lpszNetType, const char* lpszPath,
                              const char* lpszParameter, char* buffer, DWORD* size) {
  return GetValueRaw(ReqProtocolGetValueRaw, lpszNetType, lpszPath, lpszParameter, buffer, size);
}

LONG WQSP_DefDeviceGetValueRaw(const char* lpszDefinition, const char* lpszPath,
                               const char* lpszParameter, char* buffer, DWORD* size) {
  return GetValueRaw(ReqDefDeviceGetValueRaw, lpszDefinition, lpszPath, lpszParameter, buffer,
                     size);
}

LONG WQSP_BoardGetResourceString(const char* lpszFolder, const char* lpszDefinition,
                                 const char* lpszStringId, const char* lpszLanguage, char* buffer,
                                 DWORD* size) {
  TraceCall trace("lpszFolder=%s lpszDefinition=%s lpszStringId=%s lpszLanguage=%s", lpszFolder,
                  lpszDefinition, lpszStringId, lpszLanguage);
  if (!IsUsable(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(ServerExchange(ReqBoardGetResourceString, kMetaDataReply)
                          .Put(lpszFolder, lpszDefinition, lpszStringId, lpszLanguage, *size, 1ul)
                          .Take(TextOut{buffer, size}));
}

LONG WQSP_BoardGetEnumValue(const char* lpszDeviceId, DWORD index, char* name, DWORD* nameSize,
                            char* value, DWORD* valueSize) {
  TraceCall trace("lpszDeviceId=%s index=%lu", lpszDeviceId, index);
  if (!lpszDeviceId) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendBoardGetEnumValue(lpszDeviceId, index, name, nameSize, value, valueSize);
  }));
}

LONG WQSP_ProtocolGetEnumValue(const char* lpszNetType, const char* subKey1, const char* subKey2,
                               const char* subKey3, const char* subKey4, DWORD index, char* name,
                               DWORD* nameSize, char* value, DWORD* valueSize) {
  TraceCall trace("lpszNetType=%s subKey1=%s index=%lu", lpszNetType, subKey1, index);
  if (!lpszNetType) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendProtocolGetEnumValue(lpszNetType, subKey1, subKey2, subKey3, subKey4, index,
                                         name, nameSize, value, valueSize);
  }));
}

LONG WQSP_DefaultLogDeviceGetEnumValue(const char* lpszDefinition, DWORD index, char* name,
                                       DWORD* nameSize, char* value, DWORD* valueSize) {
  TraceCall trace("lpszDefinition=%s index=%lu", lpszDefinition, index);
  if (!lpszDefinition) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendDefLogDeviceGetEnumValue(lpszDefinition, index, name, nameSize, value,
                                             valueSize);
  }));
}

LONG WQSP_TemplateGetEnumValueRaw(const char* lpszFolder, const char* lpszTemplate,
                                  const char* lpszParameter, DWORD index, char* buffer,
                                  DWORD* size) {
  TraceCall trace("lpszFolder=%s lpszTemplate=%s lpszParameter=%s index=%lu", lpszFolder,
                  lpszTemplate, lpszParameter, index);
  if (LacksBuffer(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(ServerExchange(ReqTemplateGetEnumValueRaw)
                          .Put(lpszFolder, lpszTemplate, lpszParameter, index, Capacity(size))
                          .Take(TextOut{buffer, size}));
}

LONG WQSP_TemplateGetEnumNoPrefix(const char* lpszFolder, DWORD index, char* buffer, DWORD* size) {
  TraceCall trace("lpszFolder=%s index=%lu", lpszFolder, index);
  if (!lpszFolder || !buffer) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendTemplateGetEnumNoPrefix(lpszFolder, index, buffer, size);
  }));
}

LONG WQSP_TemplateExists(const char* lpszFolder, const char* lpszTemplate, DWORD flag) {
  TraceCall trace("lpszFolder=%s lpszTemplate=%s", lpszFolder, lpszTemplate);
  if (!lpszFolder || !lpszTemplate) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot(
      [&](auto& slot) { return slot.SendTemplateExits(lpszFolder, lpszTemplate, flag); }));
}

LONG WQSP_TemplateKeyExists(const char* lpszFolder, const char* lpszTemplate, const char* lpszPath,
                            const char* lpszParameter) {
  TraceCall trace("lpszFolder=%s lpszTemplate=%s lpszPath=%s lpszParameter=%s", lpszFolder,
                  lpszTemplate, lpszPath, lpszParameter);
  return trace.Result(ServerExchange(ReqTemplateKeyExists)
                          .Put(lpszFolder, lpszTemplate, lpszPath, lpszParameter)
                          .Take());
}

LONG WQSP_TemplateExistsEx(const char* lpszFolder, const char* lpszTemplate,
                           const char* lpszParameterPath, const char* lpszValue) {
  TraceCall trace("lpszFolder=%s lpszTemplate=%s lpszParameterPath=%s lpszValue=%s", lpszFolder,
                  lpszTemplate, lpszParameterPath, lpszValue);
  if (!lpszFolder || !lpszTemplate || !lpszParameterPath) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  // The server tells this request from the other one with the same code by its fields.
  return trace.Result(ServerExchange(ReqLogDeviceGetEnumValue)
                          .Put(lpszFolder, lpszTemplate, lpszParameterPath, lpszValue)
                          .Take());
}

LONG LogDeviceGetAsicType(const char* lpszLogDevice, char* buffer, DWORD* size) {
  TraceCall trace("lpszLogDevice=%s", lpszLogDevice);
  if (!size) return trace.Result(ERROR_INVALID_PARAMETER);
  DWORD capacity = *size;
  CString deviceId, device;
  LONG result = WQSP_LogDeviceGetValue(lpszLogDevice, kValueDeviceId, &deviceId);
  if (result == ERROR_SUCCESS) result = WQSP_GetBoardAttribute(deviceId, "Asic_Type", buffer, size);
  if (result != ERROR_SUCCESS || !EqualsNoCase(deviceId, kDevicePcAdapter)) {
    return trace.Result(result);
  }

  WQSP_LogDeviceGetValue(lpszLogDevice, "Device", &device);
  if (device == kSecondAsicDevice &&
      CopyToCaller(kSecondAsicType, buffer, &capacity) == ERROR_SUCCESS) {
    *size = capacity;
  }
  return trace.Result(ERROR_SUCCESS);
}
