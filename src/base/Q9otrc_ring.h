// The trace output "SM": a ring of lines in shared memory. All three need the trace's lock.
#pragma once

#include <windows.h>

#include <string_view>

// Does nothing while a ring is open. A ring that exists already keeps its own size.
void Q9TRC_SmOpen(const char* name, DWORD dataSize, SECURITY_ATTRIBUTES* sa);
// Skips what is longer than the whole ring.
void Q9TRC_SmWrite(std::string_view data);
void Q9TRC_SmClose();
