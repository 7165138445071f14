// Copying and deleting whole trees of keys. They use the registry's wide functions, so that names
// and texts outside the code page survive, and hold the mutex for single steps only.
#include <algorithm>
#include <string>
#include <vector>

#include "base/q9reg.h"
#include "base/trace.h"
#include "framework/text.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr DWORD kKeyNameCapacity = 256;
constexpr DWORD kValueNameCapacity = 16384;

struct Value {
  std::wstring name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Tree {
  std::wstring name;
  std::vector<Value> values;
  std::vector<Tree> subKeys;
};

// Which keys of a copy's target may be there already.
enum class Existing { kNone, kTopKey, kAny };

template <class Step>
LONG Locked(Step step) {
  const CSingleLock lock(g_pmtxRegistryMutex.get());
  return step();
}

// Stops at the first item for which `step` fails.
template <class Items, class Step>
LONG ForEach(const Items& items, Step step) {
  for (const auto& item : items) {
    if (const LONG result = step(item)) return result;
  }
  return ERROR_SUCCESS;
}

// The path as the registry understands it: without backslashes at its ends or in a row.
CString Normalized(const char* path) {
  CString normalized;
  for (const CString& part : Split(path, "\\")) normalized = sKeyConcat(normalized, part);
  return normalized;
}

bool NamesTheRoot(const char* path) { return Normalized(path).IsEmpty(); }

LONG ListSubKeys(HKEY key, std::vector<std::wstring>& names) {
  const CSingleLock lock(g_pmtxRegistryMutex.get());
  for (DWORD index = 0;; ++index) {
    wchar_t name[kKeyNameCapacity];
    const LONG result = RegEnumKeyW(key, index, name, kKeyNameCapacity);
    if (result != ERROR_SUCCESS) return result == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : result;
    names.emplace_back(name);
  }
}

LONG ListValues(HKEY key, std::vector<Value>& values) {
  const CSingleLock lock(g_pmtxRegistryMutex.get());
  std::vector<wchar_t> name(kValueNameCapacity);
  std::vector<BYTE> data(MAX_PATH);
  for (;;) {
    DWORD length = kValueNameCapacity, type = REG_NONE, size = static_cast<DWORD>(data.size());
    const LONG result = RegEnumValueW(key, static_cast<DWORD>(values.size()), name.data(), &length,
                                      nullptr, &type, data.data(), &size);
    if (result == ERROR_SUCCESS) {
      values.push_back({{name.data(), length}, type, {data.begin(), data.begin() + size}});
    } else if (result == ERROR_MORE_DATA && size > data.size()) {
      data.resize(size);
    } else {
      return result == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : result;
    }
  }
}

LONG DeleteTree(HKEY parent, const std::wstring& name);

LONG DeleteSubKeys(HKEY key) {
  std::vector<std::wstring> names;
  if (const LONG result = ListSubKeys(key, names)) return result;
  return ForEach(names, [key](const std::wstring& name) { return DeleteTree(key, name); });
}

LONG DeleteTree(HKEY parent, const std::wstring& name) {
  UniqueKey key;
  if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ, key.Put()) == ERROR_SUCCESS) {
    if (const LONG result = DeleteSubKeys(key.Get())) return result;
  }
  return Locked([&] { return RegDeleteKeyW(parent, name.c_str()); });
}

LONG ReadTree(HKEY parent, const std::wstring& name, Tree& tree) {
  UniqueKey key;
  if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
    return WQSP_ERR_KEY_NOT_FOUND;
  tree.name = name;
  std::vector<std::wstring> subKeys;
  if (const LONG result = ListValues(key.Get(), tree.values)) return result;
  if (const LONG result = ListSubKeys(key.Get(), subKeys)) return result;
  return ForEach(subKeys, [&](const std::wstring& subKey) {
    return ReadTree(key.Get(), subKey, tree.subKeys.emplace_back());
  });
}

LONG WriteValues(HKEY key, const std::vector<Value>& values) {
  const CSingleLock lock(g_pmtxRegistryMutex.get());
  return ForEach(values, [key](const Value& value) {
    // Windows looks past a text that has no terminator, and stores a terminator it finds there.
    std::vector<BYTE> padded = value.data;
    padded.insert(padded.end(), sizeof(wchar_t), 0xFF);
    return RegSetValueExW(key, value.name.c_str(), 0, value.type, padded.data(),
                          static_cast<DWORD>(value.data.size()));
  });
}

LONG WriteTree(HKEY parent, const Tree& tree, Existing existing) {
  UniqueKey key;
  DWORD disposition = 0;
  LONG result = Locked([&] {
    return RegCreateKeyExW(parent, tree.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_READ | KEY_WRITE, nullptr, key.Put(), &disposition);
  });
  if (result != ERROR_SUCCESS) return result;
  const bool created = disposition == REG_CREATED_NEW_KEY;
  if (!created && existing == Existing::kNone) return WQSP_ERR_KEY_EXISTS;

  const Existing below = existing == Existing::kAny ? Existing::kAny : Existing::kNone;
  result = WriteValues(key.Get(), tree.values);
  if (result == ERROR_SUCCESS) {
    result = ForEach(tree.subKeys,
                     [&](const Tree& subKey) { return WriteTree(key.Get(), subKey, below); });
  }
  if (result != ERROR_SUCCESS && created) DeleteTree(parent, tree.name);
  return result;
}

// `tree` is left with what was copied.
LONG CopyTree(const char* from, const char* to, Existing existing, Tree& tree) {
  if (NamesTheRoot(from) || NamesTheRoot(to) ||
      StartsWithNoCase(Normalized(to), Normalized(from) + '\\')) {
    return ERROR_INVALID_PARAMETER;
  }
  // All is read before anything is written: a source that fails half-way changes no target.
  if (const LONG result = ReadTree(HKEY_LOCAL_MACHINE, ToWide(from), tree)) return result;
  tree.name = ToWide(to);
  return WriteTree(HKEY_LOCAL_MACHINE, tree, existing);
}

LONG CopyTree(const char* from, const char* to, Existing existing) {
  TraceCall trace("from=%s to=%s", from, to);
  Tree copied;
  return trace.Result(CopyTree(from, to, existing, copied));
}

bool Holds(HKEY key, const Value& value) {
  std::vector<BYTE> data(value.data.size() + 1);
  DWORD type = REG_NONE, size = static_cast<DWORD>(data.size());
  return RegQueryValueExW(key, value.name.c_str(), nullptr, &type, data.data(), &size) ==
             ERROR_SUCCESS &&
         type == value.type &&
         std::equal(data.begin(), data.begin() + size, value.data.begin(), value.data.end());
}

bool IsEmptyKey(HKEY key) {
  DWORD subKeys = 0, values = 0;
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                          nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
         subKeys == 0 && values == 0;
}

// Deletes from `source` the values of `copied` that still hold what was copied, and the subkeys
// that are empty then. What another program has written or deleted since stays so, and the copy of
// such a value leaves `target` (which may be null), where it would otherwise come back over the
// newer entry.
void DeleteCopied(HKEY source, HKEY target, const Tree& copied) {
  for (const Tree& subKey : copied.subKeys) {
    UniqueKey from, to;
    const REGSAM access = KEY_READ | KEY_SET_VALUE;
    if (RegOpenKeyExW(source, subKey.name.c_str(), 0, access, from.Put()) != ERROR_SUCCESS)
      continue;
    if (target) RegOpenKeyExW(target, subKey.name.c_str(), 0, KEY_SET_VALUE, to.Put());
    DeleteCopied(from.Get(), to.Get(), subKey);
    Locked([&] {
      if (!IsEmptyKey(from.Get())) return ERROR_SUCCESS;
      from.Reset();
      return RegDeleteKeyW(source, subKey.name.c_str());
    });
  }
  for (const Value& value : copied.values) {
    Locked([&] {
      if (Holds(source, value)) return RegDeleteValueW(source, value.name.c_str());
      return target ? RegDeleteValueW(target, value.name.c_str()) : ERROR_SUCCESS;
    });
  }
}

}  // namespace

LONG Q9BRegDelKey(HKEY root, const char* key) {
  TraceCall trace("key=%s", key);
  return trace.Result(NamesTheRoot(key) ? ERROR_INVALID_PARAMETER : DeleteTree(root, ToWide(key)));
}

LONG Q9RegDelKey(const char* key) { return Q9BRegDelKey(HKEY_LOCAL_MACHINE, key); }

LONG Q9RegDelKeyKontent(const char* key) {
  TraceCall trace("key=%s", key);
  if (NamesTheRoot(key)) return trace.Result(ERROR_INVALID_PARAMETER);
  UniqueKey opened;
  const LONG openResult = Q9RegOpen(key, *opened.Put(), KEY_READ | KEY_SET_VALUE);
  // A missing key has no content.
  if (openResult != ERROR_SUCCESS)
    return trace.Result(openResult == WQSP_ERR_KEY_NOT_FOUND ? ERROR_SUCCESS : openResult);

  std::vector<Value> values;
  if (const LONG result = DeleteSubKeys(opened.Get())) return trace.Result(result);
  if (const LONG result = ListValues(opened.Get(), values)) return trace.Result(result);
  return trace.Result(ForEach(values, [&](const Value& value) {
    return Locked([&] { return RegDeleteValueW(opened.Get(), value.name.c_str()); });
  }));
}

LONG Q9RegCopyKey(const char* from, const char* to) { return CopyTree(from, to, Existing::kNone); }

LONG Q9RegCopyKeyEx(const char* from, const char* to, DWORD flags) {
  return CopyTree(from, to, flags & kCopyIntoExisting ? Existing::kTopKey : Existing::kNone);
}

LONG MergeKey(const char* from, const char* to) { return CopyTree(from, to, Existing::kAny); }

LONG MoveKeyContent(const char* from, const char* to) {
  TraceCall trace("from=%s to=%s", from, to);
  Tree copied;
  const LONG result = CopyTree(from, to, Existing::kTopKey, copied);
  UniqueKey source, target;
  if (result == ERROR_SUCCESS &&
      Q9RegOpen(from, *source.Put(), KEY_READ | KEY_SET_VALUE) == ERROR_SUCCESS) {
    Q9RegOpen(to, *target.Put(), KEY_SET_VALUE);
    DeleteCopied(source.Get(), target.Get(), copied);
  }
  return trace.Result(result);
}

LONG Q9RegCopyKeyTyped(const char* /*from*/, const char* /*to*/, int /*bOverwrite*/) {
  return WQSP_ERR_NOT_AVAILABLE;
}
