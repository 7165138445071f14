// Whole lists, fresh from the server: in one request, or item by item when that is refused.
#pragma once

#include <windows.h>

#include "framework/string_list.h"

// Each gives a complete list, or an error and leaves `list` as it was. A list that is longer than
// `capacity` bytes is asked for item by item.
inline constexpr DWORD kNameListCapacity = 2048;
LONG ListLogNames(CStringList& list, DWORD capacity = kNameListCapacity);
LONG ListLogDevices(CStringList& list, DWORD capacity = kNameListCapacity);

// Names and stored values in turn, so always an even number of texts. A missing object has none. A
// `subPath` (may be null) can only be listed in one request, whose refusal is the result.
LONG ListLogNameValues(const char* logName, const char* subPath, CStringList& list);
LONG ListLogDeviceValues(const char* logDevice, const char* subPath, CStringList& list);
