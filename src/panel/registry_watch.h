// A thread that tells a window about changes of the registry.
#pragma once

#include <windows.h>

#include <atomic>

#include "framework/cstring.h"

// Something changed. wParam is the number of changes that the watcher has reported before.
inline constexpr UINT kMessageRegNotify = WM_USER + 10;

// A watcher ends at the first change after this is cleared.
inline std::atomic<bool> g_bWatchNotifications = false;
inline std::atomic<DWORD> g_nNrOfNotifications = 0;

struct WatchNotifyParams {
  bool bPostMessage = false;
  CString sWatched;
  HWND hWndParent = nullptr;
};

// A thread procedure that watches the tree `sWatched` below HKEY_LOCAL_MACHINE. `params` points to
// a WatchNotifyParams that outlives the thread. Any failure ends it; the result is always 0.
UINT WatchForRegistryNotifications(void* params);
