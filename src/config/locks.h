// The tests of the lock marks that programs put on parameter sets and access points.
#pragma once

#include <windows.h>

// WQSP_NOT_LOCKED (also for a missing object), ..._LOCKED_BY_YOURSELF or ..._LOCKED. Any other
// result is the error that kept the server from answering: the state is then unknown.
LONG WQSP_LogDevice_bIsLocked(const char* logDevice);
LONG WQSP_LogNameLockState(const char* logName);

// The guard before a change: 0 when the object is not locked, or locked by the calling thread.
// Otherwise the code to refuse the change with: ..._LOCKED, or the error of the test.
LONG CheckLogDeviceLock(const char* logDevice);
LONG CheckLogNameLock(const char* logName);
