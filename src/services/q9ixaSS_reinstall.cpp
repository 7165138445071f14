#include "services/q9ixaSS_reinstall.h"

#include <winsvc.h>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "q9ixatdx/maintenance.hpp"
#include "q9ixatdx/strings.hpp"
#include "services/Compatib_boards.h"
#include "services/message.h"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_device_state.h"
#include "services/q9ixaSS_libraries.h"

namespace {

constexpr char kValueInfFile[] = "InfFileW2k";
constexpr char kNb2211Name[] = "NB-2211 ";
constexpr char kNb2211Service[] = "Q9OPCIAX";
constexpr char kNb2211InfFile[] = "Q9OPCIAX.INF";
constexpr char kWarnedMutexPrefix[] = "WQSP_MtxErrMsg";

constexpr DWORD kReinstallFlags = 1;
constexpr DWORD kSettleMilliseconds = 1000;
constexpr size_t kLockOwnerCapacity = 256;

// While it exists, no program of this logon session repeats the warning.
CMutex g_warned;

bool MayWriteServices() { return Q9RegKeyExists(kKeyServices, KEY_WRITE) != ERROR_ACCESS_DENIED; }

bool IsBadlyInstalled(const char* hardwareId) {
  DWORD status = 0;
  DWORD problem = 0;
  return WQSP_GetDeviceState(hardwareId, &status, &problem) == ERROR_SUCCESS &&
         (problem == CM_PROB_NOT_CONFIGURED || problem == CM_PROB_FAILED_INSTALL);
}

void WarnOnceAboutNb2211() {
  const CString name = CString(kWarnedMutexPrefix) + kNb2211Service;
  CMutex mutex(name);
  if (GetLastError() == ERROR_ALREADY_EXISTS) return;
  g_warned = std::move(mutex);
  const CString text = sLoadResString(IDS_WRONG_DRIVER_START) + kNb2211Name +
                       sLoadResString(IDS_WRONG_DRIVER_NAME) + sLoadResString(IDS_WRONG_DRIVER_END);
  ShowServiceMessage(text, IDS_WRONG_DRIVER_CAPTION, MB_ICONWARNING, IDS_WRONG_DRIVER_CAPTION);
}

void RepairNb2211() {
  const CString hardwareId = RegText(DefinitionKey(kDeviceNb2211), kValueHardwareId);
  if (hardwareId.IsEmpty() || !IsBadlyInstalled(hardwareId)) return;
  if (ReinstallDevice(kNb2211Service, kNb2211InfFile, hardwareId)) WarnOnceAboutNb2211();
}

void RepairNb2112() {
  const CString definition = DefinitionKey(kDeviceNb2112);
  const CString hardwareId = RegText(definition, kValueHardwareId);
  if (hardwareId.IsEmpty() || !IsBadlyInstalled(hardwareId)) return;
  const CString driver = RegText(definition, kValuePrimaryDriver);
  const CString infFile = RegText(definition, kValueInfFile);
  if (!driver.IsEmpty() && !infFile.IsEmpty()) ReinstallDevice(driver, infFile, hardwareId);
}

}  // namespace

BOOL WQSP_IsDbLocked(DWORD flags) {
  TraceCall trace("flags=%lu", flags);
  const Owned<SC_HANDLE, CloseServiceHandle> manager(
      OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  struct {
    QUERY_SERVICE_LOCK_STATUSA status;
    char owner[kLockOwnerCapacity];
  } lock = {};
  DWORD needed = 0;
  if (!manager || !QueryServiceLockStatusA(manager.Get(), &lock.status, sizeof lock, &needed)) {
    return trace.Result(!(flags & kUnlockedIfUnknown));
  }
  return trace.Result(lock.status.fIsLocked != 0);
}

BOOL ReinstallDevice(const char* lpszService, const char* lpszInfFile, const char* lpszHardwareId) {
  TraceCall trace("lpszService=%s lpszInfFile=%s lpszHardwareId=%s", lpszService, lpszInfFile,
                  lpszHardwareId);
  if (!MayWriteServices() || WQSP_IsDbLocked(0)) return trace.Result(FALSE);
  const LoadedEntry<SoinReinstallWdmDriverEntry> reinstall(
      {kDeviceLibrary, "SoinReinstallWdmDriver"}, IDS_ERROR);
  if (!reinstall || !IsBadlyInstalled(lpszHardwareId)) return trace.Result(FALSE);

  WQSP_SaveRunOnce();
  const LONG result = reinstall(lpszService, lpszInfFile, lpszHardwareId, kReinstallFlags);
  Sleep(kSettleMilliseconds);
  TRACE_DETAIL("result=%ld still badly installed=%d", result, IsBadlyInstalled(lpszHardwareId));
  return trace.Result(TRUE);
}

LONG SearchInvalidInstalledDevices() {
  TraceCall trace("");
  if (!MayWriteServices()) return trace.Result(kSearchNoRights);
  if (!KeyExists(DefinitionKey(kDeviceNb2211))) return trace.Result(kSearchNoDefinition);
  RepairNb2211();
  RepairNb2112();
  return trace.Result(ERROR_SUCCESS);
}
