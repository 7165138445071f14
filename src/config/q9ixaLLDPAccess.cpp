// The LLDP values of network adapters. Reading, writing and deleting share one request code, and
// the server tells them apart by what follows the two names.
#include "base/trace.h"
#include "config/text_out.h"
#include "framework/text.h"
#include "pipe/connection.h"
#include "q9ixatdx/q9ixatdx.h"

LONG WQSP_LldpGetValue(const char* serviceId, const char* parameter, char* buffer, DWORD* size) {
  TraceCall trace("serviceId=%s parameter=%s", serviceId, parameter);
  if (IsEmpty(serviceId) || IsEmpty(parameter) || !IsUsable(buffer, size)) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  // The size 0 has the same bytes as the empty text, and would make this a write.
  return trace.Result(ServerExchange(ReqParameterMetaData, kMetaDataReply)
                          .Put(serviceId, parameter, std::max(*size, 1UL))
                          .Take(TextOut{buffer, size}));
}

LONG WQSP_LldpSetValue(const char* serviceId, const char* parameter, const char* value) {
  TraceCall trace("serviceId=%s parameter=%s value=%s", serviceId, parameter, value);
  if (IsEmpty(serviceId) || IsEmpty(parameter) || !value) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  return trace.Result(ServerExchange(ReqParameterMetaData).Put(serviceId, parameter, value).Take());
}

LONG WQSP_LldpDelValue(const char* serviceId, const char* parameter) {
  TraceCall trace("serviceId=%s parameter=%s", serviceId, parameter);
  if (IsEmpty(serviceId) || IsEmpty(parameter)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(ServerExchange(ReqParameterMetaData).Put(serviceId, parameter).Take());
}
