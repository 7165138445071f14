// Whole lists, fresh from the server: in one request, or item by item when that is refused.
#pragma once

#include <windows.h>

#include "framework/string_list.h"

// Where a list that comes item by item ends. An item too long for any request is passed over.
enum class ListEnd {
  // At the first refusal of the server, as every enumeration ends: the items before it are the
  // list.
  kAnyRefusal,
  // At "no more items" alone. Any other refusal is the result, for a caller that would take a list
  // cut short for the whole configuration.
  kNoMoreItems,
};

// The size of a list that is asked for at once; a longer one is asked for item by item.
inline constexpr DWORD kNameListCapacity = 2048;

// Each gives a list, or an error and leaves `list` as it was.
LONG ListLogNames(CStringList& list, ListEnd end, DWORD capacity = kNameListCapacity);
LONG ListLogDevices(CStringList& list, ListEnd end, DWORD capacity = kNameListCapacity);

// Names and stored values in turn, so always an even number of texts. A missing object has none,
// or with ListEnd::kNoMoreItems may give WQSP_ERR_KEY_NOT_FOUND. A `subPath` (may be null) can only
// be listed in one request, whose refusal is the result.
LONG ListLogNameValues(const char* logName, const char* subPath, CStringList& list, ListEnd end);
LONG ListLogDeviceValues(const char* logDevice, const char* subPath, CStringList& list,
                         ListEnd end);
