#include "config/lists.h"

#include <functional>
#include <vector>

#include "base/multi_sz_list.h"
#include "base/trace.h"
#include "config/queries.h"
#include "framework/text.h"
#include "pipe/connection.h"

namespace {

constexpr DWORD kValueListCapacity = 4048;

// `request(buffer, &size)` is one of the connection's list requests.
template <class ListRequest>
LONG FetchAtOnce(CStringList& list, DWORD capacity, ListRequest request) {
  std::vector<char> buffer(capacity);
  DWORD size = capacity;
  const LONG result = request(buffer.data(), &size);
  if (result == ERROR_SUCCESS) list = CMultiSzList(buffer.data(), size).m_list;
  return result;
}

// `append(index, items)` asks for one item and appends its texts if there is one.
template <class Append>
LONG FetchOneByOne(CStringList& list, ListEnd end, Append append) {
  CStringList items;
  for (DWORD index = 0;; ++index) {
    const Outcome item = append(index, items);
    if (!item.answered) return item.result;
    if (item.result == ERROR_SUCCESS) continue;
    if (item.result == WQSP_ERR_BUFFER_TOO_SHORT) {
      TRACE_ERROR("item %lu is too long for any request and is left out", index);
    } else if (item.result == WQSP_ERR_NO_MORE_ITEMS || end == ListEnd::kAnyRefusal) {
      list = std::move(items);
      return ERROR_SUCCESS;
    } else {
      TRACE_ERROR("item %lu was refused with %ld, so the list is not whole", index, item.result);
      return item.result;
    }
  }
}

template <class ListRequest, class AskAt>
LONG ListNames(CStringList& list, ListEnd end, DWORD capacity, ListRequest request, AskAt askAt) {
  if (FetchAtOnce(list, capacity, request) == ERROR_SUCCESS) return ERROR_SUCCESS;
  return FetchOneByOne(list, end, [&](DWORD index, CStringList& names) {
    char name[kTextCapacity];
    DWORD size = sizeof name;
    const Outcome item = askAt(index, name, &size);
    if (item.result == ERROR_SUCCESS) names.push_back(name);
    return item;
  });
}

using ValueListRequest = decltype(&CQ9IxaMailSlot::SendLogNameGetValueList);

LONG ListValues(const char* object, const char* subPath, CStringList& list, ListEnd end,
                ValueListRequest listRequest, Request itemRequest) {
  if (const LONG failure = WQSP_GetMailSlot()) return failure;
  const LONG result =
      FetchAtOnce(list, kValueListCapacity,
                  std::bind_front(listRequest, &*g_pMailSlot, object, subPath, nullptr, 0));
  // An empty last value is easily taken for the end of the list.
  if (result == ERROR_SUCCESS && list.size() % 2 != 0) list.emplace_back();
  // The request for one item takes no sub path, and would answer the object's own values.
  if (result == ERROR_SUCCESS || !IsEmpty(subPath)) return result;

  return FetchOneByOne(list, end, [&](DWORD index, CStringList& texts) {
    char name[kTextCapacity], value[kTextCapacity];
    DWORD nameSize = sizeof name, valueSize = sizeof value;
    const Outcome item =
        AskValueAt(itemRequest, object, index, {name, &nameSize}, {value, &valueSize});
    if (item.result == ERROR_SUCCESS) texts.insert(texts.end(), {name, value});
    return item;
  });
}

}  // namespace

LONG ListLogNames(CStringList& list, ListEnd end, DWORD capacity) {
  return WithMailSlot([&](auto& slot) {
    const auto request = [&](char* names, DWORD* size) {
      return slot.SendLogNameGetList(names, size);
    };
    return ListNames(list, end, capacity, request, AskLogNameAt);
  });
}

LONG ListLogDevices(CStringList& list, ListEnd end, DWORD capacity) {
  return WithMailSlot([&](auto& slot) {
    const auto request = [&](char* names, DWORD* size) {
      return slot.SendLogDeviceGetList(names, size);
    };
    return ListNames(list, end, capacity, request, std::bind_front(AskLogDeviceAt, nullptr));
  });
}

LONG ListLogNameValues(const char* logName, const char* subPath, CStringList& list, ListEnd end) {
  return ListValues(logName, subPath, list, end, &CQ9IxaMailSlot::SendLogNameGetValueList,
                    ReqLogNameGetEnumValue);
}

LONG ListLogDeviceValues(const char* logDevice, const char* subPath, CStringList& list,
                         ListEnd end) {
  return ListValues(logDevice, subPath, list, end, &CQ9IxaMailSlot::SendLogDeviceGetValueList,
                    ReqLogDeviceGetEnumValue);
}
