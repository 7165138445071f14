// What the user does with a parameter set on the Access Path page: assign, copy and delete it, and
// install boards.
#include <algorithm>

#include "base/names.h"
#include "base/trace.h"
#include "config/open_connections.h"
#include "panel/messages.h"
#include "panel/q9DlgIns.h"
#include "panel/q9ixaPge.h"
#include "panel/q9ixaPge_dialogs.h"
#include "q9ixatdx/maintenance.hpp"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"

namespace {

// A set with this subkey reaches its devices through a router.
constexpr char kSubKeyRouter[] = R"(SubDevices\WQZUG)";

bool UsesRouter(const CRegBuffer& buffer, const CString& logDevice) {
  return !logDevice.IsEmpty() &&
         LogDeviceExists(sKeyConcat(buffer.StoredSource(logDevice), kSubKeyRouter), 0) == 0;
}

}  // namespace

void CPropPageDevice::OnSelchangeLogDevices() {
  if (m_lbLogDevices.GetCurSel() < 0) return;
  if (LogDeviceSelect(SelectedLogDevice())) MapLogDevice();
}

// Assigns m_sLogDevice to the selected access point. A refusal goes back to the set that it has.
BOOL CPropPageDevice::MapLogDevice() {
  TraceCall trace("logName=%s logDevice=%s", m_sLogNameName, m_sLogDevice);
  if (m_sLogNameName.IsEmpty() || !m_pUac->CanChangeConfiguration()) return trace.Result(FALSE);
  if (EqualsNoCase(m_sLogDevice, AssignedLogDevice(m_regBuffer, m_sLogNameName))) {
    return trace.Result(TRUE);
  }
  const bool confirmed = ConfirmAssignment();
  if (confirmed) {
    m_regBuffer.LogNameMapLogDevice(m_sLogNameName, m_sLogDevice);
    RenewLogNameText();
  }
  ShowAssignment();
  return trace.Result(confirmed);
}

bool CPropPageDevice::ConfirmAssignment() {
  if (OpenConnectionsOfLogName(m_sLogNameName) > 0) {
    ShowMessage(this, IDS_ACCESS_PATH_IN_USE, IDS_WARNING, MB_OK | MB_ICONEXCLAMATION,
                IDS_ACCESS_PATH_IN_USE);
    return false;
  }
  if (UsesRouter(m_regBuffer, m_sLogDevice) &&
      ShowMessage(this, IDS_ROUTER_WARNING, IDS_WARNING, MB_OKCANCEL | MB_ICONEXCLAMATION) !=
          IDOK) {
    return false;
  }
  if (!HasProjectValues(m_regBuffer, m_sLogDevice)) return true;
  if (ShowMessage(this, IDS_ASK_CHANGE_PROJECT_VALUES, IDS_WARNING, MB_YESNO | MB_ICONEXCLAMATION,
                  IDS_ASK_CHANGE_PROJECT_VALUES) != IDYES) {
    return false;
  }
  // The stored set is released from its project at once, and Cancel does not take that back.
  if (!m_regBuffer.IsUnsavedCopy(m_sLogDevice)) {
    LogDeviceSetValue(m_sLogDevice, kValueSubnetNumber, kNoSubnet);
  }
  return true;
}

void CPropPageDevice::OnButtonLogDeviceCopy() {
  TraceCall trace("");
  if (m_bLift) {
    AskForRaisedRights();
    return;
  }
  if (!ButtonsFor(m_regBuffer, SelectedLogDevice(), *m_pUac).copy) return;
  if (CDialogCopyLogDevice(*this).DoModal() != IDOK) return;

  LogDeviceFillBox(m_sNetTypeName);
  if (LogDeviceSelect(m_sLogDevice)) MapLogDevice();
}

void CPropPageDevice::OnButtonLogDeviceDelete() {
  const CString logDevice = SelectedLogDevice();
  TraceCall trace("logDevice=%s", logDevice);
  if (!ButtonsFor(m_regBuffer, logDevice, *m_pUac).remove) return;
  if (ShowMessage(this, FormatResString(IDS_ASK_DELETE_LOG_DEVICE, logDevice), IDS_WARNING,
                  MB_YESNO) != IDYES) {
    return;
  }
  const std::vector<AccessPath> before = AccessPaths(m_regBuffer);
  // This clears the assignments to the set as well.
  if (m_regBuffer.LogDeviceDelete(logDevice) != ERROR_SUCCESS) return;

  const bool othersUsedIt = std::ranges::any_of(before, [&](const AccessPath& path) {
    return EqualsNoCase(path.logDevice, logDevice) && path.logName != m_sLogNameName;
  });
  if (othersUsedIt) m_lstAccessPaths = AccessPaths(m_regBuffer);
  DlgAktualisiere();
}

void CPropPageDevice::OnButtonInstall() {
  TraceCall trace("");
  if (!m_bSetupMode && m_pUac->CanChangeConfiguration()) WQSP_Plausibilitaet(TRUE);
  CDialogInstallDevices dialog(*this);
  dialog.m_pUac = m_pUac;
  dialog.DoModal();
}
