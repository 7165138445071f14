#include "services/q9ixadlg_auto_install.h"

#include "base/names.h"
#include "base/q9reg.h"
#include "base/resource_text.h"
#include "base/trace.h"
#include "pipe/Q9IxaMailSlot.h"
#include "q9ixatdx/maintenance.hpp"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"
#include "services/Compatib_boards.h"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_language.h"
#include "services/q9ixaSS_libraries.h"
#include "services/q9ixaSS_mapping.h"
#include "services/q9ixadlg_setup.h"
#include "services/running_mode.h"

namespace {

constexpr char kValueOnceAutoInstalled[] = "OnceAutoInstalled";
constexpr char kValueBringProperties[] = "BringPropertys";
constexpr char kRemoteAdapterSet[] = "RX Adapter";

constexpr int kWatchLooks = 100;
constexpr DWORD kWatchPauseMilliseconds = 50;
constexpr LPARAM kClickPosition = MAKELPARAM(3, 4);

// The children of the installer's dialog, in window order.
constexpr struct {
  char classInitial;
  int id;
} kInstallerControls[] = {{'S', 0x6C},     {'L', 0x6A}, {'L', 0x64}, {'S', 0x6D}, {'L', 0x6B},
                          {'L', 0x6E},     {'B', 0x67}, {'B', 0x68}, {'B', 0x65}, {'B', IDOK},
                          {'B', IDCANCEL}, {'S', 0x69}, {'S', 0x66}, {'S', 0x6F}};

CString PendingKey() { return sKeyConcat(kKeyRoot, "AutoInstall"); }

bool MayRepeat(const char* deviceId) { return IsOneOf(deviceId, {"*VRMA020", "*VRMA070"}); }
bool RunsRunOnceEntries(const char* deviceId) {
  return IsOneOf(deviceId, {"*VRMA040", "*VRMA042"});
}

bool EnsureRights() {
  if (g_uac) return true;
  g_uac = std::make_unique<CQ9IxaAcc>(0);
  if (g_uac->Init() != ERROR_SUCCESS) g_uac.reset();
  return g_uac != nullptr;
}

// The two marks tell the board's installer how it is being run.
bool RequestInstall(const char* deviceId, bool silent) {
  EnsureKey(kKeyWqsp);
  Q9RegSetValue(kKeyWqsp, kValueSilent, silent ? kTrue : kFalse);
  const ScopeExit unmarkSilent([] { Q9RegDelValue(kKeyWqsp, kValueSilent); });

  // On a connection of its own, so that other requests need not wait for it.
  CQ9IxaMailSlot connection;
  if (connection.Initialize() == ERROR_ACCESS_DENIED) return false;
  Q9RegSetValue(kKeyWqsp, kValueInstallation, kInstallationInProcess);
  const ScopeExit unmarkInstallation([] { Q9RegDelValue(kKeyWqsp, kValueInstallation); });
  const char letter = CurrentLanguageLetter();
  return connection.SendInstall(deviceId, CString(&letter, 1)) == ERROR_SUCCESS;
}

void NoteSetForUser(const char* set) {
  Q9BRegCreateKey(HKEY_CURRENT_USER, kKeyWqsp);
  Q9BRegSetValue(HKEY_CURRENT_USER, kKeyWqsp, kValueCurrentTempLogDevice, set);
}

// Only the remote-access adapter cannot be used before the user has set it up.
void BringProperties(const char* deviceId, bool silent) {
  const bool isRemoteAdapter = EqualsNoCase(deviceId, kDeviceRemoteAdapter);
  CString set;
  if (!Q9RegGetValue(sKeyConcat(PendingKey(), deviceId), kValueBringProperties, set)) {
    NoteSetForUser(set);
    WQSP_Plausibilitaet(TRUE);
  } else if (isRemoteAdapter) {
    WQSP_Plausibilitaet(TRUE);
    if (silent) return;
    NoteSetForUser("");
    set = kRemoteAdapterSet;
  }
  if (isRemoteAdapter && !IsModemlinkObsolete(set)) LogDeviceCallDLL(nullptr, set);
}

CString TitleOf(HWND window) {
  char title[MAX_PATH] = {};
  GetWindowTextA(window, title, sizeof title);
  return title;
}

// The next window to come to the front under another title, or null.
HWND WaitForOtherWindow() {
  const CString title = TitleOf(GetForegroundWindow());
  for (int look = 0; look < kWatchLooks; ++look) {
    Sleep(kWatchPauseMilliseconds);
    const HWND window = GetForegroundWindow();
    if (window && TitleOf(window) != title) return window;
  }
  return nullptr;
}

// All of its controls and no other: we must not press OK in somebody else's window.
bool IsInstallerDialog(HWND window) {
  HWND child = GetWindow(window, GW_CHILD);
  for (const auto& control : kInstallerControls) {
    char className[MAX_PATH] = {};
    if (!child || !GetClassNameA(child, className, sizeof className)) return false;
    if (className[0] != control.classInitial || GetDlgCtrlID(child) != control.id) return false;
    child = GetWindow(child, GW_HWNDNEXT);
  }
  return !child;
}

}  // namespace

void AutoInstall(const char* lpszDeviceID, BOOL bSilent, const char* lpszLogName) {
  TraceCall trace("lpszDeviceID=%s bSilent=%d lpszLogName=%s", lpszDeviceID, bSilent, lpszLogName);
  if (IsEmpty(lpszDeviceID)) return;
  const CString definition = DefinitionKey(lpszDeviceID);
  if (IsTrue(RegText(definition, kValueOnceAutoInstalled)) && !MayRepeat(lpszDeviceID)) return;
  Q9RegSetValue(definition, kValueOnceAutoInstalled, kTrue);

  if (!EnsureRights()) return;
  if (g_uac->CanInstallDrivers() && RunsRunOnceEntries(lpszDeviceID)) WQSP_SaveRunOnce();
  const auto installer = EntryName::Parse(RegText(definition, kValueInstaller));
  if (!installer || installer->function.IsEmpty()) return;
  if (!RequestInstall(lpszDeviceID, bSilent)) return;

  CString board;
  CString number;
  bool foundNew = false;
  while (WQSP_BoardFindNew(lpszDeviceID, &board, &number) == ERROR_SUCCESS) foundNew = true;
  BringProperties(lpszDeviceID, bSilent);
  if (foundNew) WQSP_MapNewLogDevice(lpszLogName, lpszDeviceID, board, number);
}

void AutoInstall(BOOL bSilent, const char* lpszLogName) {
  TraceCall trace("bSilent=%d lpszLogName=%s", bSilent, lpszLogName);
  if (!g_bUpdateMode) return;
  for (const CString& deviceId : RegSubKeys(PendingKey())) {
    AutoInstall(deviceId, bSilent, lpszLogName);
  }
  Q9RegDelKey(PendingKey());
}

UINT WQSP_WatchInstallDialog(void* pWatch) {
  const auto [clickOk, deviceId] = *static_cast<const InstallDialogWatch*>(pWatch);
  TraceCall trace("bClickOk=%d lpszDeviceID=%s", clickOk, deviceId);
  const CString alias = RegText(DefinitionKey(deviceId), kValueAlias, deviceId);
  const HWND dialog = WaitForOtherWindow();
  if (!dialog || !IsInstallerDialog(dialog)) return 0;

  SetWindowTextA(dialog, FormatResString(IDS_INSTALLATION_CAPTION, alias));
  if (clickOk) {
    const HWND ok = GetDlgItem(dialog, IDOK);
    PostMessageA(ok, WM_LBUTTONDOWN, MK_LBUTTON, kClickPosition);
    PostMessageA(ok, WM_LBUTTONUP, MK_LBUTTON, kClickPosition);
  }
  return 0;
}
