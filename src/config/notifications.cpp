// Change notifications: the server signals a caller's event whenever an object changes.
#include "base/trace.h"
#include "pipe/connection.h"
#include "q9ixatdx/q9ixatdx.h"

namespace {

constexpr char kRootLogDevices[] = "LogDevices";
constexpr char kRootLogNames[] = "LogNames";

// The event is the caller's from here on, whatever becomes of the request.
LONG Register(const char* root, const char* object, const char* eventName, HANDLE event) {
  if (!event) return static_cast<LONG>(GetLastError());
  return ServerExchange(ReqNotifyChange).Put(root, object, eventName).Take();
}

LONG Unregister(const char* root, const char* object, const char* eventName) {
  if (!eventName) return ERROR_INVALID_PARAMETER;
  return ServerExchange(ReqUnregisterNotifyChange).Put(root, object, eventName).Take();
}

}  // namespace

LONG LogDeviceNotifyChange(const char* logDevice, BOOL /*watchSubtree*/, DWORD /*filter*/,
                           const char* eventName, HANDLE* event, const void* reserved) {
  TraceCall trace("logDevice=%s eventName=%s", logDevice, eventName);
  if (!eventName || !event || !reserved) return trace.Result(ERROR_INVALID_PARAMETER);
  *event = CreateEventA(nullptr, /*bManualReset=*/FALSE, /*bInitialState=*/FALSE, eventName);
  return trace.Result(Register(kRootLogDevices, logDevice, eventName, *event));
}

LONG LogNameNotifyChange(const char* logName, BOOL /*watchSubtree*/, DWORD /*filter*/,
                         const char* eventName, HANDLE* event, const void* reserved) {
  TraceCall trace("logName=%s eventName=%s", logName, eventName);
  if (!eventName || !event || !reserved) return trace.Result(ERROR_INVALID_PARAMETER);
  *event = OpenEventA(EVENT_ALL_ACCESS, /*bInheritHandle=*/TRUE, eventName);
  return trace.Result(Register(kRootLogNames, logName, eventName, *event));
}

LONG LogDeviceUnregisterNotifyChange(const char* logDevice, const char* eventName) {
  TraceCall trace("logDevice=%s eventName=%s", logDevice, eventName);
  return trace.Result(Unregister(kRootLogDevices, logDevice, eventName));
}

LONG LogNameUnregisterNotifyChange(const char* logName, const char* eventName) {
  TraceCall trace("logName=%s eventName=%s", logName, eventName);
  return trace.Result(Unregister(kRootLogNames, logName, eventName));
}
