// CWinApp: the base of the one application object, through which lower layers ask for help.
#pragma once

#include <windows.h>

// <windows.h> renames WinHelp to WinHelpA, which we never call.
#undef WinHelp

// A dialog's help context is this plus the id of its template.
inline constexpr DWORD_PTR kDialogHelpBase = 0x20000;

class CWinApp {
 public:
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Null in a program that has no application object.
  static CWinApp* Current() { return s_current; }

  virtual void WinHelp(DWORD_PTR /*context*/, UINT /*command*/) {}

 protected:
  CWinApp() { s_current = this; }
  ~CWinApp() { s_current = nullptr; }

 private:
  static inline CWinApp* s_current = nullptr;
};
