#include "panel/help.h"

#include "base/resource_ids.h"
#include "base/safe_search.h"
#include "base/trace.h"
#include "framework/app.h"
#include "framework/module.h"
#include "framework/window.h"

namespace {

constexpr char kViewer[] = "hhctrl.ocx";
constexpr UINT kDisplayTopic = 0;
constexpr UINT kDisplayWithContents = 1;
using ViewerEntry = HWND WINAPI(HWND owner, const char* file, UINT command, DWORD_PTR data);

}  // namespace

const char* HelpTopicOf(DWORD_PTR context) {
  switch (context - kDialogHelpBase) {
    case IDD_LLDP_PAGE:
      return "IDD_LLDP_PAGE.htm";
    case IDD_DEVICE_PAGE:
      return "HIDD_DEVICE_PAGE.htm";
    case IDD_COPY_LOG_DEVICE:
      return "HIDD_DIALOG_NewLogDevice.htm";
    case IDD_INSTALL:
      return "HIDD_DIALOG_INSTALL_DEFAULT_LOG_DEVICE.htm";
    case IDD_ADD_DEL_LOG_NAMES:
      return "HIDD_DIALOG_ADD_DEL_LOG_NAME.htm";
    case IDD_WARNING:
      return "HIDD_WARNING.htm";
    default:
      return "IDH_CONTENTS.htm";
  }
}

void ShowHelp(const CString& helpFile, DWORD_PTR context, UINT command) {
  TraceCall trace("helpFile=%s, context=%lx, command=%u", helpFile, context, command);
  // The viewer is never freed: its window outlives this call.
  const HMODULE viewer = LoadLibrarySafely(kViewer).Detach();
  auto* const show = viewer ? FindEntry<ViewerEntry>(viewer, "HtmlHelpA") : nullptr;
  if (!show) return;

  const HWND owner = CWnd::GetMainWnd().m_hWnd;
  if (command == HELP_QUIT) {
    show(owner, helpFile, kDisplayTopic, 0);
  } else {
    show(owner, helpFile + "::/" + HelpTopicOf(context), kDisplayWithContents, 0);
  }
}
