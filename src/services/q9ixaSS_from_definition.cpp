#include "services/q9ixaSS_from_definition.h"

#include <optional>

#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/q9reg.h"
#include "base/resource_text.h"
#include "base/trace.h"
#include "config/values.h"
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/routed_registry.hpp"
#include "q9ixatdx/strings.hpp"
#include "services/Compatib_boards.h"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_mapping.h"

namespace {

constexpr char kValueHighestAddress[] = "highest_adr";
constexpr char kValueRotationTime[] = "ttr";
constexpr char kValueBaudrate[] = "baudrate";

constexpr char kNetTypeMpi[] = "MPI";
constexpr char kSubnetMpiCode[] = "0";
constexpr unsigned long long kRotationTimeMargin = 8;

std::optional<CString> ValueOf(const char* set, const char* name) {
  CString value;
  if (WQSP_LogDeviceGetValue(set, name, &value) != ERROR_SUCCESS) return std::nullopt;
  return value;
}

void DeriveDpMode(const char* set) {
  const auto subnet = ValueOf(set, kValueSubnetType);
  if (!subnet) return;
  const bool isMpi = *subnet == kNetTypeMpi || *subnet == kSubnetMpiCode;
  WQSP_LogDeviceSetValue(set, kValueDpMode, isMpi ? kFalse : kTrue);
}

// A set without a board gets the first one of its definition.
std::optional<CString> BoardOf(const char* set, const char* deviceId) {
  if (auto unit = ValueOf(set, kValueUnit)) return unit;
  CString board;
  if (WQSP_BoardGetEnum(deviceId, 0, &board, nullptr, TRUE, nullptr) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  WQSP_LogDeviceSetValue(set, kValueUnit, board);
  return board;
}

// A name such as "DP1500KB" or "UN187KB" tells the set's bus profile.
void ApplyProfileOfName(const CString& set, const char* copy) {
  const bool isUniversal = StartsWithNoCase(set, "UN");
  if (!(isUniversal || StartsWithNoCase(set, "DP")) || !EqualsNoCase(set.Right(1), "B")) return;

  CString baudrate;
  if (Q9RegGetValue(KeyOfSet(set), kValueBaudrate, baudrate) == ERROR_SUCCESS) {
    WQSP_LogDeviceSetValue(copy, kValueBaudrate, baudrate);
  }
  WQSP_LogDeviceEnumSetProfile(copy, kValueBusParam, isUniversal ? "Uni" : "DP");
}

void CopyValues(const char* set, const char* copy) {
  const CString key = KeyOfSet(set);
  CString name;
  CString value;
  for (DWORD index = 0; Q9RegEnumValue(key, index, name, value) == ERROR_SUCCESS; ++index) {
    WQSP_LogDeviceSetValue(copy, name, value);
  }
}

void Describe(const char* set, const char* copy, bool asConverted) {
  const CString ndi = sKeyConcat(KeyOfSet(copy), kSubKeyNdi);
  CString description;
  WQSP_RegGetValueLang(ndi, asConverted ? kValueDescText : kValueDescDefault, description);
  if (asConverted) description += FormatResString(IDS_CONVERTED_FROM, set);
  EnsureKey(ndi);
  Q9RegSetValue(ndi, kValueDescText, description);
  Q9RegSetValue(ndi, kValueIsDefault, kFalse);
}

}  // namespace

LONG WQSP_LogDeviceCreateFromDef(CString& sLogDevice, BOOL bSaveAsDefault) {
  TraceCall trace("sLogDevice=%s bSaveAsDefault=%d", sLogDevice, bSaveAsDefault);
  DeriveDpMode(sLogDevice);
  WQSP_SpezielleBerechnungen(sLogDevice);

  const auto netType = ValueOf(sLogDevice, kValueCpType);
  auto deviceId = ValueOf(sLogDevice, kValueDeviceId);
  if (!deviceId) deviceId = ValueOf(sLogDevice, kValueHardwareId);
  if (!netType || !deviceId) return trace.Result(WQSP_ERR_LOG_DEVICE_INCOMPLETE);

  CString definition;
  LONG result = WQSP_DefaultLogDeviceFind(*deviceId, *netType, &definition);
  if (result != ERROR_SUCCESS) return trace.Result(result);

  const auto board = BoardOf(sLogDevice, *deviceId);
  if (!board) {
    const bool isMpi = *netType == kNetTypeMpi || *netType == kNetTypeK6;
    return trace.Result(isMpi ? WQSP_ERR_NO_MPI_BOARD : WQSP_ERR_NO_BOARD);
  }

  CString copy;
  result = ReadText(
      copy, [&](char* name, DWORD* size) { return LogDeviceCreateTemp(sLogDevice, name, size); });
  if (result != ERROR_SUCCESS) return trace.Result(result);
  ApplyProfileOfName(sLogDevice, copy);
  // What the set has stored goes before what the profile brought.
  CopyValues(sLogDevice, copy);
  Describe(sLogDevice, copy, bSaveAsDefault);

  const CString number = WQSP_BoardGetMap(*deviceId, *board, TRUE);
  if (bSaveAsDefault) {
    const CString name =
        number == kFirstBoardNumber ? definition : WithBoardSuffix(definition, number);
    if (IsLogDeviceMissing(name)) {
      sLogDevice = name;
    } else {
      WQSP_LogDeviceSetNdi(copy, kValueEnableDelete, kTrue);
    }
  }
  return trace.Result(LogDeviceUpdateWithTemp(copy, sLogDevice));
}

void WQSP_SpezielleBerechnungen(const char* lpszLogDevice) {
  TraceCall trace("lpszLogDevice=%s", lpszLogDevice);
  if (ValueOf(lpszLogDevice, kValueCpType) != CString(kNetTypeMpi)) return;
  const auto highestAddress = ValueOf(lpszLogDevice, kValueHighestAddress);
  if (!highestAddress) return;
  const CString time = Format("%llu", LeadingNumber(*highestAddress) + kRotationTimeMargin);
  TRACE_DETAIL("ttr=%s", time.c_str());
  LogDeviceSetValue(lpszLogDevice, kValueRotationTime, time);
}

void WQSP_SpezielleBerechnungenEx(const char* lpszLogDevice) {
  WQSP_SpezielleBerechnungen(lpszLogDevice);
}

LONG WQSP_DefaultLogDeviceFind(const char* lpszDeviceID, const char* lpszNetType,
                               CString* psDefinition) {
  TraceCall trace("lpszDeviceID=%s lpszNetType=%s", lpszDeviceID, lpszNetType);
  CStringList definitions = RegSubKeys(kKeyDefaultLogDevices);
  std::erase_if(definitions, [&](const CString& definition) {
    const CString key = sKeyConcat(kKeyDefaultLogDevices, definition);
    return !EqualsNoCase(RegText(key, kValueDeviceId), lpszDeviceID) ||
           !EqualsNoCase(RegText(key, kValueCpType), lpszNetType);
  });
  if (definitions.size() != 1) return trace.Result(WQSP_ERR_NO_DEFAULT_DEFINITION);
  *psDefinition = definitions[0];
  return trace.Result(ERROR_SUCCESS);
}
