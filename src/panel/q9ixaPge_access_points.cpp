// The Access Path page's combo box of access points.
#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "config/values.h"
#include "panel/q9AdDeLN.h"
#include "panel/q9ixaPge.h"
#include "panel/q9ixaPge_dialogs.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kDescriptionLanguage[] = "De";

}  // namespace

// "<Add / Delete>" comes last and has no name behind it.
void CPropPageDevice::LogNamesFillBox() {
  TraceCall trace("");
  ClearBrokenLinks(m_regBuffer);
  m_cbLogNames.ResetContent();
  m_arrLogNames.Clear();
  for (const CString& logName : VisibleLogNames(m_regBuffer)) {
    const CString text = LogNameText(m_regBuffer, logName);
    m_arrLogNames.Insert(m_cbLogNames.AddString(text), logName);
    ShowDetail(text);
  }
  if (m_regBuffer.IsLoaded()) m_cbLogNames.InsertString(-1, sLoadResString(IDS_ADD_DELETE));
}

// FALSE, with none selected, for a missing access point that the caller has fixed.
BOOL CPropPageDevice::LogNameSelect(const CString& logName) {
  TraceCall trace("logName=%s", logName);
  const bool isFixed = !m_bEnableLogNameCB && m_pUac->CanChangeBoardMapping();
  const int entry = m_arrLogNames.Find(isFixed ? logName : LogNameOrFallback(m_regBuffer, logName));
  m_sLogNameName = m_arrLogNames.At(entry);
  m_cbLogNames.SetCurSel(entry);
  LogNameEnableRemoveButton(m_sLogNameName);
  ShowAssignment();
  return trace.Result(entry >= 0 || !isFixed);
}

void CPropPageDevice::LogNameEnableRemoveButton(const CString& logName) {
  CString description;
  const auto readStored = [&](char* place, DWORD* size) {
    return LogNameGetValueLang(logName, kValueDescText, kDescriptionLanguage, place, size);
  };
  // The name of a new access point may still belong to one that the user has deleted.
  if (m_regBuffer.IsUnsavedLogName(logName) || ReadText(description, readStored) != ERROR_SUCCESS) {
    m_regBuffer.LogNameQueryValue(logName, kValueDescText, &description);
  }
  m_stLogNameDesc.SetText(logName.IsEmpty() ? CString() : Format("(%s)", description.c_str()));

  if (m_pUac->IsReadOnly()) return;
  const bool deletable = IsTrue(m_regBuffer.Text(LogNameKey(logName), kValueEnableDelete));
  m_btnAddLogName.Enable(m_bEnableLogNameCB);
  GetDlgItem(IDC_DELETE_LOG_NAME).Enable(m_bEnableLogNameCB && deletable);
}

// The entry keeps its place, whatever its new text.
void CPropPageDevice::RenewLogNameText() {
  const int entry = m_arrLogNames.Find(m_sLogNameName);
  if (entry < 0) return;
  m_cbLogNames.DeleteString(entry);
  m_cbLogNames.InsertString(entry, LogNameText(m_regBuffer, m_sLogNameName));
  m_cbLogNames.SetCurSel(entry);
}

void CPropPageDevice::OnSelchangeLogNames() {
  const int entry = m_cbLogNames.GetCurSel();
  if (entry < 0) return;
  const CString logName = m_arrLogNames.At(entry);
  if (logName.IsEmpty()) {
    EditLogNames();
  } else {
    LogNameSelect(logName);
  }
}

void CPropPageDevice::EditLogNames() {
  // A list that is still dropped down would keep the mouse from the dialog.
  m_cbLogNames.Send(CB_SHOWDROPDOWN, FALSE);
  CDialogAddDelLogNames(*this).DoModal();
  LogNamesFillBox();
  LogNameSelect(m_sLogNameName);
}

void CPropPageDevice::OnButtonAddLogName() {
  if (CDialogAddLogNames(*this).DoModal() != IDOK) return;
  LogNamesFillBox();
  LogNameSelect(m_sLogNameName);
}

void CPropPageDevice::OnButtonDelLogName() {
  if (m_regBuffer.LogNameDelete(m_sLogNameName) != ERROR_SUCCESS) return;
  LogNamesFillBox();
  LogNameSelect(kDefaultLogName);
}
