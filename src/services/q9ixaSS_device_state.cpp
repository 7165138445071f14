#include "services/q9ixaSS_device_state.h"

#include <cstddef>

#include "base/q9reg.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "framework/text.h"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_libraries.h"

// The record is shared with a library that is built apart from this one.
static_assert(sizeof(DEVICE_STATE_REQUEST) == 44);
static_assert(offsetof(DEVICE_STATE_REQUEST, dwSize) == 0);
static_assert(offsetof(DEVICE_STATE_REQUEST, dwKind) == 4);
static_assert(offsetof(DEVICE_STATE_REQUEST, dwReserved) == 8);
static_assert(offsetof(DEVICE_STATE_REQUEST, dwBoardNumber) == 12);
static_assert(offsetof(DEVICE_STATE_REQUEST, dwParameter) == 16);
static_assert(offsetof(DEVICE_STATE_REQUEST, pszText1) == 20);
static_assert(offsetof(DEVICE_STATE_REQUEST, cchText1) == 24);
static_assert(offsetof(DEVICE_STATE_REQUEST, pcchText1) == 28);
static_assert(offsetof(DEVICE_STATE_REQUEST, pszText2) == 32);
static_assert(offsetof(DEVICE_STATE_REQUEST, cchText2) == 36);
static_assert(offsetof(DEVICE_STATE_REQUEST, pcchText2) == 40);

namespace {

constexpr char kSubKeyNotSupported[] = "NotSupported";

template <class Entry, class... Arguments>
LONG CallDeviceLibrary(const char* function, Arguments... arguments) {
  const LoadedEntry<Entry> entry({kDeviceLibrary, function}, IDS_ERROR);
  return entry ? entry(arguments...) : entry.Result();
}

}  // namespace

DeviceQuery::DeviceQuery(DWORD kind) {
  request.dwSize = sizeof request;
  request.dwKind = kind;
  request.pszText1 = m_text1;
  request.cchText1 = sizeof m_text1;
  request.pcchText1 = &m_length1;
  request.pszText2 = m_text2;
  request.cchText2 = sizeof m_text2;
  request.pcchText2 = &m_length2;
}

void DeviceQuery::SetText(const CString& text) {
  CopyCut(m_parameter, text);
  request.dwParameter = reinterpret_cast<DWORD_PTR>(m_parameter);
}

std::optional<CString> DeviceQuery::Location() const {
  if (m_length1 == 0 || m_length1 >= sizeof m_text1) return std::nullopt;
  return CString(m_text1, sizeof m_text1 - 1);
}

LONG WQSP_GetDeviceState(const char* lpszHardwareId, DWORD* pdwStatus, DWORD* pdwProblem) {
  TraceCall trace("lpszHardwareId=%s", lpszHardwareId);
  return trace.Result(CallDeviceLibrary<SoinGetDeviceStateEntry>(
      "SoinGetDeviceState", lpszHardwareId, pdwStatus, pdwProblem));
}

LONG WQSP_GetDeviceStateEx(const char* lpszHardwareId, DEVICE_STATE_REQUEST* pRequest,
                           DWORD* pdwStatus, DWORD* pdwProblem) {
  TraceCall trace("lpszHardwareId=%s", lpszHardwareId);
  return trace.Result(CallDeviceLibrary<SoinGetDeviceStateEx2Entry>(
      "SoinGetDeviceStateEx2", lpszHardwareId, pRequest, pdwStatus, pdwProblem));
}

LONG WQSP_GetBoardState(const char* lpszHardwareId, DWORD dwValue, DWORD* pdwStatus,
                        DWORD* pdwProblem) {
  TraceCall trace("lpszHardwareId=%s dwValue=%lu", lpszHardwareId, dwValue);
  DeviceQuery query(DEVICE_BY_VALUE);
  query.request.dwParameter = dwValue;
  return trace.Result(WQSP_GetDeviceStateEx(lpszHardwareId, &query.request, pdwStatus, pdwProblem));
}

LONG WQSP_GetBoardInformationEx(const char* lpszHardwareId, const char* lpszName, char* lpszValue,
                                DWORD* pdwSize) {
  TraceCall trace("lpszHardwareId=%s", lpszHardwareId);
  const LONG result = CallDeviceLibrary<SoinGetBoardInformationEntry>(
      "SoinGetBoardInformation", lpszHardwareId, lpszName, lpszValue, pdwSize);
  return trace.Result(result == WQSP_ERR_CANT_START_DLL ? ERROR_PROC_NOT_FOUND : result);
}

bool ContainsValueName(const CString& text, const char* key) {
  CString name;
  CString value;
  for (DWORD index = 0; Q9RegEnumValue(key, index, name, value) == ERROR_SUCCESS; ++index) {
    if (text.Find(name) >= 0) return true;
  }
  return false;
}

BOOL IsIeDeviceNotSupported(CString sDeviceID, CString sDisplayText) {
  return ContainsValueName(sDisplayText, sKeyConcat(DefinitionKey(sDeviceID), kSubKeyNotSupported));
}
