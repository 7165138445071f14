// The WQSP_Reg functions that only the library itself calls. None of them is routed, and each
// works on the key `lpszSubKey` below `lpszKey`.
#pragma once

#include "q9ixatdx/routed_registry.hpp"

LONG WQSP_RegOpenSubKey(const char* lpszKey, const char* lpszSubKey, HKEY* opened, REGSAM access);

// The size of a value comes back as the registry gives it: in bytes, with a text's terminator.
LONG WQSP_RegGetValue(const char* lpszKey, const char* lpszSubKey, const char* lpszParameter,
                      char* buffer, DWORD* size);
LONG EnumValueOfRegistry(const char* lpszKey, const char* lpszSubKey, DWORD index, char* name,
                         DWORD* nameSize, char* value, DWORD* valueSize);
