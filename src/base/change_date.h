// Writing and reading the time stamp of the last change.
#pragma once

#include "q9ixatdx/change_date.hpp"

CString FormatChangeDate(const SYSTEMTIME& time);

// Stamps the configuration root. A user who may not write it leaves the old stamp.
void WQSP_CurrentDateTimeSave();

// Empty when the key has no stamp.
CString WQSP_RegGetChangeDate(const char* key);
