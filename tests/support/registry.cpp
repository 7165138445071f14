#include "support/registry.h"

#include <gtest/gtest.h>

#include "framework/handle.h"
#include "framework/text.h"

namespace reg {
namespace {

UniqueKey Open(const char* key) {
  UniqueKey opened;
  RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, opened.Put());
  return opened;
}

UniqueKey Create(const char* key) {
  // The hardware keys are volatile, and so must be all below them.
  const DWORD options = StartsWithNoCase(key, "Hardware\\") ? REG_OPTION_VOLATILE : 0;
  UniqueKey created;
  EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, options, KEY_WRITE, nullptr,
                            created.Put(), nullptr),
            ERROR_SUCCESS)
      << key;
  return created;
}

CStringList ValueNamesOf(const char* key) {
  const UniqueKey opened = Open(key);
  CStringList names;
  for (DWORD index = 0;; ++index) {
    char name[1024];
    DWORD size = sizeof name;
    if (RegEnumValueA(opened.Get(), index, name, &size, nullptr, nullptr, nullptr, nullptr))
      return names;
    names.push_back(name);
  }
}

}  // namespace

void Put(const char* key, const Values& values) {
  Create(key);
  for (const auto& [name, text] : values) PutRaw(key, name, {REG_SZ, std::string(text) + '\0'});
}

void PutRaw(const char* key, const char* name, const RawValue& value) {
  const auto* bytes = reinterpret_cast<const BYTE*>(value.bytes.data());
  EXPECT_EQ(RegSetValueExA(Create(key).Get(), name, 0, value.type, bytes, value.bytes.size()),
            ERROR_SUCCESS)
      << key;
}

std::optional<CString> Get(const char* key, const char* name) {
  const auto value = GetRaw(key, name);
  if (!value) return std::nullopt;
  return CString(value->bytes.c_str());
}

std::optional<RawValue> GetRaw(const char* key, const char* name) {
  RawValue value = {REG_NONE, std::string(0x4000, '\0')};
  DWORD size = value.bytes.size();
  auto* bytes = reinterpret_cast<BYTE*>(value.bytes.data());
  if (RegQueryValueExA(Open(key).Get(), name, nullptr, &value.type, bytes, &size))
    return std::nullopt;
  value.bytes.resize(size);
  return value;
}

bool Exists(const char* key) { return static_cast<bool>(Open(key)); }

Values ValuesOf(const char* key) {
  Values values;
  for (const CString& name : ValueNamesOf(key)) values[name] = Get(key, name).value_or("");
  return values;
}

CStringList SubKeysOf(const char* key) {
  const UniqueKey opened = Open(key);
  CStringList names;
  char name[MAX_PATH];
  while (RegEnumKeyA(opened.Get(), names.size(), name, sizeof name) == ERROR_SUCCESS)
    names.push_back(name);
  return names;
}

CStringList Dump(const char* key) {
  CStringList lines;
  for (const CString& name : ValueNamesOf(key)) {
    const RawValue value = GetRaw(key, name).value_or(RawValue{});
    lines.push_back(name + Format(" (%lu) = ", value.type) +
                    CString(testing::PrintToString(value.bytes)));
  }
  for (const CString& subKey : SubKeysOf(key)) {
    lines.push_back(subKey + '\\');
    for (const CString& line : Dump(Path(key, subKey))) lines.push_back(subKey + '\\' + line);
  }
  return lines;
}

void Erase(const char* key) {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, key);
  EXPECT_FALSE(Exists(key)) << key;
}

}  // namespace reg
