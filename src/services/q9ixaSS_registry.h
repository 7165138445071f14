// The WQSP_Reg functions that only the library itself calls. Neither is routed.
#pragma once

#include "q9ixatdx/routed_registry.hpp"

LONG WQSP_RegOpenSubKey(const char* lpszKey, const char* lpszSubKey, HKEY* opened, REGSAM access);
LONG WQSP_RegGetValue(const char* lpszKey, const char* lpszSubKey, const char* lpszParameter,
                      char* buffer, DWORD* size);
