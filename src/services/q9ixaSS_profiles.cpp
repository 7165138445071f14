// Bus profiles: listing them and their baud rates, and applying one to a parameter set.
#include "base/names.h"
#include "base/trace.h"
#include "config/text_out.h"
#include "config/values.h"
#include "pipe/connection.h"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_definitions.h"

namespace {

// A profile is stored under its position in this row.
constexpr const char* kProfileWords[] = {"dp", "std", "uni", "user"};

CString WithProfileNumbers(const char* parameter) {
  CString path = ToLower(parameter);
  for (size_t number = 0; number < std::size(kProfileWords); ++number) {
    const CString byWord = sKeyConcat(kValueBusParam, kProfileWords[number]) + '\\';
    for (int at; (at = path.Find(byWord)) >= 0;) {
      path = path.Left(at) + Format("%s\\%zu\\", kValueBusParam, number) +
             path.Mid(at + byWord.GetLength());
    }
  }
  return path;
}

}  // namespace

LONG WQSP_ProtocolGetEnumBusprofiles(const char* lpszProtocol, DWORD index, char* buffer,
                                     DWORD* size) {
  TraceCall trace("lpszProtocol=%s index=%lu", lpszProtocol, index);
  if (!lpszProtocol || !IsUsable(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(ServerExchange(ReqProtocolGetEnumBusprofiles)
                          .Put(lpszProtocol, index, *size)
                          .Take(TextOut{buffer, size}));
}

LONG WQSP_ProtocolGetEnumBaudrate(const char* lpszProtocol, const char* lpszProfile, DWORD index,
                                  char* buffer, DWORD* size) {
  TraceCall trace("lpszProtocol=%s lpszProfile=%s index=%lu", lpszProtocol, lpszProfile, index);
  if (!lpszProtocol || !IsUsable(buffer, size)) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(ServerExchange(ReqProtocolGetEnumBaudrate)
                          .Put(lpszProtocol, lpszProfile, index, *size)
                          .Take(TextOut{buffer, size}));
}

LONG WQSP_ProfileCollectionExists(const char* lpszProfile, const char* lpszParameter,
                                  const char* lpszValue) {
  TraceCall trace("lpszProfile=%s lpszParameter=%s lpszValue=%s", lpszProfile, lpszParameter,
                  lpszValue);
  const CString path = ContainsNoCase(lpszParameter, kValueBusParam)
                           ? WithProfileNumbers(lpszParameter)
                           : CString(lpszParameter);
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendWQSPProfileCollectionExists(lpszProfile, path, lpszValue);
  }));
}

LONG WQSP_LogDeviceSetProfileR(const char* lpszLogDevice, const char* lpszProfile,
                               const char* lpszParameter) {
  TraceCall trace("lpszLogDevice=%s lpszProfile=%s lpszParameter=%s", lpszLogDevice, lpszProfile,
                  lpszParameter);
  if (!lpszLogDevice || !lpszProfile || !lpszParameter) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  return trace.Result(WithMailSlot([&](auto& slot) {
    return slot.SendWQSPLogDeviceSetProfileR(lpszLogDevice, lpszProfile, lpszParameter);
  }));
}

LONG WQSP_LogDeviceEnumSetProfile(const char* lpszLogDevice, const char* lpszParameter,
                                  const char* lpszValue) {
  TraceCall trace("lpszLogDevice=%s lpszParameter=%s lpszValue=%s", lpszLogDevice, lpszParameter,
                  lpszValue);
  CString netType;
  if (LogDeviceSetValue(lpszLogDevice, lpszParameter, lpszValue) != ERROR_SUCCESS ||
      WQSP_LogDeviceGetValue(lpszLogDevice, kValueCpType, &netType) != ERROR_SUCCESS) {
    return trace.Result(WQSP_PROFILE_NO_VALUE);
  }
  return trace.Result(WQSP_LogDeviceSetProfileR(lpszLogDevice, netType, lpszParameter));
}

LONG WQSP_LogDeviceEnumSetProfileEx(const char* lpszLogDevice, const char* lpszParameter,
                                    const char* lpszValue) {
  return WQSP_LogDeviceEnumSetProfile(lpszLogDevice, lpszParameter, lpszValue);
}
