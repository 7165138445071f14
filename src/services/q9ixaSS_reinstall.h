// Installing the driver of a board again when Windows has left its installation unfinished.
#pragma once

#include <windows.h>

// Whether the service control manager's database is locked. When that cannot be found out it counts
// as locked, unless `flags` has kUnlockedIfUnknown.
inline constexpr DWORD kUnlockedIfUnknown = 1;
BOOL WQSP_IsDbLocked(DWORD flags);

// TRUE when the device needed it and was handed to the device-access library. The run-once entries
// are then left in their backup.
BOOL ReinstallDevice(const char* lpszService, const char* lpszInfFile, const char* lpszHardwareId);

// Reinstalls the NB-2211 and the NB-2112 where they need it. Gives 0 or one of these:
inline constexpr LONG kSearchNoDefinition = 1;  // of the NB-2211
inline constexpr LONG kSearchNoRights = 2;
LONG SearchInvalidInstalledDevices();
