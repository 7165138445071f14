// The frame of the install dialog: its lists, their selection and buttons, its refresh on changes
// and its end.
#include "panel/q9DlgIns.h"

#include <cstring>
#include <utility>

#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/q9reg.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "panel/hardware_resources.h"
#include "panel/messages.h"
#include "panel/q9ixaPge.h"
#include "panel/registry_watch.h"
#include "pipe/Q9IxaMailSlot.h"
#include "q9ixatdx/boards.hpp"
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_definitions.h"
#include "services/running_mode.h"

namespace {

constexpr char kValueStillInstallable[] = "StillInstallable";
constexpr char kValuePnPW2K[] = "PnPW2K";
constexpr char kValuePnP[] = "PnP";
constexpr char kValuePnPDeinstaller[] = "PnP_Deinstaller";
constexpr char kDescriptionLanguage[] = "de";
constexpr char kOnlyReadyBoards[] = "1";

constexpr UINT_PTR kRefreshTimer = 4;
constexpr UINT kRefreshDelay = 1000;  // ms: a burst of changes gives one refill

// As the configuration server counts the states of boards.
bool IsReady(DWORD state) { return state == 0 || state == 500 || state == 512; }
bool HasWarning(DWORD state) {
  return state == 128 || state == 256 || state == 1024 || state == 2048;
}

// The page's list of sets reads the same value.
bool IsOnlyReadyBoardsMode() {
  CString mode;
  const LONG result = ReadText(mode, [](char* buffer, DWORD* size) {
    return WQSP_SpecialGetValue(kServiceValueBoardDispMode, buffer, size);
  });
  return result == ERROR_SUCCESS && EqualsNoCase(mode, kOnlyReadyBoards);
}

CString Attribute(const char* deviceId, const char* name) {
  CString value;
  WQSP_GetBoardAttribute(deviceId, name, &value);
  return value;
}

// Our server names a board by its key; then the row shows the definition's alias and the number.
CString RowTextOf(const InstalledBoard& board) {
  if (board.name.Find('\t') >= 0) return board.name;
  CString alias = board.name;
  WQSP_GetBoardAttribute(board.deviceId, kValueAlias, &alias);
  return BoardRowText(alias, board.map);
}

}  // namespace

CDialogInstallDevices::CDialogInstallDevices(CPropPageDevice& page)
    : CDialog(IDD_INSTALL, &page), m_pDevicePage(&page) {}

CDialogInstallDevices::~CDialogInstallDevices() = default;

void CDialogInstallDevices::DoDataExchange() {
  Bind(m_cbOnlyReadyBoards, IDC_ONLY_READY_BOARDS);
  Bind(m_listInstBoards, IDC_INSTALLED_BOARDS);
  Bind(m_listDevices, IDC_AVAILABLE_BOARDS);
  Bind(m_btnRemove, IDC_REMOVE);
  Bind(m_btnInstall, IDC_INSTALL);
  Bind(m_btnResources, IDC_RESOURCES);
  Bind(m_editDescription, IDC_BOARD_DESC);
}

BOOL CDialogInstallDevices::OnInitDialog() {
  TraceCall trace("");
  // The board's own dialog for its resources is not offered here.
  m_btnResources.Show(false);
  Fill();
  return TRUE;
}

void CDialogInstallDevices::Fill() {
  TraceCall trace("selectedDevice=%s selectedBoard=%s", m_sSelectedDevice, m_sSelectedBoard);
  m_bInitDialog = TRUE;
  // A mode that cannot be read leaves the box as it is.
  if (IsOnlyReadyBoardsMode()) m_cbOnlyReadyBoards.SetCheck(true);

  // No row refers to a record of an earlier fill any more.
  m_listInstBoards.ResetContent();
  m_listDevices.ResetContent();
  m_boardList.clear();
  m_listInstBoards.InsertColumn(1, sLoadResString(IDS_COLUMN_BOARD_NUMBER), LVCFMT_LEFT, -1, 0);
  m_listInstBoards.SetColumnHeading(0, sLoadResString(IDS_COLUMN_BOARD));
  m_listDevices.SetColumnHeading(0, sLoadResString(IDS_COLUMN_BOARD));

  WQSP_BoardScan();
  FillInstalledBoards();
  FillAvailableBoards();
  m_bInitDialog = FALSE;

  // Until a row is chosen, and for good when both lists are empty.
  DisableCommands();
  PreSelect();
  SortLists();
  m_listDevices.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  if (!(m_bUseRights && m_pUac->CanBeLifted())) ShowReadOnlyNoteOnce();
  DecorateButtons();
}

void CDialogInstallDevices::FillInstalledBoards() {
  const bool onlyReady = m_cbOnlyReadyBoards.GetCheck();
  for (const InstalledBoard& board : InstalledBoards()) {
    if (onlyReady && !IsReady(board.state)) continue;
    const int icon =
        HasWarning(board.state) ? CListBoxHorScroll::kWarningIcon : CListBoxHorScroll::kBoardIcon;
    AddInstBoard(RowTextOf(board), board.deviceId, board.map, icon);
  }
}

void CDialogInstallDevices::FillAvailableBoards() {
  for (DWORD index = 0;; ++index) {
    char name[kTextCapacity] = {};
    char deviceId[kTextCapacity] = {};
    DWORD nameSize = sizeof name;
    DWORD deviceIdSize = sizeof deviceId;
    DWORD installed = 0;
    if (WQSP_EnumAvailableBoards(index, name, &nameSize, deviceId, &deviceIdSize, &installed) !=
        ERROR_SUCCESS) {
      return;
    }
    const int row = m_listDevices.AddString(name, nullptr, CListBoxHorScroll::kBoardIcon);
    if (row < 0) continue;
    const CBoardInfo& record = m_boardList.emplace_back(CBoardInfo{name, deviceId, name});
    m_listDevices.SetItemData(row, reinterpret_cast<LPARAM>(&record));
  }
}

void CDialogInstallDevices::AddInstBoard(const CString& sInstDisp, const CString& sDeviceID,
                                         const CString& sBoardDisp, int nIndex) {
  TraceCall trace("sInstDisp=%s sDeviceID=%s sBoardDisp=%s", sInstDisp, sDeviceID, sBoardDisp);
  const int row = m_listInstBoards.AddString(sInstDisp, sInstDisp, nIndex);
  if (row < 0) return;
  const CBoardInfo& record = m_boardList.emplace_back(CBoardInfo{sInstDisp, sDeviceID, sBoardDisp});
  m_listInstBoards.SetItemData(row, reinterpret_cast<LPARAM>(&record));
}

// The board that was just installed or selected, else its definition, else the first row. Rows are
// found by their records: the aliases of two definitions may differ only in case, or one may begin
// with the other.
void CDialogInstallDevices::PreSelect() {
  const auto ofDefinition = [this](const CBoardInfo& record) {
    return EqualsNoCase(record.m_sDeviceID, m_sSelectedDevice);
  };
  if (m_sSelectedBoard.IsEmpty()) {
    int row = FindRow(m_listDevices, ofDefinition);
    if (row < 0 && m_listDevices.GetItemCount() > 0) row = 0;
    if (m_listDevices.Select(row) >= 0) {
      OnSelchangeListDevices();
    } else {
      m_listInstBoards.SetCurSel(0);
      OnSelchangeListInstBoards();
    }
    return;
  }
  const auto ofBoard = [&](const CBoardInfo& record) {
    return ofDefinition(record) && record.m_sBoardDisp == m_sSelectedBoard;
  };
  if (m_listInstBoards.Select(FindRow(m_listInstBoards, ofBoard)) >= 0) {
    OnSelchangeListInstBoards();
    return;
  }
  m_listDevices.Select(FindRow(m_listDevices, ofDefinition));
  OnSelchangeListDevices();
}

const CBoardInfo* CDialogInstallDevices::RecordOf(const CListBoxHorScroll& list, int row) {
  if (row < 0) return nullptr;
  return reinterpret_cast<const CBoardInfo*>(list.GetItemData(row));
}

// ---- Sorting ----

int CALLBACK CDialogInstallDevices::CompareBoards(LPARAM lParam1, LPARAM lParam2,
                                                  LPARAM lParamSort) {
  const auto textOf = [](LPARAM data) {
    return data ? reinterpret_cast<const CBoardInfo*>(data)->m_sInstDisp.c_str() : "";
  };
  const bool ascending =
      reinterpret_cast<const CDialogInstallDevices*>(lParamSort)->m_bSortAscending;
  return ascending ? std::strcmp(textOf(lParam1), textOf(lParam2))
                   : std::strcmp(textOf(lParam2), textOf(lParam1));
}

// Rows of the same text keep the order that they have, so a sort either way leaves them in the
// order of the fill.
void CDialogInstallDevices::SortLists() {
  m_listDevices.SortRows(CompareBoards, reinterpret_cast<LPARAM>(this));
  m_listInstBoards.SortRows(CompareBoards, reinterpret_cast<LPARAM>(this));
}

// Every click sorts the other way than the one before, in whichever list.
void CDialogInstallDevices::OnColumnClick(CListBoxHorScroll& list) {
  list.SortRows(CompareBoards, reinterpret_cast<LPARAM>(this));
  m_bSortAscending = !m_bSortAscending;
}

// ---- Selection and buttons ----

BOOL CDialogInstallDevices::DeviceIDInstallable(const CString& sDeviceID) const {
  if (sDeviceID.IsEmpty()) return FALSE;
  const CString key = DefinitionKey(sDeviceID);
  if (RegText(key, kValueInstaller).IsEmpty()) return FALSE;
  CString stillInstallable;
  if (m_bUseRights && m_pUac->IsReadOnly()) {
    Q9BRegGetValue(HKEY_CURRENT_USER, key, kValueStillInstallable, stillInstallable);
  } else {
    Q9RegGetValue(key, kValueStillInstallable, stillInstallable);
  }
  return IsTrue(stillInstallable) && !IsTrue(RegText(key, kValuePnPW2K));
}

// The record knows the DeviceID: two definitions may have aliases that differ only in case.
BOOL CDialogInstallDevices::GetSelDevice() {
  const CBoardInfo* record = RecordOf(m_listDevices, m_listDevices.GetCurSel());
  if (!record) {
    m_sSelectedDevice.Empty();
    return FALSE;
  }
  m_sSelectedDevice = record->m_sDeviceID;
  m_sSelectedBoard.Empty();
  return TRUE;
}

BOOL CDialogInstallDevices::GetSelInstBoard() {
  const CBoardInfo* record = RecordOf(m_listInstBoards, m_listInstBoards.GetCurSel());
  if (!record) return FALSE;
  m_sSelectedDevice = record->m_sDeviceID;
  m_sSelectedBoard = record->m_sBoardDisp;
  return TRUE;
}

void CDialogInstallDevices::OnSelchangeListDevices() {
  if (m_bInitDialog) return;
  if (!GetSelDevice()) {
    m_btnInstall.Enable(false);
    return;
  }
  m_btnInstall.Enable(CanEnableButton(DeviceIDInstallable(m_sSelectedDevice)));
  m_btnRemove.Enable(false);
  m_btnResources.Enable(false);
  ShowDescription();
  m_listInstBoards.SetCurSel(-1);
  DecorateButtons();
}

void CDialogInstallDevices::OnSelchangeListInstBoards() {
  if (!GetSelInstBoard()) return;
  m_btnInstall.Enable(false);
  const bool removable = CanEnableButton(IsRemovable());
  m_btnRemove.Enable(removable);
  m_btnResources.Enable(removable && HasResources());
  ShowDescription();
  m_listDevices.SetCurSel(-1);
  DecorateButtons();
}

bool CDialogInstallDevices::IsRemovable() const {
  if (Attribute(m_sSelectedDevice, kValueDeinstaller).IsEmpty()) return false;
  return !IsTrue(Attribute(m_sSelectedDevice, kValuePnP)) ||
         IsTrue(Attribute(m_sSelectedDevice, kValuePnPDeinstaller));
}

bool CDialogInstallDevices::HasResources() const {
  const CString service = WQSP_BoardGetBoard(m_sSelectedDevice, m_sSelectedBoard);
  if (service.IsEmpty()) return false;
  const CString key = sKeyConcat(kKeyServices, service);
  if (Q9RegKeyExists(key, KEY_READ) != ERROR_SUCCESS) return false;
  return !IsTrue(RegText(sKeyConcat(key, kSubKeyNdi), kValueNoResources));
}

void CDialogInstallDevices::ShowDescription() {
  CString description;
  ReadText(description, [&](char* buffer, DWORD* size) {
    return WQSP_GetBoardAttributeLang(m_sSelectedDevice, kValueDescText, kDescriptionLanguage,
                                      buffer, size);
  });
  m_editDescription.SetText(description);
}

void CDialogInstallDevices::DisableCommands() {
  for (const CButton* button : {&m_btnInstall, &m_btnRemove, &m_btnResources})
    button->Enable(false);
}

BOOL CDialogInstallDevices::CanEnableButton(BOOL enableFlag) const {
  if (m_bUseRights)
    return (m_pUac->CanInstallDrivers() || m_pUac->CanBeLifted()) ? enableFlag : FALSE;
  return (g_bReadOnly || !g_bUpdateMode) ? FALSE : enableFlag;
}

void CDialogInstallDevices::DecorateButtons() {
  if (m_pUac->CanInstallDrivers()) return;
  for (const CButton* button : {&m_btnInstall, &m_btnRemove}) {
    button->MakeFlat();
    button->SetShield(true);
  }
}

void CDialogInstallDevices::ShowReadOnlyNoteOnce() {
  if (g_bReadOnly) ShowReadOnlyNote(this, m_bReadOnlyWarning);
}

void CDialogInstallDevices::OnCbOnlyReadyBoards() {
  WQSP_SpecialSetValue(kServiceValueBoardDispMode, Format("%d", m_cbOnlyReadyBoards.GetCheck()));
  Fill();
  m_pDevicePage->DlgAktualisiere();
}

// ---- Messages ----

bool CDialogInstallDevices::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  switch (message) {
    case kMessageRegNotify:
      OnRegNotify();
      result = 1;
      return true;
    case WM_TIMER:
      OnTimer();
      return true;
    default:
      return false;
  }
}

bool CDialogInstallDevices::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return false;
  switch (id) {
    case IDC_INSTALL:
      OnInstallDevices();
      return true;
    case IDC_REMOVE:
      OnDeinstallDevices();
      return true;
    case IDC_ONLY_READY_BOARDS:
      OnCbOnlyReadyBoards();
      return true;
    case IDC_RESOURCES:
      OnButtonResources();
      return true;
    default:
      return false;
  }
}

bool CDialogInstallDevices::OnNotify(NMHDR& header, LRESULT& result) {
  const bool isDevices = header.idFrom == IDC_AVAILABLE_BOARDS;
  if (!isDevices && header.idFrom != IDC_INSTALLED_BOARDS) return false;
  switch (header.code) {
    case LVN_ITEMCHANGED:
      if (SelectsARow(header)) isDevices ? OnSelchangeListDevices() : OnSelchangeListInstBoards();
      result = 0;
      return true;
    case LVN_COLUMNCLICK:
      OnColumnClick(isDevices ? m_listDevices : m_listInstBoards);
      return true;
    default:
      return false;
  }
}

// ---- Refresh and closing ----

void CDialogInstallDevices::OnRegNotify() {
  // A command refills the lists itself when it ends.
  if (m_bTerminating || m_bBusy) return;
  m_bRegChanged = TRUE;
  if (std::exchange(m_bTimerStarted, TRUE)) return;
  SetTimer(m_hWnd, kRefreshTimer, kRefreshDelay, nullptr);
}

void CDialogInstallDevices::OnTimer() {
  KillTimer(m_hWnd, kRefreshTimer);
  m_bTimerStarted = FALSE;
  if (m_bTerminating) return;
  // The fill chooses the selected row again by its record, since the change may have moved it.
  const bool hadSelection = m_listDevices.GetCurSel() >= 0 || m_listInstBoards.GetCurSel() >= 0;
  Fill();
  if (!hadSelection) {
    m_listDevices.SetCurSel(-1);
    m_listInstBoards.SetCurSel(-1);
    DisableCommands();
  }
  ShowReadOnlyNoteOnce();
}

BOOL CDialogInstallDevices::OnQueryEndSession() {
  TraceCall trace("regChanged=%d", m_bRegChanged);
  EndDialog(3);
  // The session ends with the sheet, so the page needs no new picture.
  if (m_bRegChanged) m_pDevicePage->LoadBuffer();
  return trace.Result(TRUE);
}

void CDialogInstallDevices::OnCancel() {
  TraceCall trace("regChanged=%d", m_bRegChanged);
  if (m_pMailSlot) {
    m_pMailSlot->Close();
    Sleep(10);
    m_pMailSlot.reset();
  }
  // Edits that the page had not saved are lost, but the page shows what the buffer holds now: after
  // a failed read that is nothing, and the user has been told.
  if (m_bRegChanged) {
    m_pDevicePage->LoadBuffer();
    m_pDevicePage->DlgAktualisiere();
  }
  m_bTerminating = TRUE;
  m_boardList.clear();
  EndDialog(IDCANCEL);
}
