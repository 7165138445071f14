// The enumerations that fetch a whole list at index 0 and answer the later indexes from it.
#include <optional>

#include "base/trace.h"
#include "config/lists.h"
#include "config/text_out.h"
#include "pipe/connection.h"
#include "q9ixatdx/q9ixatdx.h"

namespace {

// The snapshot that one walk reads. It is used only under the list mutex.
class Snapshot {
 public:
  // Returns what `use` returns for the texts of the item at `index`. `fetch(texts)` supplies them
  // all when a walk begins, or when `key` is not that of the walk under way.
  template <class Fetch, class Use>
  LONG Answer(const CStringList& key, DWORD index, size_t textsPerItem, Fetch fetch, Use use) {
    return WithListLock([&](auto&) -> LONG {
      if (index == 0 || m_key != key) {
        Drop();
        if (const LONG error = fetch(m_texts)) return error;
        m_key = key;
      }
      if (index < m_texts.size() / textsPerItem) return use(&m_texts[index * textsPerItem]);
      Drop();
      return WQSP_ERR_NO_MORE_ITEMS;
    });
  }

 private:
  void Drop() { *this = {}; }

  std::optional<CStringList> m_key;  // nothing while no walk is under way
  CStringList m_texts;
};

Snapshot g_logNames;
Snapshot g_logDevices;
Snapshot g_logNameValues;
Snapshot g_logDeviceValues;

// Like every enumeration, these end at the first refusal of the server.
constexpr ListEnd kEnd = ListEnd::kAnyRefusal;

LONG NameAt(Snapshot& snapshot, decltype(&ListLogNames) list, DWORD index, char* buffer,
            DWORD* size) {
  if (!buffer || !size) return ERROR_INVALID_PARAMETER;
  const auto fetch = [&](CStringList& names) { return list(names, kEnd, kNameListCapacity); };
  return snapshot.Answer({}, index, 1, fetch,
                         [&](const CString* name) { return CopyKeepingSize(*name, buffer, size); });
}

LONG ValueAt(Snapshot& snapshot, decltype(&ListLogNameValues) list, const char* object,
             const char* subPath, DWORD index, const TextOut& name, const TextOut& value) {
  if (!IsUsable(name.buffer, name.size) || !IsUsable(value.buffer, value.size)) {
    return ERROR_INVALID_PARAMETER;
  }
  const auto fetch = [&](CStringList& texts) { return list(object, subPath, texts, kEnd); };
  return snapshot.Answer({object, subPath}, index, 2, fetch, [&](const CString* pair) {
    if (const LONG error = CopyOrMeasure(pair[0], name.buffer, name.size)) return error;
    *value.size = value.capacity;  // a caller may pass one size for both buffers
    return CopyOrMeasure(pair[1], value.buffer, value.size);
  });
}

}  // namespace

LONG WQSP_LogNameGetEnum(DWORD index, char* buffer, DWORD* size) {
  TraceCall trace("index=%lu", index);
  return trace.Result(NameAt(g_logNames, ListLogNames, index, buffer, size));
}

LONG WQSP_LogDeviceGetEnum(DWORD index, char* buffer, DWORD* size) {
  TraceCall trace("index=%lu", index);
  return trace.Result(NameAt(g_logDevices, ListLogDevices, index, buffer, size));
}

LONG WQSP_LogNameGetEnumValue(const char* logName, const char* subPath, DWORD index, char* name,
                              DWORD* nameSize, char* value, DWORD* valueSize) {
  TraceCall trace("logName=%s subPath=%s index=%lu", logName, subPath, index);
  return trace.Result(ValueAt(g_logNameValues, ListLogNameValues, logName, subPath, index,
                              {name, nameSize}, {value, valueSize}));
}

LONG WQSP_LogDeviceGetEnumValue(const char* logDevice, const char* subPath, DWORD index, char* name,
                                DWORD* nameSize, char* value, DWORD* valueSize) {
  TraceCall trace("logDevice=%s subPath=%s index=%lu", logDevice, subPath, index);
  return trace.Result(ValueAt(g_logDeviceValues, ListLogDeviceValues, logDevice, subPath, index,
                              {name, nameSize}, {value, valueSize}));
}
