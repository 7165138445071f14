#include "panel/q9ixadlg_prepare.h"

#include <algorithm>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "config/lists.h"
#include "config/open_connections.h"
#include "config/temp_sets.h"
#include "q9ixatdx/maintenance.hpp"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/routed_registry.hpp"
#include "q9ixatdx/strings.hpp"
#include "q9ixatdx/values.hpp"
#include "services/Compatib_boards.h"
#include "services/q9ixaSS_command_line.h"
#include "services/running_mode.h"

namespace {

constexpr char kValueConfigChanged[] = "ConfigChanged";

LONG TryWriting(const char* key) {
  UniqueKey opened;
  return WQSP_RegOpen(key, opened.Put(), KEY_WRITE);
}

CString LogNameValue(const char* logName, const char* name) {
  CString value;
  return WQSP_LogNameGetValue(logName, name, value) == ERROR_SUCCESS ? value : CString();
}

bool Serves(const CString& logDevice, const CString& netType) {
  // A tip's set may be left over from a panel that ended early, and is a copy of a real one.
  if (IsTempLogDevice(logDevice)) return false;
  CString hidden;
  WQSP_LogDeviceGetNdi(logDevice, kValueHidden, &hidden);
  if (IsTrue(hidden)) return false;

  CString netTypes;
  WQSP_LogDeviceGetNdi(logDevice, kValueCpType, &netTypes);
  if (netTypes.IsEmpty()) WQSP_LogDeviceGetValue(logDevice, kValueCpType, &netTypes);
  return std::ranges::any_of(Split(netTypes, kNetTypeSeparators),
                             [&](const CString& part) { return EqualsNoCase(part, netType); });
}

}  // namespace

LONG CheckRunningMode(const void* caller) {
  TraceCall trace("");
  if (!caller) return trace.Result(ERROR_INVALID_PARAMETER);

  g_bUpdateMode = TryWriting(kKeyServices) != ERROR_ACCESS_DENIED;
  g_bReadOnly = FALSE;
  if (!g_bUpdateMode) {
    BOOL isAdmin = FALSE;
    WQSP_IsUserAdmin(&isAdmin);
    // On a terminal server the right to save is not enough: the change would hit other users.
    g_bReadOnly = !isAdmin && (!WQSP_CanSaveParameters() || WQSP_IsTerminalServicesEnabled());
  }
  TRACE_DETAIL("readOnly=%d, updateMode=%d, writing the sets gives %ld", g_bReadOnly, g_bUpdateMode,
               TryWriting(kKeyLogDevices));
  return trace.Result(ERROR_SUCCESS);
}

void PrepareConfiguration(const CQ9IxaAcc& rights) {
  TraceCall trace("");
  if (!rights.CanChangeConfiguration()) return;
  const bool hasNewBoards = WQSP_HasUninitializedInstances();
  if (hasNewBoards) {
    WQSP_Scan();
    WQSP_CreateAllLogdevices();
  }
  if (hasNewBoards || g_bSetupMode) WQSP_Plausibilitaet(TRUE);
}

void AssignFromCommandLine(const CQ9IxaAcc& rights, const CString& commandLine) {
  TraceCall trace("commandLine=%s", commandLine);
  CString logDevice;
  CString logName;
  const bool isAsked = WQSP_GetCmdLineParameter(commandLine, "map=", &logDevice) == ERROR_SUCCESS &&
                       WQSP_GetCmdLineParameter(commandLine, "lnl", &logName) == ERROR_SUCCESS &&
                       !logName.IsEmpty();
  if (!isAsked || !rights.CanChangeBoardMapping()) return;
  if (OpenConnectionsOfLogName(logName) > 0) {
    TRACE_ERROR("%s is in use and keeps its set", logName.c_str());
    return;
  }
  LogNameSetLogDevice(logName, logDevice);
}

AutoAssignment AssignAutomatically(const CQ9IxaAcc& rights, const CString& logName) {
  TraceCall trace("logName=%s", logName);
  if (!rights.CanChangeBoardMapping()) return AutoAssignment::kSettled;
  if (!LogNameValue(logName, kValueLogDevice).IsEmpty()) return AutoAssignment::kSettled;
  const CString netType = LogNameValue(logName, kValueDefaultNetType);
  if (netType.IsEmpty()) return AutoAssignment::kSettled;

  CStringList sets;
  ListLogDevices(sets, ListEnd::kAnyRefusal);
  std::erase_if(sets, [&](const CString& set) { return !Serves(set, netType); });
  if (sets.empty()) return AutoAssignment::kNoSetFits;
  if (sets.size() > 1) return AutoAssignment::kSeveralSetsFit;
  LogNameSetLogDevice(logName, sets.front());
  return AutoAssignment::kSettled;
}

void RestoreRunOnce(const CQ9IxaAcc& rights) {
  if (rights.CanInstallDrivers()) WQSP_RestoreRunOnce();
}

void WQSP_RemoveTempEntries(const CQ9IxaAcc& rights) {
  if (!rights.CanChangeConfiguration()) return;
  Q9RegDelValue(sKeyConcat(kKeyServices, kDeviceNb2211), kValueConfigChanged);
}
