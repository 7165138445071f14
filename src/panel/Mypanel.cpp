#include "panel/Mypanel.h"

#include "base/resource_ids.h"
#include "base/trace.h"
#include "panel/q9ixatdx.h"
#include "q9ixatdx/panel.hpp"
#include "q9ixatdx/strings.hpp"

LONG CMyPanel::OnInit() {
  theApp.LoadAppLanguage(kNoErrorBox);
  return TRUE;
}

LONG CMyPanel::OnNewInquire(UINT /*applet*/, NEWCPLINFOA* info) {
  theApp.LoadAppLanguage(kNoErrorBox);
  Describe(*info, IDI_PANEL, sLoadResString(IDS_PANEL_TITLE), sLoadResString(IDS_PANEL_DESCRIPTION),
           theApp.m_sHelpFile);
  info->lData = reinterpret_cast<LONG_PTR>(this);
  return 0;
}

LONG CMyPanel::OnInquire(CPLINFO* info) {
  *info = {IDI_PANEL, IDS_PANEL_TITLE, IDS_PANEL_DESCRIPTION, 0};
  return 0;
}

LONG CMyPanel::OnDblclk(HWND /*window*/, UINT /*applet*/, LONG /*data*/) {
  TraceCall trace(kTraceComponent, "");
  return trace.Result(RunWQPCPanal());
}

LONG CMyPanel::OnExit() {
  theApp.FreeAppLanguage();
  return 0;
}
