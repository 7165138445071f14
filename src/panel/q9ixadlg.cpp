// The two ways through a panel run: the ordinary one, and that of the copy with raised rights.
#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/q9tssrv.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "framework/visual_styles.h"
#include "panel/q9ixaSht.h"
#include "panel/q9ixadlg_prepare.h"
#include "panel/q9ixatdx.h"
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_command_line.h"
#include "services/q9ixaSS_language.h"
#include "services/running_mode.h"

namespace {

struct Request {
  CString logName;
  CString netType;
  DWORD mode;
  CString commandLine;
};

// The sheet, with all that its first page needs to know of the request.
class Panel {
 public:
  explicit Panel(const Request& request)
      : m_sheet(sLoadResString(IDS_PANEL_TITLE), &m_parent, /*firstPage=*/0) {
    CPropPageDevice& page = Page();
    page.m_pUac = m_sheet.m_pUac = g_uac.get();
    page.m_sLogNameName = request.logName;
    if (!request.netType.IsEmpty()) page.m_sNetTypeName = page.m_sNetTypeNameArg = request.netType;
    page.m_dwMode = request.mode;
    page.m_sCmdLine = request.commandLine;
    page.m_bEnableLogNameCB =
        !(request.mode & WQSP_MODE_FIXED_LOG_NAME) && g_uac->CanChangeBoardMapping();
    page.m_bStartInstDirectly = (request.mode & WQSP_MODE_INSTALL) != 0;
    page.m_bSetupMode = (request.mode & WQSP_MODE_SETUP) != 0;
  }

  CPropPageDevice& Page() { return m_sheet.m_pageDevice; }

  void Show() {
    const INT_PTR answer = m_sheet.DoModal();
    TRACE_DETAIL("the sheet ended with %d", answer);
  }

 private:
  CWnd m_parent = CWnd::GetMainWnd();
  CPropSheetMain m_sheet;
};

// Sets the mode flags, and g_uac unless an earlier entry has left it.
bool FindOutRights(DWORD mode) {
  CheckRunningMode(&theApp);
  if (g_uac) return true;
  g_uac = std::make_unique<CQ9IxaAcc>(mode);
  if (g_uac->Init() != ERROR_SUCCESS) g_uac.reset();
  return g_uac != nullptr;
}

bool HasAnyLogDevice() {
  CString name;
  return ReadText(name, [](char* buffer, DWORD* size) {
           return LogDeviceGetEnum(nullptr, 0, buffer, size);
         }) == ERROR_SUCCESS;
}

// A background run stays one only if its access point needs no decision from the user.
void AssignInBackground(CPropPageDevice& page) {
  const AutoAssignment outcome = AssignAutomatically(*g_uac, page.m_sLogNameName);
  if (outcome != AutoAssignment::kSettled) page.m_dwMode &= ~WQSP_MODE_BACKGROUND;
  if (outcome == AutoAssignment::kNoSetFits) page.m_bStartInstDirectly = TRUE;
}

void EndSilentRun() {
  RestoreRunOnce(*g_uac);
  WQSP_RemoveTempEntries(*g_uac);
}

void EndModalRun() {
  theApp.FreeAppLanguage();
  if (g_bUpdateMode) EndSilentRun();
}

void EndBackgroundRun() {
  WQSP_RemoveTempEntries(*g_uac);
  WQSP_SpecialSetValue(kServiceValuePanelWindow, "");
  if (g_bUpdateMode) RestoreRunOnce(*g_uac);
}

LONG RunAsOnlyPanel(const Request& request, bool forcedSilent) {
  Panel panel(request);
  CPropPageDevice& page = panel.Page();

  PrepareConfiguration(*g_uac);
  AssignFromCommandLine(*g_uac, request.commandLine);
  if ((request.mode & WQSP_MODE_BACKGROUND) && !(request.mode & WQSP_MODE_SILENT)) {
    AssignInBackground(page);
  }
  if (forcedSilent) {
    EndSilentRun();
    return ERROR_SUCCESS;
  }

  if (!HasAnyLogDevice()) page.m_bStartInstDirectly = TRUE;
  if ((page.m_dwMode & WQSP_MODE_BACKGROUND) && !page.m_bStartInstDirectly) {
    EndBackgroundRun();
    return ERROR_SUCCESS;
  }
  panel.Show();
  EndModalRun();
  return page.m_lResult;
}

// While it lives, the panel speaks the language of another command line than the host's. That
// language stays the application's, with its letter, but the resources are again those of before.
class BorrowedLanguage {
 public:
  explicit BorrowedLanguage(const CString& commandLine) {
    theApp.GetAppLanguage(commandLine, IDS_WARNING);
  }
  BorrowedLanguage(const BorrowedLanguage&) = delete;
  BorrowedLanguage& operator=(const BorrowedLanguage&) = delete;

  ~BorrowedLanguage() { theApp.ShowResourcesOf(std::move(m_library)); }

 private:
  UniqueLibrary m_library = std::move(theApp.m_hiResourceDLL);
};

}  // namespace

LONG RunWQPCPanal(const char* lpszLogName, const char* lpszNetType, DWORD dwMode) {
  TraceCall trace("lpszLogName=%s, lpszNetType=%s, dwMode=%lx", lpszLogName, lpszNetType, dwMode);
  const Request request = {lpszLogName ? lpszLogName : kDefaultLogName, lpszNetType, dwMode,
                           GetCommandLineA()};
  const bool isServiceStart =
      WQSP_GetCmdLineParameter(request.commandLine, "srv", nullptr) == ERROR_SUCCESS;
  // Session 0 has no user who could answer a window.
  const DWORD session = CTerminalServer().GetCurrentSession();
  const bool forcedSilent = isServiceStart || (dwMode & WQSP_MODE_SILENT) || session == 0;
  const bool silent = forcedSilent || (dwMode & WQSP_MODE_BACKGROUND);

  const VisualStyles styles;
  theApp.LoadAppLanguage(silent ? kNoErrorBox : IDS_WARNING);
  if (!theApp.m_singleInstance.Claim(silent, session)) {
    return trace.Result(WQSP_ERR_ONE_INSTANCE_ACTIVE);
  }
  const ScopeExit end([] {
    g_uac.reset();
    theApp.m_singleInstance.Release();
  });
  if (!FindOutRights(dwMode)) return trace.Result(WQSP_ACCESS_DENIED);

  if (isServiceStart || (dwMode & (WQSP_MODE_BACKGROUND | WQSP_MODE_SETUP))) g_bSetupMode = TRUE;
  if (isServiceStart || (dwMode & WQSP_MODE_BACKGROUND)) g_bBackgroundStart = TRUE;
  return trace.Result(RunAsOnlyPanel(request, forcedSilent));
}

// The panel that asked for this one may still hold the mutexes, and has prepared the configuration.
LONG RunWQPCPanalAsAdmin(const char* lpszLogName, const char* lpszNetType, DWORD dwMode,
                         const char* lpszCmdLine) {
  TraceCall trace("lpszLogName=%s, lpszNetType=%s, dwMode=%lx, lpszCmdLine=%s", lpszLogName,
                  lpszNetType, dwMode, lpszCmdLine);
  if (!FindOutRights(dwMode)) return trace.Result(WQSP_ACCESS_DENIED);

  const VisualStyles styles;
  const BorrowedLanguage language(lpszCmdLine);
  Panel panel({lpszLogName, lpszNetType, dwMode, lpszCmdLine});
  AssignFromCommandLine(*g_uac, lpszCmdLine);
  panel.Page().m_bShowProgress = FALSE;
  panel.Show();
  return trace.Result(ERROR_SUCCESS);
}
