#include "panel/registry_watch.h"

#include "base/trace.h"
#include "framework/handle.h"
#include "q9ixatdx/registry.hpp"

namespace {

constexpr DWORD kEveryChange = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_ATTRIBUTES |
                               REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_SECURITY;

bool WaitForChange(HKEY key, HANDLE changed) {
  return ResetEvent(changed) &&
         RegNotifyChangeKeyValue(key, TRUE, kEveryChange, changed, TRUE) == ERROR_SUCCESS &&
         WaitForSingleObject(changed, INFINITE) == WAIT_OBJECT_0;
}

}  // namespace

UINT WatchForRegistryNotifications(void* params) {
  const auto& watch = *static_cast<const WatchNotifyParams*>(params);
  TraceCall trace("key=%s", watch.sWatched);
  const UniqueHandle changed(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  UniqueKey key;
  if (!changed || Q9RegOpen(watch.sWatched, *key.Put(), KEY_NOTIFY) != ERROR_SUCCESS) return 0;

  g_nNrOfNotifications = 0;
  while (g_bWatchNotifications && WaitForChange(key.Get(), changed.Get())) {
    if (watch.bPostMessage)
      PostMessageA(watch.hWndParent, kMessageRegNotify, g_nNrOfNotifications++, 0);
  }
  return 0;
}
