// Set-up operations: converting an old configuration, recognising the machine, and removing boards.
#pragma once

#include <windows.h>

#include "framework/cstring.h"

// Has the installation library convert a configuration from before "V20.0", and in set-up mode do
// its part of the set-up. `sVersion` receives the version that was found. Gives the library's last
// result, or WQSP_ERR_CANT_FIND_DLL with a message to the user.
LONG WQSP_Konvertierung(CString& sVersion);

// Has the installation library refresh the links of the driver services.
LONG WQSP_NT_ServicesUpdateLinks();

// Whether the identification text of the BIOS is that of a programming device. `sText` receives it,
// or "PC"; the other two receive what the device has built in, or "none".
BOOL WQSP_WqBiosLookup(CString& sText, CString& sEprommer, CString& sOnBoard);
// The same through the SMBIOS tables, by which no device is known: FALSE, and `sText` stays.
BOOL WQSP_WqSmBiosLookup(CString& sText, CString& sEprommer, CString& sOnBoard);

// Deletes the definition of the on-board interface unless the machine has one. Always 0.
LONG AutoInstallWqOnBoard(const char* lpszLogName);

// Whether the set is edited by the remote-access adapter software, and that is too old for us.
BOOL IsModemlinkObsolete(const char* lpszLogDevice);

namespace setup {

// The boards that a set-up may remove. Windows itself removes them, so there is never one.
LONG WQSP_BoardGetEnum(const char* lpszDeviceID, DWORD i, CString* psBoard, CString* psBoardDisplay,
                       int bAutoNewMap, CString* psDriverDesc);

}  // namespace setup

// Walks those boards. Always 0.
LONG DeinstallBoard(const char* lpszDeviceID);
