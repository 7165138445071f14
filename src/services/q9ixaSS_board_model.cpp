#include "services/q9ixaSS_board_model.h"

#include <cstring>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "q9ixatdx/routed_registry.hpp"
#include "q9ixatdx/strings.hpp"
#include "services/Compatib_boards.h"

namespace {

constexpr char kSubKeyEnum[] = "Enum";
constexpr char kValueCount[] = "Count";

// How many devices Windows lists for a service; 0 when that cannot be read.
DWORD DeviceCount(const char* service) {
  DWORD count = 0;
  const LONG result = Q9RegGetValueWord(sKeyConcat(ServiceKey(service), kSubKeyEnum), kValueCount,
                                        reinterpret_cast<BYTE*>(&count));
  return result == ERROR_SUCCESS ? count : 0;
}

}  // namespace

CString DefinitionKey(const char* deviceId) { return sKeyConcat(kKeyBoardDefinitions, deviceId); }
CString ServiceKey(const char* service) { return sKeyConcat(kKeyServices, service); }
CString KeyOfSet(const char* logDevice) { return sKeyConcat(kKeyLogDevices, logDevice); }

bool KeyExists(const char* key) { return WQSP_RegKeyExists(key, KEY_READ) == ERROR_SUCCESS; }

bool NetTypeExists(const char* netType) {
  return KeyExists(sKeyConcat(kKeyNetTypeDefinitions, netType));
}

// Unlike other truth values, this one counts only in lower case.
bool IsLibraryServed(const char* deviceId) {
  return RegText(DefinitionKey(deviceId), kValueIsDll) == kTrue;
}

CString BoardNdiKey(const char* deviceId, const char* board) {
  return IsLibraryServed(deviceId) ? sKeyConcat(kKeyDlls, deviceId, board, kSubKeyNdi)
                                   : sKeyConcat(kKeyServices, board, kSubKeyNdi);
}

bool IsKeyName(const char* name) { return !IsEmpty(name) && !std::strchr(name, '\\'); }

LONG WQSP_BoardWriteMapInService(const char* lpszDeviceID, const char* lpszBoard,
                                 const char* lpszMap) {
  TraceCall trace("lpszDeviceID=%s lpszBoard=%s lpszMap=%s", lpszDeviceID, lpszBoard, lpszMap);
  if (!lpszDeviceID || !lpszMap || !IsKeyName(lpszBoard)) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  const CString key = BoardNdiKey(lpszDeviceID, lpszBoard);
  EnsureKey(key);
  // The name of a service does not tell which definition it belongs to.
  if (!IsLibraryServed(lpszDeviceID)) Q9RegSetValue(key, kValueDeviceId, lpszDeviceID);
  return trace.Result(Q9RegSetValue(key, kValueBoardMap, lpszMap));
}

CString NextNumber(const char* number) { return Format("%llu", LeadingNumber(number) + 1ULL); }

CString WithBoardSuffix(const CString& name, const CString& number) {
  return name + kBoardSuffixStart + number + kBoardSuffixEnd;
}

BOOL WQSP_IsPrimaryServiceDevice(const char* lpszDeviceID) {
  return IsOneOf(lpszDeviceID, {kDevicePcAdapter, "*VRMA005", kDeviceRemoteAdapter});
}

BOOL WQSP_IsNoServiceScanDevice(const char* lpszDeviceID) {
  const CString id = lpszDeviceID;
  return IsOneOf(id, {kDeviceNb2211, kDeviceNb2112, "*VRMA000", kDeviceOnBoard, kDevicePcAdapter,
                      kDeviceRemoteAdapter}) ||
         WQSP_Is27x3ProfibusBoard(id) || WQSP_Is48x3EthernetBoard(id) ||
         (id >= "*VRM9010" && id <= "*VRM9013");
}

BOOL WQSP_IsWdmDriverLoaded(const char* lpszUnit) {
  TraceCall trace("lpszUnit=%s", lpszUnit);
  return trace.Result(DeviceCount(lpszUnit) > 0);
}

BOOL WQSP_WdmDriverInstanceExists(const char* lpszDeviceID, const char* lpszPrimaryService,
                                  DWORD instance) {
  TraceCall trace("lpszDeviceID=%s lpszPrimaryService=%s instance=%lu", lpszDeviceID,
                  lpszPrimaryService, instance);
  return trace.Result(WQSP_WdmSupported() && instance < DeviceCount(lpszPrimaryService));
}

BOOL WQSP_NtIntDriverLinkageExists(const char* lpszDeviceID, const char* lpszPrimaryService,
                                   DWORD instance, const char* subKey) {
  TraceCall trace("lpszDeviceID=%s lpszPrimaryService=%s instance=%lu subKey=%s", lpszDeviceID,
                  lpszPrimaryService, instance, subKey);
  return trace.Result(FALSE);
}

LONG WQSP_BoardSetNewIntMap(const char* lpszDeviceID, const char* lpszBoard, const char* lpszMap) {
  TraceCall trace("lpszDeviceID=%s lpszBoard=%s lpszMap=%s", lpszDeviceID, lpszBoard, lpszMap);
  if (!lpszBoard) TRACE_ERROR("no board is named");
  return trace.Result(ERROR_INVALID_PARAMETER);
}

LONG WQSP_BoardSetNewIntNetMap(const char* lpszDeviceID, const char* lpszHardwareId,
                               const char* lpszBoard, const char* lpszMap) {
  TraceCall trace("lpszHardwareId=%s", lpszHardwareId);
  return trace.Result(WQSP_BoardSetNewIntMap(lpszDeviceID, lpszBoard, lpszMap));
}
