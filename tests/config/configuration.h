// A small configuration to test the configuration API on, and short ways to call it.
#pragma once

#include <thread>

#include "q9ixatdx/values.hpp"
#include "support/fixture.h"

inline CString SetKey(const char* set) { return reg::Path(kKeyLogDevices, set); }
inline CString NdiKey(const char* set) { return reg::Path(kKeyLogDevices, set, kSubKeyNdi); }
inline CString PointKey(const char* accessPoint) { return reg::Path(kKeyLogNames, accessPoint); }

// The access point "Line" is assigned to the set "Card"; the set "Spare" is free.
class SmallConfiguration : public ConfigurationTest {
 protected:
  SmallConfiguration() {
    reg::Put(SetKey("Card"), {{"CP_TYPE", "CellBus"}, {"address", "2"}});
    reg::Put(NdiKey("Card"), {{"enable_delete", "false"}, {"hidden", "true"}});
    reg::Put(SetKey("Spare"), {{"CP_TYPE", "CellBus |LineNet"}});
    reg::Put(PointKey("Line"),
             {{"LogDevice", "Card"}, {"CP_TYPE", "CellBus"}, {"enable_delete", "TRUE"}});
  }
};

inline CString Failure(LONG result) { return Format("<error %ld>", result); }

// The text that `function(arguments..., buffer, &size)` gives, or its Failure.
template <class Function, class... Arguments>
CString Read(Function function, const Arguments&... arguments) {
  GuardedBuffer text;
  if (const LONG result = function(arguments..., text.data(), &text.size)) return Failure(result);
  return text.Text();
}

// The same for a function that gives a name and a value, as "name=value".
template <class Function, class... Arguments>
CString ReadPair(Function function, const Arguments&... arguments) {
  GuardedBuffer name, value;
  const LONG result = function(arguments..., name.data(), &name.size, value.data(), &value.size);
  return result ? Failure(result) : name.Text() + "=" + value.Text();
}

// What `read(index)` gives up to the end of the enumeration, or up to and with another failure.
inline CStringList Walk(const std::function<CString(DWORD)>& read) {
  CStringList items;
  for (DWORD index = 0;; ++index) {
    const CString item = read(index);
    if (item == Failure(WQSP_ERR_NO_MORE_ITEMS)) return items;
    items.push_back(item);
    if (item.Find("<error") == 0) return items;
  }
}

// The C form of the overloaded name.
inline constexpr LONG (*kGetValue)(const char*, const char*, char*, DWORD*) = LogDeviceGetValue;

inline void OnAnotherThread(const std::function<void()>& action) { std::thread(action).join(); }
