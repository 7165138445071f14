/*
 * Lists the access points of the page's edit buffer and adds or deletes them there. Rows show
 * aliases, so m_saLogNames keeps the name behind each row at the same index, and both are refilled
 * together. LogNameSelect passes the chosen name on to the page, the description and the delete
 * button. A successful add and a confirmed delete end in ShowChange, which refills before it
 * selects, because the row is looked up in the new table.
 */
#include "panel/q9AdDeLN.h"

#include "base/names.h"
#include "base/trace.h"
#include "config/open_connections.h"
#include "panel/messages.h"
#include "panel/q9ixaPge.h"
#include "q9ixatdx/results.h"

CDialogAddDelLogNames::CDialogAddDelLogNames(CPropPageDevice& page)
    : CDialogNewObject(IDD_ADD_DEL_LOG_NAMES, page) {}

void CDialogAddDelLogNames::DoDataExchange() {
  BindFields(IDC_NEW_LOG_NAME, IDC_NEW_LOG_NAME_DESC);
  Bind(m_btnAdd, IDC_ADD_LOG_NAME);
  Bind(m_btnDelete, IDC_DELETE_LOG_NAME);
  Bind(m_editDescView, IDC_LOG_NAME_DESC);
  Bind(m_listLogNames, IDC_LOG_NAME_LIST);
}

BOOL CDialogAddDelLogNames::OnInitDialog() {
  LogNamesFillBox();
  LogNameSelect(m_pPage->m_sLogNameName);
  // Last, because LogNameSelect may have made Delete the default button; with an empty name field
  // this makes it OK.
  OnChangeEditNewLogName();
  return TRUE;
}

bool CDialogAddDelLogNames::OnCommand(int id, int code) {
  if (id == IDC_ADD_LOG_NAME && code == BN_CLICKED) {
    OnButtonAddLogName();
  } else if (id == IDC_DELETE_LOG_NAME && code == BN_CLICKED) {
    OnButtonDelLogName();
  } else if (id == IDC_NEW_LOG_NAME && code == EN_CHANGE) {
    OnChangeEditNewLogName();
  } else if (id == IDC_LOG_NAME_LIST && code == LBN_SELCHANGE) {
    LogNameSelect(m_saLogNames.At(m_listLogNames.GetCurSel()));
  } else {
    return false;
  }
  return true;
}

void CDialogAddDelLogNames::LogNamesFillBox() {
  const CRegBuffer& buffer = m_pPage->m_regBuffer;
  m_listLogNames.ResetContent();
  m_saLogNames.Clear();
  for (const CString& logName : VisibleLogNames(buffer)) {
    // AddString returns where the row landed, which in a sorted box can be between earlier rows:
    // if B lands between A and C, both the row and its name go to 1.
    m_saLogNames.Insert(m_listLogNames.AddString(LogNameAlias(buffer, logName)), logName);
  }
}

void CDialogAddDelLogNames::LogNameSelect(const CString& logName) {
  const int row = m_saLogNames.Find(logName);
  m_listLogNames.SetCurSel(row);
  m_pPage->m_sLogNameName = m_saLogNames.At(row);
  LogNameEnableRemoveButton(m_pPage->m_sLogNameName);
}

void CDialogAddDelLogNames::LogNameEnableRemoveButton(const CString& logName) {
  const CRegBuffer& buffer = m_pPage->m_regBuffer;
  CString description;
  buffer.LogNameQueryValue(logName, kValueDescText, &description);
  m_editDescView.SetText(description);

  const bool deletable = IsTrue(buffer.Text(LogNameKey(logName), kValueEnableDelete)) &&
                         OpenConnectionsOfLogName(logName) == 0;
  m_btnDelete.Enable(deletable);
  SetDefID(deletable ? IDC_DELETE_LOG_NAME : IDOK);
}

// Enter then closes the dialog, so that pressing it twice deletes nothing.
void CDialogAddDelLogNames::ShowChange(const CString& logName) {
  // The focus leaves the buttons first, since the selection below may disable the one that was
  // pressed.
  GotoDlgCtrl(m_listLogNames);
  LogNamesFillBox();
  LogNameSelect(logName);
  SetDefID(IDOK);
}

void CDialogAddDelLogNames::OnChangeEditNewLogName() {
  const bool hasName = !m_editName.GetText().IsEmpty();
  m_editName.SetFocus();
  m_btnAdd.Enable(hasName);
  SetDefID(hasName ? IDC_ADD_LOG_NAME : IDOK);
}

void CDialogAddDelLogNames::OnButtonAddLogName() {
  const CString name = m_editName.GetText();
  const CString description = m_editDescription.GetText();
  TraceCall trace("name=%s", name);

  // Joining name and description lets one test cover both; a description of exactly
  // kMaxDescriptionLength still passes.
  if (IsBlank(name) || !IsValidLogName(name) || !IsSingleByteText(name + description) ||
      description.GetLength() > kMaxDescriptionLength) {
    return RefuseName(IDS_INVALID_CHARACTER, MB_ICONEXCLAMATION);
  }
  if (description.IsEmpty() && ShowMessage(this, IDS_ASK_NO_DESCRIPTION, IDS_WARNING,
                                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    return GotoDlgCtrl(m_editDescription);
  }
  CRegBuffer& buffer = m_pPage->m_regBuffer;
  // The list is searched for the shown alias, ignoring case. Only when no row matches does
  // LogNameCreate run, which catches a name whose row shows another alias.
  if (m_listLogNames.FindStringExact(name) >= 0 ||
      buffer.LogNameCreate(name) == WQSP_ERR_KEY_EXISTS) {
    return RefuseName(IDS_LOG_NAME_EXISTS, MB_ICONHAND);
  }
  buffer.LogNameSetValue(name, kValueDescText, description);
  m_editName.SetText("");
  m_editDescription.SetText("");
  ShowChange(name);
}

void CDialogAddDelLogNames::OnButtonDelLogName() {
  const CString name = m_pPage->m_sLogNameName;
  TraceCall trace("name=%s", name);

  // Asked again, since a connection may have opened after the selection enabled the button.
  if (OpenConnectionsOfLogName(name) > 0) {
    ShowMessage(this, IDS_ACCESS_PATH_IN_USE, IDS_WARNING, MB_OK | MB_ICONEXCLAMATION,
                IDS_ACCESS_PATH_IN_USE);
    return;
  }
  if (ShowMessage(this, FormatResString(IDS_ASK_DELETE_LOG_NAME, name), IDS_WARNING, MB_YESNO) !=
      IDYES) {
    return;
  }
  const bool deleted = m_pPage->m_regBuffer.LogNameDelete(name) == ERROR_SUCCESS;
  // A deleted name has no row left to select; after a failed delete the same one stays selected.
  ShowChange(deleted ? CString(kDefaultLogName) : name);
}
