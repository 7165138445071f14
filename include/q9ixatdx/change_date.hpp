// C++ exports: the time stamp by which a program notices that another has changed an access path.
#pragma once

#include "framework/cstring.h"
#include "q9ixatdx/api.h"

// The local time as a stamp, such as "2011/03/07 14:05:09:042". Later stamps compare greater.
Q9_API CString WQSP_CurrentDateTimeCreate();

// Whether the LastChangeDate of `key`, or with `withSubKeys` that of a direct subkey, is later than
// `stamp`. A key without one counts as unchanged.
Q9_API BOOL WQSP_RegHasChanged(const char* stamp, const char* key, int withSubKeys);
