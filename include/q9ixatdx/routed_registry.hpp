// C++ exports: the configuration seen as registry paths below HKEY_LOCAL_MACHINE.
//
// A routed function hands a path in LogDevices, LogNames or one of the three families of DefDevices
// to the configuration server: the first component after the family names the object, and the rest
// is a path inside it. Where the server has no way to serve such an inner path, the result is
// WQSP_ERR_KEY_NOT_FOUND. Any other path goes to the registry, with the codes of registry.hpp.
#pragma once

#include "framework/cstring.h"
#include "q9ixatdx/q9ixatdx.h"

// ---- Routed ----

// 0 when the key exists. `access` matters only in the registry. DefDevices outside its families
// gives ERROR_INVALID_PARAMETER, here and in WQSP_RegGetEnumKey.
Q9_API LONG WQSP_RegKeyExists(const char* lpszKey, REGSAM access);

// In the registry, the value whose name ends in the current language's letter goes before the plain
// one. A failure leaves the text as it was.
Q9_API LONG WQSP_RegGetValue(const char* lpszKey, const char* lpszParameter, char* buffer,
                             DWORD* size);
Q9_API LONG WQSP_RegGetValue(const char* lpszKey, const char* lpszParameter, CString* value);
Q9_API LONG WQSP_RegGetValueLang(const char* lpszKey, const char* lpszParameter, CString& value);

// Definitions are not written this way: below DefDevices it stores nothing and gives 0.
Q9_API LONG WQSP_RegSetValue(const char* lpszKey, const char* lpszParameter, const char* lpszValue);

// The subkey at `index`. Any path in a family gives the objects of that family.
Q9_API LONG WQSP_RegGetEnumKey(const char* lpszKey, DWORD index, char* buffer, DWORD* size);
Q9_API LONG WQSP_RegGetEnumKey(const char* lpszKey, DWORD index, CString* name);

// The value at `index` of `lpszSubKey` below `lpszKey`. If `lpszKey` names an object already,
// `lpszSubKey` may repeat that name instead, and for a network type it must. In the registry the
// value's size comes back in bytes, with its terminator.
Q9_API LONG WQSP_RegGetEnumValue(const char* lpszKey, const char* lpszSubKey, DWORD index,
                                 char* name, DWORD* nameSize, char* value, DWORD* valueSize);

// ---- Straight to the registry, like their namesakes in registry.hpp ----

// A null path opens HKEY_LOCAL_MACHINE itself.
Q9_API LONG WQSP_RegOpen(const char* lpszKey, HKEY* opened, REGSAM access);
Q9_API LONG WQSP_RegGetValueTyped(const char* lpszKey, const char* lpszParameter, DWORD& type,
                                  BYTE* data, DWORD& size);
Q9_API LONG WQSP_RegSetValue(const char* lpszKey, const char* lpszSubKey, const char* lpszParameter,
                             const char* lpszValue);
Q9_API LONG WQSP_RegSetValueTyped(const char* lpszKey, const char* lpszParameter, DWORD type,
                                  BYTE* data, DWORD size);
Q9_API LONG WQSP_RegGetEnumValue(const char* lpszKey, DWORD index, CString* name, CString* value);
// Every output is optional.
Q9_API LONG WQSP_RegGetEnumValueTyped(const char* lpszKey, DWORD index, CString* name, BYTE* data,
                                      DWORD* size, DWORD* type);
Q9_API LONG WQSP_RegCreateKey(const char* lpszKey);
Q9_API LONG WQSP_RegDelKey(const char* lpszKey);
Q9_API LONG WQSP_RegDelValue(const char* lpszKey, const char* lpszValueName);
Q9_API LONG WQSP_RegCopyKey(const char* lpszFrom, const char* lpszTo);
Q9_API LONG WQSP_RegCopyKeyTyped(const char* lpszFrom, const char* lpszTo, int bOverwrite);
