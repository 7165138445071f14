/*
 * Drives the page from its opening, through the user's input, to the saving of its edit buffer.
 * OnInitDialog loads m_regBuffer, fills the boxes from it and selects the access point and network
 * type that were asked for. OnCommand and OnNotify then pass input to handlers that edit the
 * buffer. Leaving the page or applying the sheet leads to Save, which asks about changed access
 * paths before it writes. m_sLogNameName and m_lstAccessPaths carry the selection and the
 * assignments as loaded from one stage to the next.
 */
#include "panel/q9ixaPge.h"

#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "framework/wait_cursor.h"
#include "panel/messages.h"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_command_line.h"
#include "services/q9ixaSS_definitions.h"
#include "services/running_mode.h"

namespace {

constexpr char kParameterSilent[] = "silent";
constexpr int kProgressSteps = 5;

}  // namespace

CPropPageDevice::CPropPageDevice()
    : CPropertyPage(IDD_DEVICE_PAGE), m_sNetTypeName(sLoadResString(IDS_ALL)) {}

// The button IDC_DELETE_LOG_NAME has no member here; LogNameEnableRemoveButton fetches it with
// GetDlgItem.
void CPropPageDevice::DoDataExchange() {
  Bind(m_cbLogNames, IDC_LOG_NAMES);
  Bind(m_cbNetTypes, IDC_NET_TYPES);
  Bind(m_stLogNameDesc, IDC_LOG_NAME_DESC);
  Bind(m_stLogDevice, IDC_LOG_DEVICE_USED);
  Bind(m_lbLogDevices, IDC_LOG_DEVICES);
  Bind(m_editDescription, IDC_LOG_DEVICE_DESC);
  Bind(m_btnAddLogName, IDC_ADD_LOG_NAME);
  Bind(m_btnMap, IDC_MAP);
  Bind(m_btnProperties, IDC_PROPERTIES);
  Bind(m_btnDiagnosis, IDC_DIAGNOSIS);
  Bind(m_btnCopy, IDC_COPY);
  Bind(m_btnDelete, IDC_DELETE_LOG_DEVICE);
  Bind(m_btnStandard, IDC_STANDARD);
  Bind(m_btnInstall, IDC_SELECT_INTERFACES);
}

// Both messages are only observed, so the result is false even after they have been acted on.
bool CPropPageDevice::OnMessage(UINT message, WPARAM, LPARAM, LRESULT&) {
  if (message == WM_DESTROY) OnDestroy();
  if (message == WM_PAINT && m_bStartInstDirectly) OfferInstallation();
  return false;
}

bool CPropPageDevice::OnCommand(int id, int code) {
  // Combo boxes count only when their selection changes, buttons only when clicked. Opening the
  // drop-down list, for instance, is ignored.
  const bool isComboBox = id == IDC_LOG_NAMES || id == IDC_NET_TYPES;
  if (code != (isComboBox ? CBN_SELCHANGE : BN_CLICKED)) return false;
  switch (id) {
    case IDC_LOG_NAMES:
      OnSelchangeLogNames();
      return true;
    case IDC_NET_TYPES:
      OnSelchangeNetType();
      return true;
    case IDC_ADD_LOG_NAME:
      OnButtonAddLogName();
      return true;
    case IDC_DELETE_LOG_NAME:
      OnButtonDelLogName();
      return true;
    case IDC_MAP:
      MapLogDevice();
      return true;
    case IDC_COPY:
      OnButtonLogDeviceCopy();
      return true;
    case IDC_DELETE_LOG_DEVICE:
      OnButtonLogDeviceDelete();
      return true;
    case IDC_DIAGNOSIS:
      OnButtonDiagnosis();
      return true;
    case IDC_SELECT_INTERFACES:
      OnButtonInstall();
      return true;
    case IDC_PROPERTIES:
      OnButtonProperties();
      return true;
    default:
      return false;
  }
}

bool CPropPageDevice::OnNotify(NMHDR& header, LRESULT&) {
  if (header.idFrom != IDC_LOG_DEVICES) return false;
  switch (header.code) {
    case LVN_ITEMCHANGED:
      // Without m_bSelecting, a selection made by the page itself would count as the user's choice
      // and could run into MapLogDevice, with its questions and a changed assignment.
      if (!m_bSelecting && SelectsARow(header)) OnSelchangeLogDevices();
      return true;
    case NM_DBLCLK:
      if (m_pUac->IsReadOnly()) return true;
      OnButtonProperties();
      m_lbLogDevices.SetFocus();
      return true;
    case LVN_GETINFOTIPA:
      OnInfoTip(reinterpret_cast<NMLVGETINFOTIPA&>(header));
      return true;
    default:
      return false;
  }
}

// ---- Starting and ending ----

BOOL CPropPageDevice::OnInitDialog() {
  TraceCall trace("logName=%s netType=%s", m_sLogNameName, m_sNetTypeName);
  m_regBuffer.m_bReadOnly = !m_pUac->CanChangeConfiguration();
  // LogNameSelect treats a disabled box as a fixed access point only for users who may change the
  // mapping. For the others a missing name leads to a fallback, not to a failure.
  if (!m_pUac->CanChangeBoardMapping()) m_bEnableLogNameCB = FALSE;
  SetDiagnosisButton();
  m_tips.Attach(m_lbLogDevices.m_hWnd);

  StartProgress();
  const bool loaded = LoadAndFill();
  // After a failed load nothing is selected, so the error code that SelectWhatWasAskedFor would
  // set is set below instead.
  const bool selected = loaded && SelectWhatWasAskedFor();
  DeleteProgress();

  if (!loaded) {
    m_lResult = WQSP_ERR_KEY_NOT_FOUND;
    m_bStartInstDirectly = FALSE;
  }
  if (!selected) return FALSE;
  if (g_bUpdateMode) {
    if (m_regBuffer.LogDevices().empty()) m_bStartInstDirectly = TRUE;
  } else if (g_bReadOnly) {
    // The flag is a member because OfferInstallation can run this method a second time.
    ShowReadOnlyNote(this, m_bReadOnlyWarning);
    m_btnDelete.Enable(false);
  }
  return FALSE;
}

bool CPropPageDevice::LoadAndFill() {
  ShowStep(IDS_LOADING_DATA);
  const bool loaded = LoadBuffer();
  ShowStep(IDS_LOADING_ASSIGNMENTS);

  ShowStep(IDS_LOADING_LOG_NAMES);
  LogNamesFillBox();
  m_cbLogNames.Enable(m_bEnableLogNameCB);
  NetTypesFillBox();

  ShowStep(IDS_LOADING_LOG_DEVICES);
  LogDeviceFillBox(m_sNetTypeName);
  return loaded;
}

bool CPropPageDevice::LoadBuffer() {
  {
    // The inner block ends the wait cursor before a failure message can appear.
    const CWaitCursor wait;
    m_regBuffer.WQSP_RegistryRead();
  }
  // Taken straight after reading, before LogNamesFillBox clears broken links and before the user
  // can edit. CheckAccessPaths compares the buffer with this state.
  m_lstAccessPaths = AccessPaths(m_regBuffer);
  if (m_regBuffer.IsLoaded()) return true;

  DeleteProgress();  // it would cover the message
  ShowFailure(this, IDS_LOAD_FAILED, m_regBuffer.LoadResult());
  return false;
}

// False when the caller's fixed access point, or its network type, is not there.
bool CPropPageDevice::SelectWhatWasAskedFor() {
  if (m_sLogNameName.IsEmpty()) ReadText(m_sLogNameName, GetCurrentLogName);
  if (!LogNameSelect(m_sLogNameName)) {
    // The fixed access point is missing. The box, which LoadAndFill has disabled, is opened so
    // that the user can pick another one, and no install dialog follows.
    m_bStartInstDirectly = FALSE;
    m_cbLogNames.Enable(true);
  } else if (NetTypeSelect()) {
    return true;
  }
  m_lResult = WQSP_ERR_KEY_NOT_FOUND;
  return false;
}

void CPropPageDevice::StartProgress() {
  if (!m_bShowProgress) return;
  const bool silent = WQSP_GetCmdLineParameter(m_sCmdLine, kParameterSilent, nullptr) == 0;
  m_pProgress = std::make_unique<CQ9IXATUP>(sLoadResString(IDS_PANEL_TITLE), 0, kProgressSteps,
                                            !silent, m_pUac->IsReadOnly());
  if (silent) m_pProgress->ResetCreated();
}

void CPropPageDevice::ShowStep(UINT textId) {
  // There is no progress window when m_bShowProgress is off or once LoadBuffer has removed it to
  // show a failure, yet the remaining steps still call this.
  if (m_pProgress) m_pProgress->SetTitleId(textId);
}

void CPropPageDevice::ShowDetail(const CString& text) {
  if (m_pProgress) m_pProgress->SetStatusText(text);
}

// Once, when the page is first seen: the install dialog, then the page anew. A page that is still
// without sets would otherwise bring the dialog back at every paint.
void CPropPageDevice::OfferInstallation() {
  // Cleared before the modal dialog opens, because the page can be painted while that is up and
  // would offer the installation again.
  m_bStartInstDirectly = FALSE;
  OnButtonInstall();
  // This reads the configuration again, so that newly installed boards are listed.
  OnInitDialog();
  m_bStartInstDirectly = FALSE;
}

void CPropPageDevice::DlgAktualisiere() {
  TraceCall trace("");
  LogNamesFillBox();
  LogDeviceFillBox(m_sNetTypeName);
  // Comes last because LogNameSelect looks the name up in the filled box and then shows its
  // assignment in the list of sets.
  LogNameSelect(m_sLogNameName);
}

// Remembers the selected access point however the sheet is closed, Cancel included. Users without
// the right to change the configuration get the value in their own registry branch.
void CPropPageDevice::OnDestroy() {
  if (m_pUac->CanChangeConfiguration()) {
    WQSP_SpecialSetValue(kServiceValueCurrentLogName, m_sLogNameName);
    return;
  }
  Q9BRegCreateKey(HKEY_CURRENT_USER, kKeyRoot);
  Q9BRegSetValue(HKEY_CURRENT_USER, kKeyRoot, kServiceValueCurrentLogName, m_sLogNameName);
}

// ---- Saving ----

BOOL CPropPageDevice::OnKillActive() { return Save(); }

BOOL CPropPageDevice::OnApply() {
  TraceCall trace("");
  // TRUE lets the sheet close for users who have nothing to save.
  if (!m_pUac->CanChangeConfiguration()) return TRUE;
  // The page that OK was pressed on has just been left, and its questions have been answered.
  const auto active = reinterpret_cast<HWND>(CWnd(GetParent(m_hWnd)).Send(PSM_GETCURRENTPAGEHWND));
  // If another page is active, this one was not left by the current OK or Apply, so it saves here.
  // A refusal also holds back the update below.
  if (active != m_hWnd && !Save()) return FALSE;
  WQSP_Aut9_Update();
  return TRUE;
}

// False when the user is to stay on the page, with all edits.
bool CPropPageDevice::Save() {
  TraceCall trace("");
  if (!m_pUac->CanChangeConfiguration()) return true;
  // Asked before anything is written, so a cancel leaves both the buffer and the configuration as
  // they were.
  if (CheckAccessPaths()) return false;
  const SaveResult result = m_regBuffer.WQSP_RegistryWrite(this);
  // Objects that could not be deleted are back in the buffer, so the user stays and sees them.
  if (result == SaveResult::kPartlySaved || result == SaveResult::kFailed) DlgAktualisiere();
  // Declining to save also lets the user leave; only a cancel, a partial save or a failure keeps
  // the page open.
  return result == SaveResult::kSaved || result == SaveResult::kDeclined;
}

// Tells the user which access paths have changed. TRUE when the user cancels.
BOOL CPropPageDevice::CheckAccessPaths() {
  const CString lines = ChangedAccessPaths(m_regBuffer, m_lstAccessPaths);
  if (!lines.IsEmpty() &&
      ShowMessage(this, FormatResString(IDS_ACCESS_PATHS_MODIFIED, lines), IDS_WARNING,
                  MB_OKCANCEL | MB_ICONQUESTION, IDS_ACCESS_PATHS_MODIFIED) != IDOK) {
    // The loaded state is kept here, so the next attempt to leave asks again.
    return TRUE;
  }
  // Once confirmed, the old state is dropped. LoadBuffer sets it anew, as does deleting a set that
  // other access points used.
  m_lstAccessPaths.clear();
  return FALSE;
}
