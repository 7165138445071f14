#include "panel/q9ixatdx.h"

#include <clocale>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/safe_search.h"
#include "base/shared_security.h"
#include "base/trace.h"
#include "framework/module.h"
#include "panel/help.h"
#include "q9ixatdx/libraries.hpp"
#include "q9ixatdx/strings.hpp"
#include "q9ixatdx/system.hpp"
#include "services/q9ixaSS_language.h"

namespace {

constexpr char kRegistryMutexName[] = "_Q9_REGISTRY_ACCESS_MUTEX_";
constexpr char kTraceTopicsValue[] = "q9ixa_level";
constexpr char kHelpFileStem[] = "Q9IXATD";

// The language's letter takes the place of the X that ends the library's own name.
CString LanguageLibraryName(const CString& langExt) {
  const CString file = LastPathPart(ModulePath(OwnModule()));
  const int dot = file.ReverseFind('.');
  const CString stem = dot < 0 ? file : file.Left(dot);
  if (!EqualsNoCase(stem.Right(1), "X")) return stem;
  return stem.Left(stem.GetLength() - 1) + langExt + ".DLL";
}

}  // namespace

CQ9ixatdApp theApp;

BOOL CQ9ixatdApp::InitInstance() {
  if (!InitSharedSecurity()) {
    TRACE_ERROR("no security descriptor, error %lu", GetLastError());
    return FALSE;
  }
  // The trace starts before its first line, which would create its mutex without g_sa.
  Q9TRC_InitEx(&g_sa, kTraceTopicsValue);
  TraceCall trace("");

  g_pmtxRegistryMutex = std::make_unique<CMutex>(MachineWideName(kRegistryMutexName), &g_sa);
  if (!*g_pmtxRegistryMutex) TRACE_ERROR("no registry mutex, error %lu", GetLastError());

  LoadAppLanguage(kNoErrorBox);
  return trace.Result(TRUE);
}

int CQ9ixatdApp::ExitInstance() {
  FreeAppLanguage();
  for (const char* name :
       {kValueCallingApp, kValueLangExt, kValueWinLang, kValueFilter1, kValueFilterRvb}) {
    Q9RegDelValue(kKeyWqsp, name);
  }
  m_singleInstance.Release();
  Q9TRC_Exit();
  g_pmtxRegistryMutex.reset();
  return 0;
}

LONG CQ9ixatdApp::LoadAppLanguage(UINT captionId) {
  return GetAppLanguage(GetCommandLineA(), captionId);
}

LONG CQ9ixatdApp::GetAppLanguage(const CString& commandLine, UINT captionId) {
  TraceCall trace("commandLine=%s, captionId=%u", commandLine, captionId);
  if (m_hiResourceDLL) return trace.Result(ERROR_SUCCESS);

  WQSP_GetLanguage(commandLine, m_sWinLang, m_sLangExt);
  g_sLangExt = m_sLangExt;
  std::setlocale(LC_CTYPE, m_sWinLang);

  m_sHelpFile = kHelpFileStem + m_sLangExt + ".CHM";
  if (m_sHelpFilePath.IsEmpty()) m_sHelpFilePath = sKeyConcat(OwnFolder(), m_sHelpFile);

  const LONG result =
      WQSP_DllLoad(LanguageLibraryName(m_sLangExt), m_hiResourceDLL.Put(), captionId);
  if (result == ERROR_SUCCESS) {
    SetResourceModule(m_hiResourceDLL.Get());
    m_shownResources.Reset();
  }
  return trace.Result(result);
}

void CQ9ixatdApp::FreeAppLanguage() {
  SetResourceModule(nullptr);
  m_shownResources.Reset();
  m_hiResourceDLL.Reset();
}

void CQ9ixatdApp::ShowResourcesOf(UniqueLibrary library) {
  SetResourceModule(library.Get());
  // The language library is held as such.
  if (library.Get() == m_hiResourceDLL.Get()) library.Reset();
  m_shownResources = std::move(library);
}

void CQ9ixatdApp::WinHelp(DWORD_PTR context, UINT command) {
  ShowHelp(m_sHelpFilePath, context, command);
}

LONG CQ9ixatdApp::GetPlatform(DWORD& platform, DWORD& build) {
  return WQSP_GetPlatform(platform, build);
}
