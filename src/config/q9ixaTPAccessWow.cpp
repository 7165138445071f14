// The values of a template.
#include <optional>

#include "base/names.h"
#include "base/trace.h"
#include "config/text_out.h"
#include "pipe/connection.h"
#include "q9ixatdx/q9ixatdx.h"

namespace {

constexpr size_t kProtocolPathParts = 5;

// How a template is addressed on the wire.
struct TemplateAddress {
  Request getValue;
  Request getEnumValue;
  CStringList texts;
};

std::optional<TemplateAddress> ProtocolAddress(const char* path) {
  CStringList parts = Split(path, "\\");
  const auto fits = [](const CString& part) { return part.GetLength() < int{kTextCapacity}; };
  if (parts.size() > kProtocolPathParts || !std::ranges::all_of(parts, fits)) return {};
  parts.resize(kProtocolPathParts);
  return {{ReqProtocolGetValue, ReqProtocolGetEnumValue, parts}};
}

std::optional<TemplateAddress> AddressOf(const char* type, const char* name) {
  if (IsEmpty(type) || IsEmpty(name)) return {};
  if (EqualsNoCase(type, kFolderProtocols)) return ProtocolAddress(name);
  if (EqualsNoCase(type, kFolderBoards)) return {{ReqBoardGetValue, ReqBoardGetEnumValue, {name}}};
  if (EqualsNoCase(type, kFolderDefaultLogDevices)) {
    return {{ReqDefLogDeviceGetValue, ReqDefLogDeviceGetEnumValue, {name}}};
  }
  return {{ReqNone, ReqNone, {name}}};  // the server says what is wrong with it
}

}  // namespace

LONG TemplateGetValue(const char* type, const char* templateName, const char* parameter,
                      char* buffer, DWORD* size) {
  TraceCall trace("type=%s templateName=%s parameter=%s", type, templateName, parameter);
  const auto address = AddressOf(type, templateName);
  if (!address || IsEmpty(parameter) || !IsUsable(buffer, size)) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  return trace.Result(ServerExchange(address->getValue)
                          .Put(address->texts, parameter, *size, 1UL)
                          .Take(TextOut{buffer, size}));
}

LONG TemplateGetEnumValue(const char* type, const char* templateName, DWORD index, char* name,
                          DWORD* nameSize, char* value, DWORD* valueSize) {
  TraceCall trace("type=%s templateName=%s index=%lu", type, templateName, index);
  const auto address = AddressOf(type, templateName);
  if (!address || !IsUsable(name, nameSize) || !IsUsable(value, valueSize)) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  return trace.Result(ServerExchange(address->getEnumValue)
                          .Put(address->texts, index, *nameSize, *valueSize)
                          .Take(TextOut{name, nameSize}, TextOut{value, valueSize}));
}
