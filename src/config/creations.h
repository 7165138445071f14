// Making an access point or a set in one request, without the marks that the exported functions
// add to it, for a caller that writes those marks itself and must know whether the object exists;
// and taking one back that the caller has just made, without the tests of the exported deletions.
#pragma once

#include <windows.h>

// ERROR_SUCCESS when the object was made; WQSP_ERR_KEY_EXISTS when the name is taken, and for a
// copy WQSP_ERR_KEY_NOT_FOUND when its source is missing. Any other failure made nothing.
LONG CreateBareLogName(const char* logName);
LONG CopyBareLogDevice(const char* from, const char* to);

// ERROR_SUCCESS when the object is gone.
LONG DeleteBareLogName(const char* logName);
LONG DeleteBareLogDevice(const char* logDevice);
