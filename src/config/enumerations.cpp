// The enumerations that ask the server for each index.
#include "base/names.h"
#include "base/trace.h"
#include "config/queries.h"
#include "config/text_out.h"
#include "config/values.h"
#include "pipe/connection.h"

namespace {

LONG GetValueAt(Request request, const char* object, DWORD index, const TextOut& name,
                const TextOut& value) {
  if (LacksBuffer(name.buffer, name.size) || LacksBuffer(value.buffer, value.size)) {
    return ERROR_INVALID_PARAMETER;
  }
  return AskValueAt(request, object, index, name, value).result;
}

LONG LogDeviceGetEnumNdiValue64x(const char* logDevice, DWORD index, const TextOut& name,
                                 const TextOut& value) {
  TraceCall trace("logDevice=%s index=%lu", logDevice, index);
  if (!logDevice || !name.buffer || !value.buffer || !value.size) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  return trace.Result(ServerExchange(ReqLogDeviceGetEnumNdiValue, kExportReply)
                          .Put(logDevice, index, name.capacity, value.capacity, 1UL)
                          .Take(name, value));
}

bool BelongsTo(const char* logDevice, const char* deviceId) {
  CString own;
  return WQSP_LogDeviceGetValue(logDevice, kValueDeviceId, &own) == ERROR_SUCCESS &&
         EqualsNoCase(own, deviceId);
}

LONG FindLogDeviceOf(const char* deviceId, DWORD matchesToSkip, char (&name)[kTextCapacity]) {
  for (DWORD position = 0;; ++position) {
    DWORD size = sizeof name;
    const Outcome next = AskLogDeviceAt(nullptr, position, name, &size);
    if (next.result) return next.answered ? WQSP_ERR_NO_MORE_ITEMS : next.result;
    if (!BelongsTo(name, deviceId)) continue;
    if (matchesToSkip == 0) return ERROR_SUCCESS;
    --matchesToSkip;
  }
}

}  // namespace

LONG LogNameGetEnum(DWORD index, char* buffer, DWORD* size) {
  TraceCall trace("index=%lu", index);
  if (LacksBuffer(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(AskLogNameAt(index, buffer, size).result);
}

LONG LogDeviceGetEnum(const char* netType, DWORD index, char* buffer, DWORD* size) {
  TraceCall trace("netType=%s index=%lu", netType, index);
  if (LacksBuffer(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(AskLogDeviceAt(netType, index, buffer, size).result);
}

LONG LogNameGetEnumValue(const char* logName, DWORD index, char* name, DWORD* nameSize, char* value,
                         DWORD* valueSize) {
  TraceCall trace("logName=%s index=%lu", logName, index);
  return trace.Result(
      GetValueAt(ReqLogNameGetEnumValue, logName, index, {name, nameSize}, {value, valueSize}));
}

LONG LogDeviceGetEnumValue(const char* logDevice, DWORD index, char* name, DWORD* nameSize,
                           char* value, DWORD* valueSize) {
  TraceCall trace("logDevice=%s index=%lu", logDevice, index);
  return trace.Result(
      GetValueAt(ReqLogDeviceGetEnumValue, logDevice, index, {name, nameSize}, {value, valueSize}));
}

LONG LogDeviceGetEnumNdiValue(const char* logDevice, DWORD index, char* name, DWORD* nameSize,
                              char* value, DWORD* valueSize) {
  return LogDeviceGetEnumNdiValue64x(logDevice, index, {name, nameSize}, {value, valueSize});
}

LONG LogDeviceFromDeviceIDEnum(const char* deviceId, DWORD index, char* logDevice,
                               DWORD* logDeviceSize, char* unit, DWORD* unitSize) {
  TraceCall trace("deviceId=%s index=%lu", deviceId, index);
  if (!deviceId || !logDevice || !logDeviceSize || !unit || !unitSize) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  char match[kTextCapacity];
  if (const LONG error = FindLogDeviceOf(deviceId, index, match)) return trace.Result(error);
  if (const LONG error = CopyKeepingSize(match, logDevice, logDeviceSize)) {
    return trace.Result(error);
  }

  if (*unitSize > 0) *unit = '\0';
  if (WQSP_LogDeviceGetValue(match, nullptr, kValueUnit, unit, unitSize)) *unitSize = 0;
  return trace.Result(ERROR_SUCCESS);
}
