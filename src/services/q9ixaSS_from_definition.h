// Completing a parameter set from its default definition, and making room for a new first board.
#pragma once

#include "q9ixatdx/maintenance.hpp"

// The one default definition for this board and network type. None, or more than one, gives
// WQSP_ERR_NO_DEFAULT_DEFINITION.
LONG WQSP_DefaultLogDeviceFind(const char* lpszDeviceID, const char* lpszNetType,
                               CString* psDefinition);

// Raises by one the number of every board in the tree at `sKey`.
void WQSP_BoardMapShiftUp(CString sKey);

// Renames every set "...<Board n>" to "...<Board n+1>".
void WQSP_LogDeviceBoardNameShiftUp();
