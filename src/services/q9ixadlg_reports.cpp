#include "services/q9ixadlg_reports.h"

#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "config/values.h"
#include "q9ixatdx/routed_registry.hpp"
#include "q9ixatdx/strings.hpp"
#include "services/Compatib_boards.h"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_definitions.h"
#include "services/q9ixaSS_mapping.h"

namespace {

bool IsDriverRunning(const char* deviceId) {
  CString driver;
  return WQSP_GetBoardAttribute(deviceId, kValuePrimaryDriver, &driver) == ERROR_SUCCESS &&
         KeyExists(ServiceKey(driver)) && WQSP_IsWdmDriverLoaded(driver);
}

bool HasDriverService(const CString& deviceId, const CString& unit, bool oneSetOnly) {
  CString driver;
  WQSP_GetBoardAttribute(deviceId, kValuePrimaryDriver, &driver);
  const CString service = sKeyConcat(kKeyServices, driver, unit);
  if (!KeyExists(service) && !oneSetOnly) return false;

  CString owner;
  if (Q9RegGetValue(sKeyConcat(service, kSubKeyNdi), kValueDeviceId, owner) != ERROR_SUCCESS ||
      IsOneOf(deviceId, {"*VRM9030", "*VRM9039"}) ||
      (EqualsNoCase(owner, deviceId) && WQSP_IsWdmDriverLoaded(driver))) {
    return true;
  }
  // The PPI adapter runs on a board of another definition.
  return EqualsNoCase(deviceId, kDevicePpiAdapter) && NetTypeExists(kNetTypePpi) &&
         IsDriverRunning(deviceId) && IsDriverRunning(owner);
}

bool IsBoardDeactivated(const char* set) {
  const CString key = KeyOfSet(set);
  CString location;
  return WQSP_IsBoardDeactivatedEx(RegText(key, kValueDeviceId), RegText(key, kValueHardwareId),
                                   RegText(key, kValueUnit), &location);
}

bool ShowsOnlyWorkingBoards() {
  CString mode;
  ReadText(mode, [](char* buffer, DWORD* size) {
    return WQSP_SpecialGetValue(kServiceValueBoardDispMode, buffer, size);
  });
  return mode == "1";
}

}  // namespace

bool LacksBoard(const char* logDevice) {
  CString deviceId;
  if (WQSP_LogDeviceGetValue(logDevice, kValueDeviceId, &deviceId) != ERROR_SUCCESS) return false;
  if (IsHidden(logDevice)) return false;
  CString unit;
  CString oneSetOnly;
  WQSP_GetBoardAttribute(deviceId, kValueOneLogDeviceOnly, &oneSetOnly);
  if (WQSP_LogDeviceGetValue(logDevice, kValueUnit, &unit) != ERROR_SUCCESS && IsTrue(oneSetOnly)) {
    return false;
  }

  if (!KeyExists(DefinitionKey(deviceId))) return true;
  CString alias;
  const bool isProtocol = IsProtocol(deviceId);
  if (isProtocol && WQSP_GetBoardAttribute(deviceId, kValueAlias, &alias) != ERROR_SUCCESS) {
    return true;
  }
  if (IsLibraryServed(deviceId)) return !KeyExists(sKeyConcat(kKeyDlls, deviceId, unit));
  return isProtocol || !HasDriverService(deviceId, unit, IsTrue(oneSetOnly));
}

void ReportUnseenAssignment(const char* logName, const char* logDevice) {
  CString hidden;
  WQSP_LogNameGetValue(logName, kValueHidden, hidden);
  if (IsHidden(logDevice) && !IsTrue(hidden)) {
    TRACE_DETAIL("'%s' points to the hidden set '%s'", logName, logDevice);
  }
  if (IsBoardDeactivated(logDevice) && ShowsOnlyWorkingBoards()) {
    TRACE_DETAIL("'%s' points to the set '%s' of a deactivated board", logName, logDevice);
  }
}
