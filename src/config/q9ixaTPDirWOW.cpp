// Which templates there are.
#include "base/trace.h"
#include "config/text_out.h"
#include "framework/text.h"
#include "pipe/connection.h"
#include "q9ixatdx/q9ixatdx.h"

LONG TemplateGetEnum(const char* type, DWORD index, char* buffer, DWORD* size) {
  TraceCall trace("type=%s index=%lu", type, index);
  if (IsEmpty(type) || !IsUsable(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(
      ServerExchange(ReqTemplateGetEnum).Put(type, index, *size).Take(TextOut{buffer, size}));
}

LONG TemplateExists(const char* type, const char* templateName, DWORD flag) {
  TraceCall trace("type=%s templateName=%s flag=%lu", type, templateName, flag);
  if (IsEmpty(type) || IsEmpty(templateName)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(ServerExchange(ReqTemplateExists).Put(type, templateName, flag).Take());
}
