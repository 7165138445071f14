#include "panel/q9ixatdx.h"

#include "base/names.h"
#include "base/q9reg.h"
#include "base/shared_security.h"
#include "base/trace.h"

namespace {

constexpr char kRegistryMutexName[] = "_Q9_REGISTRY_ACCESS_MUTEX_";
constexpr char kTraceTopicsValue[] = "q9ixa_level";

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
  return trace.Result(TRUE);
}

int CQ9ixatdApp::ExitInstance() {
  for (const char* name :
       {kValueCallingApp, kValueLangExt, kValueWinLang, kValueFilter1, kValueFilterRvb}) {
    Q9RegDelValue(kKeyWqsp, name);
  }
  Q9TRC_Exit();
  g_pmtxRegistryMutex.reset();
  return 0;
}
