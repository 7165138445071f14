#include "services/q9ixaSS_mapping.h"

#include <algorithm>
#include <optional>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/resource_text.h"
#include "base/trace.h"
#include "config/open_connections.h"
#include "config/temp_sets.h"
#include "config/values.h"
#include "q9ixatdx/strings.hpp"
#include "services/message.h"
#include "services/q9ixaSS_board_model.h"

namespace {

bool IsTemporary(const char* logDevice) {
  return StartsWithNoCase(logDevice, kTempLogDevicePrefix) ||
         StartsWithNoCase(logDevice, kTipLogDevice);
}

std::optional<CString> FirstSetOfBoard(const char* deviceId, const char* board,
                                       const char* netType) {
  for (const CString& set : RegSubKeys(kKeyLogDevices)) {
    const CString key = KeyOfSet(set);
    if (!EqualsNoCase(RegText(key, kValueDeviceId), deviceId)) continue;
    CString unit;
    const bool hasUnit = Q9RegGetValue(key, kValueUnit, unit) == ERROR_SUCCESS;
    if (!EqualsNoCase(unit, board) || !FitsNetType(set, netType)) continue;
    return hasUnit ? std::optional(set) : std::nullopt;
  }
  return std::nullopt;
}

bool UserAgrees(const char* logName, const char* logDevice) {
  return ShowServiceMessage(FormatResString(IDS_ASK_MAP_NEW_BOARD, logName, logDevice), IDS_WARNING,
                            MB_YESNO | MB_ICONQUESTION, IDS_ASK_MAP_NEW_BOARD) == IDYES;
}

}  // namespace

bool FitsNetType(const char* logDevice, const char* netType) {
  if (IsEmpty(netType) || IsTemporary(logDevice)) return false;
  const CStringList types = Split(RegText(KeyOfSet(logDevice), kValueCpType), kNetTypeSeparators);
  if (std::ranges::none_of(types, [&](const char* type) { return EqualsNoCase(type, netType); })) {
    return false;
  }
  return !IsHidden(logDevice);
}

bool IsHidden(const char* logDevice) {
  CString hidden;
  WQSP_LogDeviceGetNdi(logDevice, kValueHidden, &hidden);
  return IsTrue(hidden);
}

bool IsLogDeviceMissing(const char* logDevice) {
  return Q9RegKeyExists(KeyOfSet(logDevice), KEY_READ) == WQSP_ERR_KEY_NOT_FOUND &&
         LogDeviceExists(logDevice, 0) == WQSP_ERR_KEY_NOT_FOUND;
}

void WQSP_MapNewLogDevice(const char* lpszLogName, const char* lpszDeviceID, CString sBoard,
                          CString sBoardDisplay) {
  TraceCall trace("lpszLogName=%s lpszDeviceID=%s sBoard=%s sBoardDisplay=%s", lpszLogName,
                  lpszDeviceID, sBoard, sBoardDisplay);
  if (IsEmpty(lpszLogName)) return;
  const CString key = sKeyConcat(kKeyLogNames, lpszLogName);
  const auto set = FirstSetOfBoard(lpszDeviceID, sBoard, RegText(key, kValueDefaultNetType));
  if (!set) return;
  if (EqualsNoCase(RegText(key, kValueLogDevice), *set)) {
    TRACE_DETAIL("Ummappen nicht notwendig");
    return;
  }
  if (OpenConnectionsOfLogName(lpszLogName) > 0) return;
  if (UserAgrees(lpszLogName, *set)) LogNameSetLogDevice(lpszLogName, *set);
}
