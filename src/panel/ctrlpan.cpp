#include "panel/ctrlpan.h"

#include "base/resource_ids.h"
#include "framework/module.h"
#include "framework/text.h"
#include "q9ixatdx/q9ixatdx.h"

namespace {

// Where an applet that says nothing else keeps its two texts.
constexpr int kDefaultNameId = 32;
constexpr int kDefaultDescriptionId = 33;

CControlPanel* g_pControlPanel;

}  // namespace

LONG CALLBACK CPlApplet(HWND window, UINT message, LPARAM first, LPARAM second) {
  return CControlPanel::CPlApplet(window, message, first, second);
}

CControlPanel::CControlPanel() { g_pControlPanel = this; }

LONG CControlPanel::CPlApplet(HWND window, UINT message, LPARAM first, LPARAM second) {
  TraceCall trace(kTraceComponent, "window=%p, message=%u, first=%lx, second=%lx", window, message,
                  first, second);
  CControlPanel& applet = *g_pControlPanel;
  switch (message) {
    case CPL_INIT:
      return trace.Result(applet.OnInit());
    case CPL_GETCOUNT:
      return trace.Result(applet.OnGetCount());
    case CPL_INQUIRE:
      return trace.Result(applet.OnInquire(reinterpret_cast<CPLINFO*>(second)));
    case CPL_SELECT:
      return trace.Result(applet.OnSelect(first, second));
    case CPL_DBLCLK:
      return trace.Result(applet.OnDblclk(window, first, second));
    case CPL_STOP:
      return trace.Result(applet.OnStop(first, second));
    case CPL_EXIT:
      return trace.Result(applet.OnExit());
    case CPL_NEWINQUIRE:
      return trace.Result(applet.OnNewInquire(first, reinterpret_cast<NEWCPLINFOA*>(second)));
    case CPL_STARTWPARMSA:
      return trace.Result(applet.OnStartWithParams(window, reinterpret_cast<const char*>(second)));
    default:
      TRACE_ERROR("Error:Msg not handled!!");
      return trace.Result(0);
  }
}

LONG CControlPanel::OnNewInquire(UINT /*applet*/, NEWCPLINFOA* info) {
  if (info->dwSize == sizeof *info) {
    Describe(*info, IDI_DEFAULT_APPLET, "Applet", "Raw Cpl Applet", "");
  }
  return 0;
}

LONG CControlPanel::OnInquire(CPLINFO* info) {
  *info = {IDI_DEFAULT_APPLET, kDefaultNameId, kDefaultDescriptionId, 0};
  return 0;
}

// Any answer but TRUE makes the Control Panel follow up with a double click.
LONG CControlPanel::OnStartWithParams(HWND window, const char* parameters) {
  TraceCall trace(kTraceComponent, "parameters=%s", parameters);
  OnDblclk(window, 0, 0);
  return trace.Result(TRUE);
}

void CControlPanel::Describe(NEWCPLINFOA& info, UINT iconId, const CString& name,
                             const CString& description, const CString& helpFile) {
  TraceCall trace(kTraceComponent, "name=%s, description=%s, helpFile=%s", name, description,
                  helpFile);
  info = {};
  info.dwSize = sizeof info;
  info.hIcon = LoadIconA(ResourceModule(), MAKEINTRESOURCEA(iconId));
  CopyCut(info.szName, name);
  CopyCut(info.szInfo, description);
  CopyCut(info.szHelpFile, helpFile);
}
