// Parameter meta data: settings that belong to no access point and no parameter set.
#include "base/trace.h"
#include "config/text_out.h"
#include "framework/text.h"
#include "pipe/connection.h"
#include "q9ixatdx/q9ixatdx.h"

LONG WQSP_GetParameterMetaData(const char* folder, const char* subFolder, const char* section,
                               const char* parameter, char* buffer, DWORD* size) {
  TraceCall trace("folder=%s subFolder=%s section=%s parameter=%s", folder, subFolder, section,
                  parameter);
  if (IsEmpty(folder) || IsEmpty(parameter) || !IsUsable(buffer, size)) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  return trace.Result(ServerExchange(ReqParameterMetaData, kMetaDataReply)
                          .Put(folder, subFolder, section, parameter, *size)
                          .Take(TextOut{buffer, size}));
}

LONG WQSP_SetParameterMetaData(const char* subFolder, const char* section, const char* parameter,
                               const char* value, const char* type) {
  TraceCall trace("subFolder=%s section=%s parameter=%s value=%s type=%s", subFolder, section,
                  parameter, value, type);
  if (IsEmpty(parameter)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(ServerExchange(ReqSetParameterMetaData)
                          .Put(subFolder, section, parameter, value, type)
                          .Take());
}
