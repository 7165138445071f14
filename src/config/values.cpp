#include "config/values.h"

#include <functional>

#include "base/trace.h"
#include "pipe/connection.h"

LONG WQSP_LogDeviceGetValue(const char* logDevice, const char* subPath, const char* parameter,
                            char* buffer, DWORD* size) {
  TraceCall trace("logDevice=%s subPath=%s parameter=%s", logDevice, subPath, parameter);
  if (!logDevice || !parameter || !buffer) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendWQSPLogDeviceGetValue(logDevice, subPath, parameter, buffer, size);
  }));
}

LONG WQSP_LogDeviceGetValue(const char* logDevice, const char* parameter, CString* value) {
  if (!value) return ERROR_INVALID_PARAMETER;
  return ReadText(*value, [&](char* buffer, DWORD* size) {
    return WQSP_LogDeviceGetValue(logDevice, nullptr, parameter, buffer, size);
  });
}

LONG LogDeviceGetValue(const char* logDevice, const char* parameter, CString* value) {
  if (!logDevice || !parameter || !value) return ERROR_INVALID_PARAMETER;
  return ReadText(*value, [&](char* buffer, DWORD* size) {
    return LogDeviceGetValue(logDevice, parameter, buffer, size);
  });
}

LONG WQSP_LogDeviceSetValue(const char* logDevice, const char* parameter, const char* value) {
  if (!logDevice || !parameter || !value) return ERROR_INVALID_PARAMETER;
  return LogDeviceSetValue(logDevice, parameter, value);
}

LONG WQSP_LogDeviceGetNdiRaw(const char* logDevice, const char* parameter, char* buffer,
                             DWORD* size) {
  if (!logDevice || !parameter || !buffer || !size) return ERROR_INVALID_PARAMETER;
  return LogDeviceGetNdiValue(logDevice, parameter, buffer, size);
}

LONG WQSP_LogDeviceGetNdi(const char* logDevice, const char* parameter, CString* value) {
  if (!value) return ERROR_INVALID_PARAMETER;
  return ReadText(*value, std::bind_front(WQSP_LogDeviceGetNdiRaw, logDevice, parameter));
}

LONG WQSP_LogDeviceSetNdi(const char* logDevice, const char* parameter, const char* value) {
  if (!logDevice || !parameter || !value) return ERROR_INVALID_PARAMETER;
  return LogDeviceSetNdiValue(logDevice, parameter, value);
}

LONG WQSP_LogDeviceSetNdiEx(const char* logDevice, const char* parameter, const char* value) {
  return WQSP_LogDeviceSetNdi(logDevice, parameter, value);
}

LONG WQSP_LogDeviceDelNdi(const char* logDevice, const char* parameter) {
  if (!logDevice || !parameter) return ERROR_INVALID_PARAMETER;
  return LogDeviceDelNdiValue(logDevice, parameter);
}

LONG WQSP_LogDeviceDelNdiEx(const char* logDevice, const char* parameter) {
  return WQSP_LogDeviceDelNdi(logDevice, parameter);
}

LONG WQSP_LogNameGetValue(const char* logName, const char* parameter, CString& value) {
  if (!logName) return ERROR_INVALID_PARAMETER;
  return ReadText(value, std::bind_front(LogNameGetValue, logName, parameter));
}

LONG WQSP_LogNameSetValue(const char* logName, const char* parameter, const char* value) {
  if (!logName) return ERROR_INVALID_PARAMETER;
  return LogNameSetValue(logName, parameter, value);
}
