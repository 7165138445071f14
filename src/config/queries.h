// The reads behind lock tests and lists. Those must tell the server's "there is none" from a
// question that was never answered, which a bare result code cannot.
#pragma once

#include "pipe/exchange.h"

Outcome AskNdiValue(const char* logDevice, const char* parameter, char* buffer, DWORD* size);
Outcome AskLogNameValue(const char* logName, const char* parameter, char* buffer, DWORD* size);

Outcome AskLogDeviceAt(const char* netType, DWORD index, char* buffer, DWORD* size);
Outcome AskLogNameAt(DWORD index, char* buffer, DWORD* size);

// `request` is ReqLogDeviceGetEnumValue or ReqLogNameGetEnumValue.
Outcome AskValueAt(Request request, const char* object, DWORD index, const TextOut& name,
                   const TextOut& value);
