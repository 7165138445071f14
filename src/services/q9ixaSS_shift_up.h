// Making room for a new first board: every board's number, and every set's board suffix, goes up by
// one.
#pragma once

#include "framework/cstring.h"

// Raises by one the number of every board in the tree at `sKey`.
void WQSP_BoardMapShiftUp(CString sKey);

// Renames every set "...<Board n>" to "...<Board n+1>".
void WQSP_LogDeviceBoardNameShiftUp();
