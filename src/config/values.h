// Reading and writing values: the exported forms, and those that only the library itself calls.
#pragma once

#include "q9ixatdx/values.hpp"

// A value of the set, or of its subkey `subPath` (may be null), exactly as it is stored.
LONG WQSP_LogDeviceGetValue(const char* logDevice, const char* subPath, const char* parameter,
                            char* buffer, DWORD* size);

// LogDeviceGetNdiValue, with ERROR_INVALID_PARAMETER for any null argument.
LONG WQSP_LogDeviceGetNdiRaw(const char* logDevice, const char* parameter, char* buffer,
                             DWORD* size);

// An access point's value in the language with that two-letter code.
LONG LogNameGetValueLang(const char* logName, const char* parameter, const char* language,
                         char* buffer, DWORD* size);
