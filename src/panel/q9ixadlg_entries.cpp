// The further ways into the panel: with fewer arguments, or with a language.
#include "base/names.h"
#include "base/q9reg.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "panel/q9ixatdx.h"
#include "q9ixatdx/panel.hpp"

LONG RunWQPCPanal(const char* lpszLogName, const char* lpszNetType) {
  return RunWQPCPanal(lpszLogName, lpszNetType, 0);
}

LONG RunWQPCPanal(const char* lpszLogName) { return RunWQPCPanal(lpszLogName, nullptr); }

LONG RunWQPCPanal() { return RunWQPCPanal(nullptr); }

LONG StartCpl(DWORD /*unused*/) { return RunWQPCPanal(); }

LONG RunWQPCPanalLang(const char* lpszLogName, const char* lpszNetType, DWORD dwMode,
                      const char* lpszLanguage) {
  WQSP_SetLanguage(lpszLanguage);
  return RunWQPCPanal(lpszLogName, lpszNetType, dwMode);
}

void WQSP_SetLanguage(const char* lpszLanguage) {
  TraceCall trace("lpszLanguage=%s", lpszLanguage);
  if (!lpszLanguage || !theApp.m_sLangExt.IsEmpty()) return;

  EnsureKey(kKeyWqsp);
  for (const char* application : {"Zolma", "Keldaro"}) {
    if (EqualsNoCase(lpszLanguage, application)) {
      Q9RegSetValue(kKeyWqsp, kValueCallingApp, application);
    }
  }
  const bool isLetter = CString(lpszLanguage).GetLength() == 1;
  Q9RegSetValue(kKeyWqsp, isLetter ? kValueLangExt : kValueWinLang, lpszLanguage);
}

LONG LogDeviceCallDllLang(HWND owner, const char* lpszLogDevice, const char* lpszLanguage) {
  TraceCall trace("lpszLogDevice=%s, lpszLanguage=%s", lpszLogDevice, lpszLanguage);
  WQSP_SetLanguage(lpszLanguage);
  if (theApp.m_sLangExt.IsEmpty()) theApp.LoadAppLanguage(IDS_WARNING);
  return trace.Result(LogDeviceCallDLL(owner, lpszLogDevice));
}
