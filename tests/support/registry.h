// Lays out and inspects keys below HKEY_LOCAL_MACHINE directly, without the code under test.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "framework/string_list.h"

namespace reg {

using Values = std::map<CString, CString>;

struct RawValue {
  DWORD type;
  std::string bytes;
  bool operator==(const RawValue&) const = default;
};

// Joins the parts with backslashes.
template <class... Parts>
CString Path(CString key, const Parts&... parts) {
  return ((key += CString("\\") + parts), ...);
}

// Each creates the key if it is missing.
void Put(const char* key, const Values& values = {});
void PutRaw(const char* key, const char* name, const RawValue& value);

// Nothing when the key or the value is missing.
std::optional<CString> Get(const char* key, const char* name);
std::optional<RawValue> GetRaw(const char* key, const char* name);

bool Exists(const char* key);
Values ValuesOf(const char* key);
CStringList SubKeysOf(const char* key);

// A line for every key and value of the tree, to compare it before and after.
CStringList Dump(const char* key);

// Deletes the tree if it is there.
void Erase(const char* key);

}  // namespace reg
