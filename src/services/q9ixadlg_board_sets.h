// Creating the parameter sets of an installed board from its default definitions.
#pragma once

#include <windows.h>

#include "framework/string_list.h"

// Makes a set from each of the definitions that is meant for this device id, or brings the existing
// one up to date. The sets are named after `sDisplayString`, or after their definitions when that
// is empty. A board whose sets' name is taken by another board gets a higher number.
void WQSP_DeviceAllLogDevicesCreate(const char* lpszDeviceID, CString sHardwareID, CString sBoard,
                                    CString sDisplayString, CString sBoardDisplay,
                                    const CStringList* pDefinitions);

// Whether the default definition rules out the device that has this display text.
BOOL WQSP_DefaultLogDeviceNotSupported(CString sDefinition, CString sText);
