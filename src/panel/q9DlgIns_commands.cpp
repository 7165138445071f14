// Installing and removing an interface, numbering new boards, and the restart that a board needs.
#include <algorithm>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "config/open_connections.h"
#include "framework/handle.h"
#include "panel/messages.h"
#include "panel/q9DlgIns.h"
#include "panel/q9ixaPge.h"
#include "panel/q9ixatdx.h"
#include "pipe/Q9IxaMailSlot.h"
#include "q9ixatdx/board.h"
#include "q9ixatdx/boards.hpp"
#include "q9ixatdx/maintenance.hpp"
#include "q9ixatdx/strings.hpp"
#include "q9ixatdx/values.hpp"
#include "services/Compatib_boards.h"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_language.h"
#include "services/q9ixaSS_mapping.h"
#include "services/q9ixaacc.h"
#include "services/running_mode.h"

namespace {

constexpr char kValueInstallerActive[] = "InstallerAktiv";
constexpr char kValueRestartRequest[] = "RestartRequest";
constexpr char kRestartRequestShutdown[] = "Shutdown";
constexpr char kKeyDriverDefinitions[] = R"(SOFTWARE\VORMANT\TAVRI\DefDevices\NT_Services)";
constexpr char kKeySetupOfZolma[] = R"(SOFTWARE\VORMANT\ZOLMA\2.0\General\Setup)";
constexpr char kValueRestart[] = "Restart";

// The system's folder of network connections has this caption in every language.
constexpr char kNetworkFolderCaption[] = "Netzwerk- und DF\xDC-Verbindungen";
constexpr int kNetworkFolderLooks = 10;
constexpr DWORD kNetworkFolderPause = 1000;

CString HardwareIdOf(const char* deviceId) {
  const CString hardwareId = RegText(DefinitionKey(deviceId), kValueHardwareId);
  return hardwareId.IsEmpty() ? CString(deviceId) : hardwareId;
}

// As the server takes it: one letter.
CString CurrentLanguageText() {
  const char letter = CurrentLanguageLetter();
  return {&letter, 1};
}

// Without the privilege, which a process does not hold enabled by default, Windows refuses.
LONG EnableShutdownPrivilege() {
  UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Put())) {
    return GetLastError();
  }
  TOKEN_PRIVILEGES privileges = {};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) ||
      !AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr)) {
    return GetLastError();
  }
  // ERROR_NOT_ALL_ASSIGNED when the account lacks the privilege.
  return GetLastError();
}

LONG RestartWindows(UINT how) {
  if (const LONG result = EnableShutdownPrivilege()) return result;
  constexpr DWORD kReason =
      SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION | SHTDN_REASON_FLAG_PLANNED;
  return ExitWindowsEx(how, kReason) ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

// ---- Steps that both commands share ----

// Asked unless the user could not save anyway. False for Cancel.
bool CDialogInstallDevices::AskSaveFirst() {
  if (m_bUseRights && m_pUac->IsReadOnly()) return true;
  if (!m_pDevicePage->m_regBuffer.m_bEdited) return true;
  return ShowMessage(this, IDS_ASK_SAVE_FIRST, IDS_WARNING, MB_OKCANCEL | MB_ICONQUESTION,
                     IDS_ASK_SAVE_FIRST) == IDOK;
}

// False when the command is to end: the user cancelled, or the buffer could not be written.
bool CDialogInstallDevices::SaveBuffer() {
  const SaveResult result = m_pDevicePage->m_regBuffer.WQSP_RegistryWrite(this);
  if (result == SaveResult::kCancelled) return false;
  m_bRegChanged = TRUE;
  return result != SaveResult::kFailed;
}

// The entry that a value of the definition names. A value without a function is reported.
std::optional<EntryName> CDialogInstallDevices::ReadEntry(const CString& sDeviceID,
                                                          const char* valueName) {
  CString value;
  if (Q9RegGetValue(DefinitionKey(sDeviceID), valueName, value) != ERROR_SUCCESS) return {};
  auto entry = EntryName::Parse(value);
  if (entry && !entry->library.IsEmpty() && !entry->function.IsEmpty()) return entry;
  ShowMessage(this, FormatResString(IDS_CANNOT_START_FILE, value), IDS_ERROR, MB_OK | MB_ICONHAND,
              IDS_CANNOT_START_FILE);
  return {};
}

// The dialog's own connection, made at its first use. Null, after telling the user, when it fails.
CQ9IxaMailSlot* CDialogInstallDevices::Connection(UINT failureId) {
  if (m_pMailSlot) return m_pMailSlot.get();
  auto connection = std::make_unique<CQ9IxaMailSlot>();
  if (const LONG result = connection->Initialize()) {
    ReportResult(result, failureId);
    return nullptr;
  }
  m_pMailSlot = std::move(connection);
  return m_pMailSlot.get();
}

// A connection whose pipe broke is dropped, so that the next command makes a new one.
LONG CDialogInstallDevices::CheckConnection(LONG result) {
  if (m_pMailSlot && !m_pMailSlot->IsConnected()) m_pMailSlot.reset();
  return result;
}

// Nothing when the entry could not be called; the user has been told.
std::optional<LONG> CDialogInstallDevices::RunInstaller(const EntryName& entry,
                                                        const CString& sDeviceID) {
  if (m_bUseRights) {
    CQ9IxaMailSlot* connection = Connection(IDS_INSTALL_FAILED);
    if (!connection) return {};
    return CheckConnection(connection->SendInstall(sDeviceID, CurrentLanguageText()));
  }
  const LoadedEntry<Q9_INSTALLER_ENTRY> installer(entry, IDS_ERROR);
  if (!installer) {
    if (installer.Result() == WQSP_ERR_CANT_START_DLL) ReportMissingEntry(entry);
    return {};
  }
  return installer(HardwareIdOf(sDeviceID), sDeviceID, theApp.m_sLangExt, m_hWnd);
}

std::optional<LONG> CDialogInstallDevices::RunRemoval(const EntryName& entry,
                                                      const CString& sDeviceID,
                                                      const CString& sBoard) {
  if (m_bUseRights) {
    CQ9IxaMailSlot* connection = Connection(IDS_REMOVE_FAILED);
    if (!connection) return {};
    return CheckConnection(connection->SendDeinstall(sDeviceID, CurrentLanguageText(), sBoard));
  }
  const LoadedEntry<Q9_REMOVAL_ENTRY> removal(entry, IDS_ERROR);
  if (!removal) {
    if (removal.Result() == WQSP_ERR_CANT_START_DLL) ReportMissingEntry(entry);
    return {};
  }
  return removal(HardwareIdOf(sDeviceID), sDeviceID, theApp.m_sLangExt, m_hWnd, sBoard);
}

void CDialogInstallDevices::ReportMissingEntry(const EntryName& entry) {
  ShowMessage(this, FormatResString(IDS_CANNOT_START_FILE, entry.library + ',' + entry.function),
              IDS_ERROR, MB_OK | MB_ICONHAND, IDS_CANNOT_START_FILE);
}

// Gives every new board of the definition its number, and returns the last of them.
std::optional<CDialogInstallDevices::NewBoard> CDialogInstallDevices::NumberNewBoards(
    const CString& sDeviceID) {
  std::optional<NewBoard> last;
  for (NewBoard found; WQSP_BoardFindNew(sDeviceID, &found.board, &found.display) == 0;) {
    last = found;
    m_sSelectedBoard = found.display;
  }
  return last;
}

// Any set of the same kind of board counts, since a removal may renumber the others.
bool CDialogInstallDevices::IsInterfaceInUse(const CString& sDeviceID) const {
  for (const CString& set : RegSubKeys(kKeyLogDevices)) {
    CString deviceId;
    if (WQSP_LogDeviceGetValue(set, kValueDeviceId, &deviceId) != ERROR_SUCCESS) continue;
    if (EqualsNoCase(deviceId, sDeviceID) && OpenConnectionsOfLogDevice(set) > 0) return true;
  }
  return false;
}

void CDialogInstallDevices::ReportResult(LONG result, UINT failureId) {
  switch (result) {
    case ERROR_SUCCESS:
    case ERROR_CANCELLED:  // the user has changed his mind
    case WQSP_RESTART_NEEDED:
      return;
    case ERROR_ACCESS_DENIED:
      ShowMessage(this, IDS_NO_INSTALL_RIGHTS, IDS_ERROR, MB_OK | MB_ICONHAND,
                  IDS_NO_INSTALL_RIGHTS);
      return;
    default:
      ShowFailure(this, failureId, result);
  }
}

void CDialogInstallDevices::RefillAfterCommand() {
  Fill();
  m_pDevicePage->DlgAktualisiere();
  SetFocus();
}

// ---- Install ----

void CDialogInstallDevices::OnInstallDevices() {
  if (!GetSelDevice() || !DeviceIDInstallable(m_sSelectedDevice)) return;
  const CString deviceId = m_sSelectedDevice;
  TraceCall trace("deviceId=%s", deviceId);
  const auto entry = ReadEntry(deviceId, kValueInstaller);
  if (!entry || !AskSaveFirst()) return;
  if (IsInEthernetRange(deviceId)) {
    MessageBoxA(m_hWnd, sLoadResString(IDS_INSTALL_TAKES_MINUTES), sLoadResString(IDS_WARNING),
                MB_OK | MB_ICONEXCLAMATION);
  }
  if (!SaveBuffer()) return;

  // A protocol's installer opens the system's own dialogs, and the mark tells ours to keep still.
  const bool isProtocol = IsProtocol(deviceId);
  const CString definition = DefinitionKey(deviceId);
  if (isProtocol) Q9RegSetValue(definition, kValueInstallerActive, kTrue);
  const ScopeExit unmark([&] {
    if (isProtocol) Q9RegDelValue(definition, kValueInstallerActive);
  });
  m_bBusy = TRUE;
  const ScopeExit idle([this] { m_bBusy = FALSE; });

  const std::optional<LONG> result = RunInstaller(*entry, deviceId);
  if (!result) return;
  m_bRegChanged = TRUE;
  // Before the plausibility check, which would number the new boards without telling us. A
  // protocol's installer hands over to the system's own dialogs, which may still be at work, so its
  // boards are left to take their numbers with their parameter sets.
  const std::optional<NewBoard> newBoard = isProtocol ? std::nullopt : NumberNewBoards(deviceId);
  if (!m_bUseRights) WQSP_Plausibilitaet(TRUE);
  if (isProtocol) return ReportResult(*result, IDS_INSTALL_FAILED);

  if (newBoard) {
    WQSP_MapNewLogDevice(m_pDevicePage->m_sLogNameName, deviceId, newBoard->board,
                         newBoard->display);
  }
  if (*result == WQSP_RESTART_NEEDED) CheckRestart(deviceId);
  ReportResult(*result, IDS_INSTALL_FAILED);
  RefillAfterCommand();
  FocusAfterInstall(deviceId);
}

void CDialogInstallDevices::FocusAfterInstall(const CString& sDeviceID) {
  if (const int row = m_listInstBoards.GetCurSel(); row >= 0) {
    m_listInstBoards.SetFocus();
    m_listInstBoards.EnsureVisible(row);
  } else if (const auto first = std::ranges::find(m_boardList, sDeviceID, &CBoardInfo::m_sDeviceID);
             first != m_boardList.end()) {
    // By the record: another definition's row may have the same text but for case.
    const int found =
        FindRow(m_listInstBoards, [&](const CBoardInfo& record) { return &record == &*first; });
    if (found >= 0) {
      m_listInstBoards.SetCurSel(found);
      m_listInstBoards.SetFocus();
    }
  }
  if (const int row = m_listDevices.GetCurSel(); row >= 0) {
    m_listDevices.SetFocus();
    m_listDevices.EnsureVisible(row);
    m_listDevices.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  }
}

// ---- Remove ----

void CDialogInstallDevices::OnDeinstallDevices() {
  const int row = m_listInstBoards.GetCurSel();
  if (!GetSelInstBoard()) return;
  const CString deviceId = m_sSelectedDevice;
  const CString number = m_sSelectedBoard;
  TraceCall trace("deviceId=%s number=%s", deviceId, number);
  if (!IsRemovable()) return;
  const auto entry = ReadEntry(deviceId, kValueDeinstaller);
  if (!entry) return;

  const CString name =
      m_listInstBoards.GetItemText(row, 0) + " <" + m_listInstBoards.GetItemText(row, 1) + '>';
  if (ShowMessage(this, FormatResString(IDS_ASK_REMOVE_INTERFACE, name), IDS_WARNING,
                  MB_YESNO | MB_ICONQUESTION, IDS_ASK_REMOVE_INTERFACE) != IDYES) {
    return;
  }
  if (IsInterfaceInUse(deviceId)) {
    ShowMessage(this, IDS_REMOVE_IN_USE, IDS_ERROR, MB_OK | MB_ICONHAND, IDS_REMOVE_IN_USE);
    return;
  }
  if (!AskSaveFirst()) return;
  // Without a board the removal would take every board of the definition.
  const CString board = WQSP_BoardGetBoard(deviceId, number);
  if (board.IsEmpty()) {
    ShowMessage(this, FormatResString(IDS_BOARD_NOT_FOUND, name), IDS_ERROR, MB_OK | MB_ICONHAND);
    return;
  }
  if (!SaveBuffer()) return;

  m_bBusy = TRUE;
  const ScopeExit idle([this] { m_bBusy = FALSE; });
  const std::optional<LONG> result = RunRemoval(*entry, deviceId, board);
  if (!result) return;
  if (!m_bUseRights) WQSP_Plausibilitaet(TRUE);
  m_bRegChanged = TRUE;
  if (*result == ERROR_SUCCESS && IsProtocol(deviceId)) {
    WaitWhileNetworkPanelIsUp();
    return;
  }
  ReportResult(*result, IDS_REMOVE_FAILED);
  RefillAfterCommand();
  FocusAfterRemoval(row);
}

void CDialogInstallDevices::FocusAfterRemoval(int removedRow) {
  if (const int row = m_listDevices.GetCurSel(); row >= 0) {
    m_listDevices.SetFocus();
    m_listDevices.EnsureVisible(row);
    m_listDevices.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  } else if (const int board = m_listInstBoards.GetCurSel(); board >= 0) {
    m_listInstBoards.SetFocus();
    m_listInstBoards.EnsureVisible(board);
  } else {
    m_listInstBoards.SetCurSel(removedRow);
  }
}

// ---- Restart ----

void CDialogInstallDevices::CheckRestart(const CString& sDeviceID) {
  CString driver;
  CString request;
  if (Q9RegGetValue(DefinitionKey(sDeviceID), kValuePrimaryDriver, driver) != ERROR_SUCCESS ||
      Q9RegGetValue(sKeyConcat(kKeyDriverDefinitions, driver, kSubKeyNdi), kValueRestartRequest,
                    request) != ERROR_SUCCESS) {
    return;
  }
  // The set-up program restarts when it has finished.
  if (m_pDevicePage->m_bSetupMode) {
    EnsureKey(kKeySetupOfZolma);
    Q9RegSetValue(kKeySetupOfZolma, kValueRestart, kTrue);
    return;
  }
  const bool shutdown = EqualsNoCase(request, kRestartRequestShutdown);
  const UINT question = shutdown ? IDS_ASK_SHUTDOWN : IDS_ASK_RESTART;
  if (ShowMessage(this, question, IDS_RESTART_CAPTION, MB_YESNO | MB_ICONQUESTION, question) !=
      IDYES) {
    return;
  }
  if (const LONG result = RestartWindows(shutdown ? EWX_SHUTDOWN : EWX_REBOOT))
    ShowFailure(this, IDS_RESTART_FAILED, result);
}

int CDialogInstallDevices::WaitWhileNetworkPanelIsUp() {
  HWND folder = nullptr;
  for (int look = 0; look < kNetworkFolderLooks && !folder; ++look) {
    folder = FindWindowA(nullptr, kNetworkFolderCaption);
    Sleep(kNetworkFolderPause);
  }
  if (folder) {
    SetActiveWindow(folder);
    SetForegroundWindow(folder);
  }
  return 0;
}
