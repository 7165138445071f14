// The trace output "Q9TRCHUB": an outside library that collects lines. All need the trace's lock.
#pragma once

#include <windows.h>

#include <string_view>

// The library's entries; each returns 0 for success. A record is a 0x00, a 0x47, the line's length
// in two bytes, and the line.
using HubTraceOpenA = LONG(const char* metaInfoFile, const char* settingsFile,
                           const char* settingsFolder, DWORD flags, const char* version,
                           HANDLE* hub);
using HubTraceWrite = LONG(HANDLE hub, DWORD, DWORD, DWORD, const void* record, DWORD size);
using HubTraceCommand = LONG(HANDLE hub, DWORD command, const wchar_t* argument);
using HubTraceClose = LONG(HANDLE hub);

// A library that cannot be used is reported to the event log and never tried again.
void Q9TRC_HubLoad();
void Q9TRC_HubWrite(std::string_view line);
void Q9TRC_HubSettingsChanged();
void Q9TRC_HubUnload();
