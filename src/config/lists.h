// Whole lists, fresh from the server: in one request, or item by item when that is refused.
#pragma once

#include <windows.h>

#include "framework/string_list.h"

// Each gives a complete list, or an error and leaves `list` as it was.
LONG ListLogNames(CStringList& list);
LONG ListLogDevices(CStringList& list);

// Names and stored values in turn, so always an even number of texts. A missing object has none. A
// `subPath` (may be null) can only be listed in one request, whose refusal is the result.
LONG ListLogNameValues(const char* logName, const char* subPath, CStringList& list);
LONG ListLogDeviceValues(const char* logDevice, const char* subPath, CStringList& list);
