// The Access Path page's Diagnostics button, and the offer to run the panel with raised rights,
// which Copy and Diagnostics make to a user who lacks a right but may raise them.
#include "base/names.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "config/open_connections.h"
#include "framework/module.h"
#include "panel/messages.h"
#include "panel/q9ixaPge.h"
#include "panel/q9ixaSht.h"
#include "panel/q9ixatdx.h"
#include "panel/temp_copy.h"
#include "pipe/Q9IxaAdm32MailSlot.h"
#include "q9ixatdx/board.h"
#include "q9ixatdx/strings.hpp"
#include "q9ixatdx/values.hpp"
#include "services/q9ixaSS_libraries.h"

// ---- Raised rights ----

// The state of the buttons follows only the rights, which stay as they are for the whole run.
void CPropPageDevice::SetDiagnosisButton() {
  const bool mayCall = m_pUac->CanCallDiagnostic();
  m_bDiagShield = !mayCall && m_pUac->CanBeLifted();
  m_btnDiagnosis.Enable(mayCall || m_bDiagShield);
  if (m_bDiagShield) m_btnDiagnosis.MakeFlat();
  m_btnDiagnosis.SetShield(m_bDiagShield);
}

void CPropPageDevice::SetLiftButton() {
  if (!m_pUac->CanBeLifted()) {
    SetCopyButton();
    return;
  }
  const CString offer = sLoadResString(IDS_CHANGE_SETTINGS);
  // A second call must not take the offer for the button's own text.
  if (const CString text = m_btnCopy.GetText(); text != offer) m_sCopyText = text;
  m_bLift = TRUE;
  m_btnCopy.Enable(true);
  m_btnCopy.SetText(offer);
  m_btnCopy.SetShield(true);
  m_btnDelete.Show(false);
}

void CPropPageDevice::RemoveLiftButton() {
  m_bLift = FALSE;
  m_btnCopy.SetText(m_sCopyText);
  m_btnCopy.SetShield(false);
  m_btnDelete.Show(true);
  SetCopyButton();
}

void CPropPageDevice::SetCopyButton() {
  m_btnCopy.Enable(ButtonsFor(m_regBuffer, SelectedLogDevice(), *m_pUac).copy);
}

// The raised panel reads the configuration afresh, so this one ends without saving its edits.
void CPropPageDevice::AskForRaisedRights() {
  TraceCall trace("logName=%s", m_sLogNameName);
  if (WQSP_GetAdmMailSlot() != ERROR_SUCCESS) return;
  m_pPropSheet->Show(false);
  const LONG result =
      g_pAdmMailSlot->SendRunOnlinePanel(m_sLogNameName, m_sNetTypeNameArg, m_dwMode, m_sCmdLine);
  TRACE_DETAIL("the elevation server answered %ld", result);
  if (result == ERROR_SUCCESS) {
    EndDialog(IDCANCEL);
    return;
  }
  // The user said no, or the server could not start the raised panel.
  m_pPropSheet->Show(true);
}

// ---- Diagnostics ----

void CPropPageDevice::OnButtonDiagnosis() {
  TraceCall trace("");
  if (m_bDiagShield) {
    AskForRaisedRights();
    return;
  }
  if (!m_pUac->CanCallDiagnostic()) return;

  const CString logDevice = SelectedLogDevice();
  CString value;
  if (logDevice.IsEmpty() ||
      (WQSP_LogDeviceGetNdi(logDevice, kValueDiagnosis, &value) != ERROR_SUCCESS &&
       m_regBuffer.LogDeviceGetSubValue(logDevice, kValueDiagnosis, &value) != ERROR_SUCCESS)) {
    return;
  }
  const auto entry = EntryName::Parse(value);
  if (!entry || entry->function.IsEmpty()) return;

  TempLogDevice temp;
  if (const LONG error = CopyIntoTempLogDevice(m_regBuffer, logDevice, temp)) {
    ShowFailure(this, IDS_NO_TEMP_SET, error);
    return;
  }
  const char* inUse = OpenConnectionsOfLogDevice(logDevice) > 0 ? kTrue : kFalse;
  WQSP_LogDeviceSetNdi(logDevice, kValueOpenConnection, inUse);
  WQSP_LogDeviceSetNdi(temp.Name(), kValueOpenConnection, inUse);
  const ScopeExit unmark([&] { WQSP_LogDeviceDelNdi(logDevice, kValueOpenConnection); });

  const LoadedEntry<Q9_DIAGNOSTICS_ENTRY> diagnostics(*entry, IDS_ERROR);
  if (diagnostics) {
    // Through the exports, the library can unload or change the panel's language. The help file
    // stays that of the first language in any case.
    UniqueLibrary language = HoldModule(theApp.m_hiResourceDLL.Get());
    diagnostics(m_hWnd, logDevice, temp.Name());
    theApp.LoadAppLanguage(IDS_WARNING);
    theApp.ShowResourcesOf(std::move(language));
  } else if (diagnostics.Result() == WQSP_ERR_CANT_START_DLL) {
    ShowMessage(this, FormatResString(IDS_CANNOT_START_FILE, entry->library), IDS_ERROR,
                MB_OK | MB_ICONHAND, IDS_CANNOT_START_FILE);
  }
}
