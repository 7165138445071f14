/*
 * Collects a name and a description from the user and, on OK, creates an access point or copies a
 * parameter set in the page's edit buffer. The shared base binds the two fields, checks them and
 * reports a refused name. Each OnInitDialog binds the fields before they are used. Each OnOK takes
 * an empty name as Cancel, has the fields accepted, changes the buffer, and then hands the new
 * name to the page and ends with IDOK. A refusal returns before that, so the dialog stays open.
 */
#include "panel/q9ixaPge_dialogs.h"

#include "base/names.h"
#include "base/trace.h"
#include "panel/messages.h"
#include "panel/q9ixaPge.h"
#include "q9ixatdx/results.h"

namespace {

constexpr char kValueIsStandard[] = "is_standard";

}  // namespace

CDialogNewObject::CDialogNewObject(UINT templateId, CPropPageDevice& page)
    : CDialog(templateId, &page), m_pPage(&page) {}

void CDialogNewObject::BindFields(int nameId, int descriptionId) {
  Bind(m_editName, nameId);
  Bind(m_editDescription, descriptionId);
  m_editName.LimitText(kMaxNameLength);
  m_editDescription.LimitText(kMaxDescriptionLength);
}

// The caller tests the name, because access points and parameter sets have different rules for it.
bool CDialogNewObject::AcceptFields(bool isValidName) {
  // The field counts characters, of which some take two bytes.
  const CString description = m_editDescription.GetText();
  // A text of n two-byte characters counts as n in the field but as 2n here, so the field's own
  // limit is not enough.
  if (!isValidName || description.GetLength() > kMaxDescriptionLength) {
    RefuseName(IDS_INVALID_CHARACTER, MB_ICONEXCLAMATION);
    return false;
  }
  if (description.IsEmpty() &&
      ShowMessage(this, IDS_ASK_NO_DESCRIPTION, IDS_WARNING, MB_OKCANCEL | MB_ICONQUESTION,
                  IDS_ASK_NO_DESCRIPTION) != IDOK) {
    GotoDlgCtrl(m_editName);
    return false;
  }
  return true;
}

void CDialogNewObject::RefuseName(UINT textId, UINT icon) {
  ShowMessage(this, textId, IDS_ERROR, MB_OK | icon, textId);
  GotoDlgCtrl(m_editName);
}

// ---- Add Access Point ----

CDialogAddLogNames::CDialogAddLogNames(CPropPageDevice& page)
    : CDialogNewObject(IDD_ADD_LOG_NAME, page) {}

BOOL CDialogAddLogNames::OnInitDialog() {
  BindFields(IDC_NEW_LOG_NAME, IDC_NEW_LOG_NAME_DESC);
  m_editName.SetFocus();
  // FALSE keeps the focus that was just set; TRUE would let Windows choose the control.
  return FALSE;
}

void CDialogAddLogNames::OnOK() {
  const CString name = m_editName.GetText();
  TraceCall trace("name=%s", name);
  if (name.IsEmpty()) return OnCancel();
  if (!AcceptFields(IsValidLogName(name))) return;

  CRegBuffer& buffer = m_pPage->m_regBuffer;
  // The create call is also the test for duplicates. It comes before the description is written,
  // so that an existing access point keeps its own.
  if (buffer.LogNameCreate(name) == WQSP_ERR_KEY_EXISTS) {
    return RefuseName(IDS_LOG_NAME_EXISTS, MB_ICONHAND);
  }
  buffer.LogNameSetValue(name, kValueDescText, m_editDescription.GetText());
  m_pPage->m_sLogNameName = name;
  EndDialog(IDOK);
}

// ---- Copy Interface Parameter Set ----

CDialogCopyLogDevice::CDialogCopyLogDevice(CPropPageDevice& page)
    : CDialogNewObject(IDD_COPY_LOG_DEVICE, page), m_sSourceLogDevice(page.SelectedLogDevice()) {}

BOOL CDialogCopyLogDevice::OnInitDialog() {
  BindFields(IDC_NEW_LOG_DEVICE, IDC_LOG_DEVICE_DESC);
  GetDlgItem(IDC_COPY_FROM).SetText(FormatResString(IDS_COPYING_FROM, m_sSourceLogDevice));

  const CRegBuffer& buffer = m_pPage->m_regBuffer;
  CString description;
  // An unsaved copy has the description that OnOK wrote to the buffer; another set without a
  // stored one offers its default text.
  if (!ReadStoredDescription(buffer, m_sSourceLogDevice, description)) {
    const bool isUnsaved = buffer.IsUnsavedCopy(m_sSourceLogDevice);
    buffer.LogDeviceQuerySubValue(m_sSourceLogDevice,
                                  isUnsaved ? kValueDescText : kValueDescDefault, &description);
  }
  m_editDescription.SetText(description);
  m_editName.SetFocus();
  return FALSE;
}

void CDialogCopyLogDevice::OnOK() {
  const CString name = m_editName.GetText();
  TraceCall trace("source=%s name=%s", m_sSourceLogDevice, name);
  if (IsBlank(name)) return OnCancel();
  if (!AcceptFields(IsValidLogDeviceName(name))) return;

  CRegBuffer& buffer = m_pPage->m_regBuffer;
  const LONG result = buffer.LogDeviceCopy(m_sSourceLogDevice, name);
  if (result == WQSP_ERR_KEY_EXISTS) return RefuseName(IDS_LOG_DEVICE_EXISTS, MB_ICONHAND);
  if (result != ERROR_SUCCESS) return ShowFailure(this, IDS_COPY_FAILED, result);

  // These writes follow the copy, so that the new set has its own values whatever the source
  // holds.
  buffer.LogDeviceSetSubValue(name, kValueDescText, m_editDescription.GetText());
  buffer.LogDeviceSetSubValue(name, kValueCopyFromLogDevice, m_sSourceLogDevice);
  buffer.LogDeviceSetSubValue(name, kValueIsStandard, kFalse);
  m_pPage->m_sLogDevice = name;
  EndDialog(IDOK);
}
