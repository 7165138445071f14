// Checking a value against its parameter's description, and storing one that passes.
#pragma once

#include "q9ixatdx/definitions.hpp"

// Reads the leading digits as a 32-bit integer, signed for the types "int" and "long". A base
// outside 2 to 35 counts as 10.
double LogDeviceValueToNumber(const CString& value, const CString& type, const CString& base);

// Checks the value and writes it straight to the set's key, under the name that the description
// gives the parameter.
LONG LogDeviceSetValueHlp(const char* lpszLogDevice, const char* lpszParameter,
                          const char* lpszValue);
