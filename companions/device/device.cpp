// Q9OSOINX.DLL: answers questions about devices from records in the registry.
//
// The record of a hardware identifier is the key SOFTWARE\VORMANT\TAVRI\Devices\<identifier>. One
// of several devices with that identifier may have a record of its own below it, named after what a
// request picks it by: "Board 2", "Adapter MSTCP", "Location Slot 3", "Bus 3,0" or "Value 7".
//
// A record's values are texts, and all are optional: a device without any is present and working.
//   Present    "false" for a device that is not there
//   Status     the status flags, decimal or with "0x"
//   Problem    the problem number
//   Location   where the device sits
#include <cstdlib>

#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/q9reg.h"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"

extern "C" {
__declspec(dllexport) SoinGetDeviceStateEntry SoinGetDeviceState;
__declspec(dllexport) SoinGetDeviceStateEx2Entry SoinGetDeviceStateEx2;
__declspec(dllexport) SoinReinstallWdmDriverEntry SoinReinstallWdmDriver;
__declspec(dllexport) SoinGetBoardInformationEntry SoinGetBoardInformation;
}

namespace {

CString RecordOf(const char* hardwareId) { return sKeyConcat(kKeyRoot, "Devices", hardwareId); }

// Empty for a request that we do not understand.
CString DeviceName(const DEVICE_STATE_REQUEST& request) {
  const char* text = reinterpret_cast<const char*>(request.dwParameter);
  switch (request.dwKind) {
    case DEVICE_BY_BOARD_NUMBER:
      return Format("Board %lu", request.dwBoardNumber);
    case DEVICE_BY_ADAPTER_NAME:
      return CString("Adapter ") + text;
    case DEVICE_BY_LOCATION:
      return CString("Location ") + text;
    case DEVICE_BY_BUS_POSITION:
      return CString("Bus ") + text;
    case DEVICE_BY_VALUE:
      return Format("Value %lu", request.dwParameter);
    default:
      return {};
  }
}

LONG ReadState(const CString& record, DWORD* status, DWORD* problem) {
  if (!status || !problem) return ERROR_INVALID_PARAMETER;
  if (EqualsNoCase(RegText(record, "Present"), kFalse)) return ERROR_DEV_NOT_EXIST;
  *status = std::strtoul(RegText(record, "Status"), nullptr, 0);
  *problem = std::strtoul(RegText(record, "Problem"), nullptr, 0);
  return ERROR_SUCCESS;
}

// A text that does not fit leaves only its length.
void Answer(const char* text, char* buffer, DWORD capacity, DWORD* length) {
  if (!buffer || !length) return;
  *length = capacity;
  CopyToCaller(text, buffer, length);
}

}  // namespace

LONG SoinGetDeviceState(const char* lpszHardwareId, DWORD* pdwStatus, DWORD* pdwProblem) {
  if (IsEmpty(lpszHardwareId)) return ERROR_INVALID_PARAMETER;
  return ReadState(RecordOf(lpszHardwareId), pdwStatus, pdwProblem);
}

LONG SoinGetDeviceStateEx2(const char* lpszHardwareId, DEVICE_STATE_REQUEST* pRequest,
                           DWORD* pdwStatus, DWORD* pdwProblem) {
  if (IsEmpty(lpszHardwareId) || !pRequest || pRequest->dwSize != sizeof *pRequest) {
    return ERROR_INVALID_PARAMETER;
  }
  const CString device = DeviceName(*pRequest);
  if (device.IsEmpty()) return ERROR_INVALID_PARAMETER;
  CString record = sKeyConcat(RecordOf(lpszHardwareId), device);
  if (Q9RegKeyExists(record, KEY_READ) != ERROR_SUCCESS) record = RecordOf(lpszHardwareId);

  const LONG result = ReadState(record, pdwStatus, pdwProblem);
  if (result != ERROR_SUCCESS) return result;
  Answer(RegText(record, kValueLocation), pRequest->pszText1, pRequest->cchText1,
         pRequest->pcchText1);
  Answer("", pRequest->pszText2, pRequest->cchText2, pRequest->pcchText2);
  return ERROR_SUCCESS;
}

// There is no driver behind a record.
LONG SoinReinstallWdmDriver(const char*, const char*, const char*, DWORD) {
  return ERROR_NOT_SUPPORTED;
}

// Any value of the identifier's record.
LONG SoinGetBoardInformation(const char* lpszHardwareId, const char* lpszName, char* lpszValue,
                             DWORD* pdwSize) {
  if (IsEmpty(lpszHardwareId)) return ERROR_INVALID_PARAMETER;
  return Q9RegGetValue(RecordOf(lpszHardwareId), lpszName, lpszValue, pdwSize);
}
