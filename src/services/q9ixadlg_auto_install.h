// Installing boards without the install dialog, as a set-up program has asked for.
#pragma once

#include <windows.h>

// Installs a board of the definition and offers to point the access point at it. Most definitions
// get one attempt, whether or not it succeeds.
void AutoInstall(const char* lpszDeviceID, BOOL bSilent, const char* lpszLogName);

// Does so for every pending installation, and forgets them. Nothing happens outside update mode.
void AutoInstall(BOOL bSilent, const char* lpszLogName);

struct InstallDialogWatch {
  BOOL bClickOk;
  const char* lpszDeviceID;
};

// A thread procedure that takes an InstallDialogWatch. It waits up to five seconds for another
// window to come to the front; if that is the installer's dialog, it puts the board's name into its
// title and, if asked to, presses OK. Always 0.
UINT WQSP_WatchInstallDialog(void* pWatch);
