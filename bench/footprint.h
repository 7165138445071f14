// What a process holds: its memory, its handles and its threads.
//
// Wine's GetProcessHandleCount always answers 0, so the handles are counted in the system's handle
// table (NtQuerySystemInformation with SystemHandleInformation), which Wine fills from its
// wineserver: every handle that any process holds, with its owner's id.
#pragma once

#include <windows.h>

struct Footprint {
  SIZE_T privateBytes = 0;   // memory that is the process's own: heaps, stacks, private mappings
  SIZE_T residentBytes = 0;  // its working set: the memory that it has touched and still holds
  DWORD handles = 0;
  DWORD threads = 0;
};

// Zeros for what could not be read. The test fails if the process cannot be opened.
Footprint FootprintOf(DWORD processId);
