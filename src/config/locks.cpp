#include "config/locks.h"

#include <functional>

#include "base/names.h"
#include "base/trace.h"
#include "config/queries.h"
#include "config/values.h"
#include "framework/module.h"
#include "pipe/connection.h"

namespace {

constexpr int kOverrideForeignLock = 1;

// A lock is two marks stored with the object. Only the thread's mark counts; the application's
// tells a person whom to ask.
struct Lockable {
  Outcome (*readMark)(const char* object, const char* mark, char* buffer, DWORD* size);
  LONG (*writeMark)(const char* object, const char* mark, const char* text);
  LONG lockedByCaller;
  LONG lockedByOther;
};

constexpr Lockable kLogDevice = {AskNdiValue, WQSP_LogDeviceSetNdi,
                                 WQSP_ERR_LOG_DEVICE_LOCKED_BY_YOURSELF,
                                 WQSP_ERR_LOG_DEVICE_LOCKED};
constexpr Lockable kLogName = {AskLogNameValue, LogNameSetValue,
                               WQSP_ERR_LOG_NAME_LOCKED_BY_YOURSELF, WQSP_ERR_LOG_NAME_LOCKED};

CString OwnThreadMark() { return Format("%lu", GetCurrentThreadId()); }

LONG LockState(const Lockable& kind, const char* object) {
  char mark[kTextCapacity];
  DWORD size = sizeof mark;
  const Outcome read = kind.readMark(object, kValueLockedByThread, mark, &size);
  if (!read.answered) return read.result;
  if (read.result != ERROR_SUCCESS || IsEmpty(mark)) return WQSP_NOT_LOCKED;
  return OwnThreadMark() == mark ? kind.lockedByCaller : kind.lockedByOther;
}

LONG CheckLock(const Lockable& kind, const char* object) {
  const LONG state = LockState(kind, object);
  return state == kind.lockedByCaller ? ERROR_SUCCESS : state;
}

LONG WriteMarks(const Lockable& kind, const char* object, const char* application,
                const char* thread) {
  kind.writeMark(object, kValueLockedByApplication, application);
  return kind.writeMark(object, kValueLockedByThread, thread);
}

LONG SetMarks(const Lockable& kind, const char* object) {
  return WriteMarks(kind, object, ModulePath(nullptr).Left(kTextCapacity - 1), OwnThreadMark());
}

LONG ClearMarks(const Lockable& kind, const char* object) {
  return WriteMarks(kind, object, "", "");
}

// Removes the lock that `state` describes, if the caller may. Any other state is the result.
LONG Release(const Lockable& kind, const char* object, LONG state, int nIgnore) {
  const bool overrides = state == kind.lockedByOther && nIgnore == kOverrideForeignLock;
  return state == kind.lockedByCaller || overrides ? ClearMarks(kind, object) : state;
}

// The test of the marks and the writes that follow it are separate requests. They go under the pipe
// mutex, so that two threads never both find an object unlocked and both lock it.
template <class Change>
LONG Atomically(Change change) {
  return WithPipeLock([&](CQ9IxaMailSlot&) { return change(); });
}

LONG ReadAssignment(const char* logName, CString& logDevice) {
  return ReadText(logDevice, std::bind_front(LogNameGetLogDevice, logName));
}

// A lock that cannot be read may well be there, and counts.
template <class Enumerate>
BOOL IsAnyLocked(const Lockable& kind, Enumerate enumerate) {
  CString object;
  for (DWORD index = 0; ReadText(object, std::bind_front(enumerate, index)) == 0; ++index) {
    if (LockState(kind, object) != WQSP_NOT_LOCKED) return TRUE;
  }
  return FALSE;
}

}  // namespace

LONG WQSP_LogDevice_bIsLocked(const char* logDevice) { return LockState(kLogDevice, logDevice); }
LONG WQSP_LogNameLockState(const char* logName) { return LockState(kLogName, logName); }

LONG CheckLogDeviceLock(const char* logDevice) { return CheckLock(kLogDevice, logDevice); }
LONG CheckLogNameLock(const char* logName) { return CheckLock(kLogName, logName); }

LONG LogDeviceLock(const char* logDevice) {
  TraceCall trace("logDevice=%s", logDevice);
  return trace.Result(Atomically([&] {
    if (const LONG state = WQSP_LogDevice_bIsLocked(logDevice)) return state;
    const LONG result = SetMarks(kLogDevice, logDevice);
    if (result != ERROR_SUCCESS) ClearMarks(kLogDevice, logDevice);
    return result;
  }));
}

LONG LogDeviceUnlock(const char* logDevice, int nIgnore) {
  TraceCall trace("logDevice=%s nIgnore=%d", logDevice, nIgnore);
  return trace.Result(Atomically([&] {
    return Release(kLogDevice, logDevice, WQSP_LogDevice_bIsLocked(logDevice), nIgnore);
  }));
}

LONG LogNameLock(const char* logName) {
  TraceCall trace("logName=%s", logName);
  return trace.Result(Atomically([&] {
    CString logDevice;
    if (ReadAssignment(logName, logDevice)) return WQSP_ERR_NO_LOG_DEVICE_ASSIGNED;
    if (const LONG state = WQSP_LogNameLockState(logName)) return state;
    if (const LONG error = SetMarks(kLogName, logName)) return error;

    const LONG result = LogDeviceLock(logDevice);
    if (result != ERROR_SUCCESS) ClearMarks(kLogName, logName);
    return result;
  }));
}

LONG LogNameUnlock(const char* logName, int nIgnore) {
  TraceCall trace("logName=%s nIgnore=%d", logName, nIgnore);
  return trace.Result(Atomically([&] {
    CString logDevice;
    if (const LONG error = ReadAssignment(logName, logDevice)) return error;

    // Without a lock on the access point, a lock on its set has another reason and stays.
    const LONG state = WQSP_LogNameLockState(logName);
    if (state == WQSP_NOT_LOCKED) return LONG{ERROR_SUCCESS};
    if (const LONG error = Release(kLogName, logName, state, nIgnore)) return error;
    return LogDeviceUnlock(logDevice, 0);
  }));
}

BOOL WQSP_LogDevice_bAnyLocks() {
  TraceCall trace("");
  return trace.Result(IsAnyLocked(kLogDevice, std::bind_front(LogDeviceGetEnum, nullptr)));
}

BOOL WQSP_LogDeviceLink_bAnyLocks() {
  TraceCall trace("");
  return trace.Result(IsAnyLocked(kLogName, LogNameGetEnum));
}
