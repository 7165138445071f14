// Completing a parameter set from its default definition.
#pragma once

#include "q9ixatdx/maintenance.hpp"

// The one default definition for this board and network type. None, or more than one, gives
// WQSP_ERR_NO_DEFAULT_DEFINITION.
LONG WQSP_DefaultLogDeviceFind(const char* lpszDeviceID, const char* lpszNetType,
                               CString* psDefinition);
