// Access points: creating and deleting them, their values, and the assignment of a parameter set.
#include <cstring>

#include "base/change_date.h"
#include "base/names.h"
#include "base/trace.h"
#include "config/creations.h"
#include "config/locks.h"
#include "config/open_connections.h"
#include "config/queries.h"
#include "config/text_out.h"
#include "config/values.h"
#include "pipe/connection.h"

namespace {

LONG CheckDeletable(const char* logName) {
  if (const LONG refusal = CheckLogNameLock(logName)) return refusal;
  if (OpenConnectionsOfLogName(logName) > 0) return WQSP_ERR_LOG_NAME_NOT_DELETABLE;
  CString enableDelete;
  if (const LONG error = WQSP_LogNameGetValue(logName, kValueEnableDelete, enableDelete)) {
    return error;
  }
  return IsTrue(enableDelete) ? ERROR_SUCCESS : WQSP_ERR_LOG_NAME_NOT_DELETABLE;
}

// The server resolves a name with a backslash to a subkey of a set, which no access point may use.
bool IsLogDevice(const char* logDevice) {
  return !std::strchr(logDevice, '\\') && LogDeviceExists(logDevice, 0) == ERROR_SUCCESS;
}

void CopyNetType(const char* logDevice, const char* logName) {
  CString netType;
  if (WQSP_LogDeviceGetValue(logDevice, kValueCpType, &netType) != ERROR_SUCCESS) return;
  LogNameSetValue(logName, kValueCpType, netType);
}

}  // namespace

LONG LogNameExists(const char* logName) {
  TraceCall trace("logName=%s", logName);
  return trace.Result(ServerExchange(ReqLogNameExists).Put(logName, 0UL).Take());
}

LONG CreateBareLogName(const char* logName) {
  return ServerExchange(ReqLogNameCreate).Put(logName).Take();
}

LONG DeleteBareLogName(const char* logName) {
  return ServerExchange(ReqLogNameDel).Put(logName).Take();
}

LONG LogNameCreate(const char* logName) {
  TraceCall trace("logName=%s", logName);
  if (!logName) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG result = CreateBareLogName(logName)) return trace.Result(result);
  // Without its mark it could never be deleted, so one that cannot be marked is taken back, and a
  // failure leaves no access point.
  const LONG marked = LogNameSetValue(logName, kValueEnableDelete, kTrue);
  if (marked != ERROR_SUCCESS) DeleteBareLogName(logName);
  return trace.Result(marked);
}

LONG LogNameDel(const char* logName) {
  TraceCall trace("logName=%s", logName);
  if (IsEmpty(logName)) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG refusal = CheckDeletable(logName)) return trace.Result(refusal);
  return trace.Result(DeleteBareLogName(logName));
}

LONG LogNameGetLogDevice(const char* logName, char* buffer, DWORD* size) {
  TraceCall trace("logName=%s", logName);
  if (IsEmpty(logName)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(LogNameGetValue(logName, kValueLogDevice, buffer, size));
}

LONG LogNameSetLogDevice(const char* logName, const char* logDevice) {
  TraceCall trace("logName=%s logDevice=%s", logName, logDevice);
  if (!logDevice) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG refusal = CheckLogNameLock(logName)) return trace.Result(refusal);

  const bool assigns = !IsEmpty(logDevice);
  if (assigns && !IsLogDevice(logDevice)) return trace.Result(WQSP_ERR_KEY_NOT_FOUND);
  if (const LONG error = LogNameSetValue(logName, kValueLogDevice, logDevice)) {
    return trace.Result(error);
  }
  if (assigns) CopyNetType(logDevice, logName);
  WQSP_CurrentDateTimeSave();
  return trace.Result(ERROR_SUCCESS);
}

LONG LogNameGetValue(const char* logName, const char* parameter, char* buffer, DWORD* size) {
  TraceCall trace("logName=%s parameter=%s", logName, parameter);
  if (LacksBuffer(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(AskLogNameValue(logName, parameter, buffer, size).result);
}

LONG LogNameGetValueLang(const char* logName, const char* parameter, const char* language,
                         char* buffer, DWORD* size) {
  TraceCall trace("logName=%s parameter=%s language=%s", logName, parameter, language);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendLogNameGetValueLang(logName, parameter, language, buffer, size);
  }));
}

LONG LogNameSetValue(const char* logName, const char* parameter, const char* value) {
  TraceCall trace("logName=%s parameter=%s value=%s", logName, parameter, value);
  return trace.Result(ServerExchange(ReqLogNameSetValue).Put(logName, parameter, value).Take());
}

LONG LogNameDelValue(const char* logName, const char* parameter) {
  TraceCall trace("logName=%s parameter=%s", logName, parameter);
  if (IsEmpty(logName) || IsEmpty(parameter)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(ServerExchange(ReqLogNameDelValue).Put(logName, parameter).Take());
}
