// C++ exports: values of access points and parameter sets as text objects, and a few queries.
//
// A failure leaves the caller's text as it was. A null pointer gives ERROR_INVALID_PARAMETER,
// except in the places that are named.
#pragma once

#include "framework/cstring.h"
#include "q9ixatdx/q9ixatdx.h"

// A set's value, with a stored code shown as its word.
Q9_API LONG LogDeviceGetValue(const char* logDevice, const char* parameter, CString* value);
// A set's value exactly as it is stored.
Q9_API LONG WQSP_LogDeviceGetValue(const char* logDevice, const char* parameter, CString* value);
// LogDeviceSetValue: a word is stored as its code.
Q9_API LONG WQSP_LogDeviceSetValue(const char* logDevice, const char* parameter, const char* value);
// The value in the language with that two-letter code. Null texts are left to the server.
Q9_API LONG LogDeviceGetValueLang(const char* logDevice, const char* parameter,
                                  const char* language, char* buffer, DWORD* size);

Q9_API LONG WQSP_LogDeviceGetNdi(const char* logDevice, const char* parameter, CString* value);
Q9_API LONG WQSP_LogDeviceSetNdi(const char* logDevice, const char* parameter, const char* value);
Q9_API LONG WQSP_LogDeviceDelNdi(const char* logDevice, const char* parameter);

// A null `parameter` or `value` is left to the server.
Q9_API LONG WQSP_LogNameGetValue(const char* logName, const char* parameter, CString& value);
Q9_API LONG WQSP_LogNameSetValue(const char* logName, const char* parameter, const char* value);

// Whether any thread, this one included, has locked a parameter set, or an access point.
Q9_API BOOL WQSP_LogDevice_bAnyLocks();
Q9_API BOOL WQSP_LogDeviceLink_bAnyLocks();

// Copies a default definition to the first free of 255 numbered temporary sets.
// WQSP_ERR_NO_FREE_TEMP_NAME when no copy succeeds, also for an unknown definition; `tempLogDevice`
// then holds the last name tried, which may be somebody else's set.
Q9_API LONG LogDeviceCreateTempFromDef(const char* definition, CString* tempLogDevice);
