// Parameter sets as a whole: testing for, creating, copying and deleting them.
#include "base/names.h"
#include "base/trace.h"
#include "config/creations.h"
#include "config/locks.h"
#include "config/values.h"
#include "pipe/connection.h"

LONG LogDeviceExists(const char* logDevice, DWORD flag) {
  TraceCall trace("logDevice=%s flag=%lu", logDevice, flag);
  return trace.Result(ServerExchange(ReqLogDeviceExists, kExportReply).Put(logDevice, flag).Take());
}

LONG LogDeviceCreateFromDef(const char* logDevice, const char* definition) {
  TraceCall trace("logDevice=%s definition=%s", logDevice, definition);
  if (!logDevice || !definition) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(ServerExchange(ReqLogDeviceCreateFromDef).Put(logDevice, definition).Take());
}

LONG CopyBareLogDevice(const char* from, const char* to) {
  return ServerExchange(ReqLogDeviceCopy, kExportReply).Put(from, to).Take();
}

LONG DeleteBareLogDevice(const char* logDevice) {
  return ServerExchange(ReqLogDeviceDel).Put(logDevice, 0UL).Take();
}

LONG LogDeviceCopy(const char* from, const char* to) {
  TraceCall trace("from=%s to=%s", from, to);
  if (IsEmpty(from) || IsEmpty(to)) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG result = CopyBareLogDevice(from, to)) return trace.Result(result);

  // The copy is the user's own, even if its source is hidden or belongs to an installed board. One
  // that cannot be marked so is taken back, so that a failure leaves no copy.
  LONG marked = WQSP_LogDeviceSetNdi(to, kValueEnableDelete, kTrue);
  if (marked == ERROR_SUCCESS) marked = WQSP_LogDeviceSetNdi(to, kValueHidden, kFalse);
  if (marked != ERROR_SUCCESS) DeleteBareLogDevice(to);
  return trace.Result(marked);
}

LONG LogDeviceDel(const char* logDevice) {
  TraceCall trace("logDevice=%s", logDevice);
  // As a key path, the empty name would stand for all sets.
  if (IsEmpty(logDevice)) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG refusal = CheckLogDeviceLock(logDevice)) return trace.Result(refusal);
  return trace.Result(DeleteBareLogDevice(logDevice));
}
