// The values and NDI values of a parameter set.
#include "base/trace.h"
#include "config/locks.h"
#include "config/queries.h"
#include "config/stored_codes.h"
#include "config/text_out.h"
#include "config/values.h"
#include "framework/text.h"
#include "pipe/connection.h"

LONG LogDeviceGetValue(const char* logDevice, const char* parameter, char* buffer, DWORD* size) {
  TraceCall trace("logDevice=%s parameter=%s", logDevice, parameter);
  if (LacksBuffer(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);

  const auto readStored = [&](char* stored, DWORD* storedSize) {
    return ServerExchange(ReqLogDeviceGetValue, kExportReply)
        .Put(logDevice, parameter, Capacity(storedSize))
        .Take(TextOut{stored, storedSize});
  };
  if (!HasStoredCodes(parameter)) {
    const bool hasRoom = Capacity(size) > 0;  // even the empty value needs its terminator
    const LONG result = readStored(buffer, size);
    return trace.Result(result || hasRoom ? result : WQSP_ERR_BUFFER_TOO_SHORT);
  }

  // A code and its word differ in length, and only the word has to fit the caller's buffer.
  CString code;
  if (const LONG error = ReadText(code, readStored)) return trace.Result(error);
  return trace.Result(CopyOrMeasure(ToShownText(parameter, code), buffer, size));
}

LONG LogDeviceSetValue(const char* logDevice, const char* parameter, const char* value) {
  TraceCall trace("logDevice=%s parameter=%s value=%s", logDevice, parameter, value);
  if (!parameter || (!value && HasStoredCodes(parameter))) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  return trace.Result(ServerExchange(ReqLogDeviceSetValue)
                          .Put(logDevice, parameter, ToStoredCode(parameter, value))
                          .Take());
}

LONG LogDeviceDelValue(const char* logDevice, const char* parameter) {
  TraceCall trace("logDevice=%s parameter=%s", logDevice, parameter);
  if (IsEmpty(logDevice) || IsEmpty(parameter)) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG refusal = CheckLogDeviceLock(logDevice)) return trace.Result(refusal);
  return trace.Result(ServerExchange(ReqLogDeviceDelValue).Put(logDevice, parameter).Take());
}

LONG LogDeviceSetBusparams(const char* logDevice, const char* value) {
  TraceCall trace("logDevice=%s value=%s", logDevice, value);
  return trace.Result(ServerExchange(ReqLogDeviceSetBusparams).Put(logDevice, value).Take());
}

LONG LogDeviceGetValueLang(const char* logDevice, const char* parameter, const char* language,
                           char* buffer, DWORD* size) {
  TraceCall trace("logDevice=%s parameter=%s language=%s", logDevice, parameter, language);
  if (LacksBuffer(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendLogDeviceGetValueLang(logDevice, parameter, language, buffer, size);
  }));
}

LONG LogDeviceGetNdiValue(const char* logDevice, const char* parameter, char* buffer, DWORD* size) {
  TraceCall trace("logDevice=%s parameter=%s", logDevice, parameter);
  if (LacksBuffer(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(AskNdiValue(logDevice, parameter, buffer, size).result);
}

LONG LogDeviceSetNdiValue(const char* logDevice, const char* parameter, const char* value) {
  TraceCall trace("logDevice=%s parameter=%s value=%s", logDevice, parameter, value);
  return trace.Result(ServerExchange(ReqLogDeviceSetNdiValue, kExportReply)
                          .Put(logDevice, parameter, value, 1UL)
                          .Take());
}

LONG LogDeviceDelNdiValue(const char* logDevice, const char* parameter) {
  TraceCall trace("logDevice=%s parameter=%s", logDevice, parameter);
  return trace.Result(
      ServerExchange(ReqLogDeviceDelNdiValue, kExportReply).Put(logDevice, parameter, 1UL).Take());
}
