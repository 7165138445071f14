// Diagnostics entries for the tests of the Diagnostics button.
#include <windows.h>

#include <cpl.h>

#include "q9ixatdx/board.h"

extern "C" {
__declspec(dllexport) Q9_DIAGNOSTICS_ENTRY UnloadingDiagnostics;
}

// Sends the panel's library the Control Panel's exit message, which unloads its language.
void UnloadingDiagnostics(HWND, const char*, const char*) {
  using Applet = LONG CALLBACK(HWND, UINT, LPARAM, LPARAM);
  const HMODULE panel = GetModuleHandleA("q9ixatdx.cpl");
  reinterpret_cast<Applet*>(reinterpret_cast<void*>(GetProcAddress(panel, "CPlApplet")))(
      nullptr, CPL_EXIT, 0, 0);
}
