#include "base/q9reg.h"

#include <vector>

#include "base/caller_buffer.h"
#include "base/trace.h"
#include "framework/text.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr REGSAM kReadAndWrite =
    KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS;

// The network component is 64-bit software and keeps its keys in that view.
constexpr char kNetworkComponent[] = "KELDARO_NET";

// Windows' limits on names, with room for a terminator and for double-byte characters.
constexpr DWORD kKeyNameCapacity = 2 * 256;
constexpr DWORD kValueNameCapacity = 2 * 16384;

// Calls `read(data, &size)` with a buffer that grows until the value fits. Only a success changes
// `text`, which ends at the size returned whether or not the stored data has a terminator.
template <class Read>
LONG ReadGrowing(CString& text, Read read) {
  for (std::vector<char> data(kTextCapacity);;) {
    DWORD size = static_cast<DWORD>(data.size());
    const LONG result = read(reinterpret_cast<BYTE*>(data.data()), &size);
    if (result == ERROR_SUCCESS) text = CString(data.data(), size);
    if (result != ERROR_MORE_DATA || size <= data.size()) return result;
    data.resize(size);
  }
}

LONG GetText(HKEY root, const char* key, const char* name, REGSAM view, CString& value) {
  if (!key || !name) return ERROR_INVALID_PARAMETER;
  bool keyOpened = false;
  const LONG result = WithKey(root, key, KEY_READ | view, [&](HKEY opened) {
    keyOpened = true;
    return ReadGrowing(value, [&](BYTE* data, DWORD* size) {
      return RegQueryValueExA(opened, name, nullptr, nullptr, data, size);
    });
  });
  if (!keyOpened) value.Empty();
  return result;
}

LONG SetBytes(HKEY root, const char* key, const char* name, DWORD type, const void* data,
              DWORD size) {
  if (!data && size > 0) return ERROR_INVALID_PARAMETER;
  return WithKey(root, key, KEY_WRITE, [&](HKEY opened) {
    return RegSetValueExA(opened, name, 0, type, static_cast<const BYTE*>(data), size);
  });
}

LONG EnumBytes(HKEY key, DWORD index, CString& name, DWORD* type, BYTE* data, DWORD* size) {
  std::vector<char> buffer(kValueNameCapacity);
  DWORD length = kValueNameCapacity;
  const LONG result = RegEnumValueA(key, index, buffer.data(), &length, nullptr, type, data, size);
  if (result == ERROR_SUCCESS) name = buffer.data();
  return result;
}

LONG CreateKey(HKEY root, const char* key, REGSAM access) {
  if (!key) return ERROR_INVALID_PARAMETER;
  const CSingleLock lock(g_pmtxRegistryMutex.get());
  UniqueKey created;
  DWORD disposition = 0;
  const LONG result = RegCreateKeyExA(root, key, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                      nullptr, created.Put(), &disposition);
  if (result == ERROR_ACCESS_DENIED) return result;
  return result == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY ? ERROR_SUCCESS
                                                                       : WQSP_ERR_KEY_EXISTS;
}

// Makes a value without data read as the empty text.
void ClearFirstByte(BYTE* data, DWORD capacity) {
  if (data && capacity > 0) *data = 0;
}

LONG FirstFailure(std::initializer_list<LONG> results) {
  for (const LONG result : results) {
    if (result != ERROR_SUCCESS) return result;
  }
  return ERROR_SUCCESS;
}

// The Q9BReg functions' way: the rest of the buffer is cleared too.
LONG ClearAndCopyToCaller(const char* text, char* buffer, DWORD* size) {
  if (*size == 0) return ERROR_INVALID_PARAMETER;
  std::fill_n(buffer, *size, '\0');
  return CopyToCaller(text, buffer, size);
}

}  // namespace

LONG Q9BRegOpen(HKEY root, const char* key, HKEY& opened, REGSAM access) {
  if (!key) return ERROR_INVALID_PARAMETER;
  const LONG result = RegOpenKeyExA(root, key, 0, access, &opened);
  return result == ERROR_SUCCESS || result == ERROR_ACCESS_DENIED ? result : WQSP_ERR_KEY_NOT_FOUND;
}

LONG Q9BRegKeyExists(HKEY root, const char* key, REGSAM access) {
  TraceCall trace("key=%s access=0x%lx", key, access);
  UniqueKey opened;
  return trace.Result(Q9BRegOpen(root, key, *opened.Put(), access));
}

LONG Q9BRegGetValue(HKEY root, const char* key, const char* name, CString& value) {
  TraceCall trace("key=%s name=%s", key, name);
  return trace.Result(GetText(root, key, name, 0, value));
}

LONG Q9BRegGetValue(HKEY root, const char* key, const char* name, char* buffer, DWORD* size) {
  if (!buffer || Capacity(size) == 0) return ERROR_INVALID_PARAMETER;
  CString value;
  const LONG result = Q9BRegGetValue(root, key, name, value);
  return result == ERROR_SUCCESS ? ClearAndCopyToCaller(value, buffer, size) : result;
}

LONG Q9BRegGetValueTyped(HKEY root, const char* key, const char* name, DWORD* type, BYTE* data,
                         DWORD* size) {
  TraceCall trace("key=%s name=%s", key, name);
  if (!name || !type || !data || !size) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(WithKey(root, key, KEY_READ, [&](HKEY opened) {
    const DWORD capacity = *size;
    const LONG result = RegQueryValueExA(opened, name, nullptr, type, data, size);
    if (*size == 0) ClearFirstByte(data, capacity);
    return result;
  }));
}

LONG Q9BRegSetValue(HKEY root, const char* key, const char* name, const char* value) {
  TraceCall trace("key=%s name=%s value=%s", key, name, value);
  if (!value) return trace.Result(ERROR_INVALID_PARAMETER);
  return trace.Result(
      SetBytes(root, key, name, REG_SZ, value, static_cast<DWORD>(std::strlen(value) + 1)));
}

LONG Q9BRegEnumValue(HKEY root, const char* key, DWORD index, CString& name, CString& value) {
  TraceCall trace("key=%s index=%lu", key, index);
  return trace.Result(WithKey(root, key, KEY_READ, [&](HKEY opened) {
    return ReadGrowing(value, [&](BYTE* data, DWORD* size) {
      return EnumBytes(opened, index, name, nullptr, data, size);
    });
  }));
}

LONG Q9BRegEnumKey(HKEY root, const char* key, DWORD index, CString& name) {
  TraceCall trace("key=%s index=%lu", key, index);
  return trace.Result(WithKey(root, key, KEY_READ, [&](HKEY opened) {
    char buffer[kKeyNameCapacity];
    const LONG result = RegEnumKeyA(opened, index, buffer, sizeof buffer);
    if (result == ERROR_SUCCESS) name = buffer;
    return result;
  }));
}

LONG Q9BRegEnumKey(HKEY root, const char* key, DWORD index, char* buffer, DWORD* size) {
  if (!buffer || !size) return ERROR_INVALID_PARAMETER;
  CString name;
  const LONG result = Q9BRegEnumKey(root, key, index, name);
  return result == ERROR_SUCCESS ? ClearAndCopyToCaller(name, buffer, size) : result;
}

LONG Q9BRegCreateKey(HKEY root, const char* key) {
  TraceCall trace("key=%s", key);
  return trace.Result(CreateKey(root, key, kReadAndWrite));
}

LONG Q9RegOpen(const char* key, HKEY& opened, REGSAM access) {
  return Q9BRegOpen(HKEY_LOCAL_MACHINE, key, opened, access);
}

LONG Q9RegOpenSubKey(const char* key, const char* subKey, HKEY* opened) {
  if (!key || !subKey || !opened) return ERROR_INVALID_PARAMETER;
  return Q9RegOpen(sKeyConcat(key, subKey), *opened, kReadAndWrite);
}

LONG Q9RegKeyExists(const char* key, REGSAM access) {
  return Q9BRegKeyExists(HKEY_LOCAL_MACHINE, key, access);
}

LONG Q9RegGetValue(const char* key, const char* name, CString& value) {
  TraceCall trace("key=%s name=%s", key, name);
  const REGSAM view = ContainsNoCase(key, kNetworkComponent) ? KEY_WOW64_64KEY : 0;
  return trace.Result(GetText(HKEY_LOCAL_MACHINE, key, name, view, value));
}

LONG Q9RegGetValue(const char* key, const char* name, char* buffer, DWORD* size) {
  if (!buffer || !size) return ERROR_INVALID_PARAMETER;
  CString value;
  const LONG result = Q9RegGetValue(key, name, value);
  return result == ERROR_SUCCESS ? CopyToCaller(value, buffer, size) : result;
}

LONG Q9RegGetValueTyped(const char* key, const char* name, DWORD* type, BYTE* data, DWORD* size) {
  if (key && name && type) ClearFirstByte(data, Capacity(size));
  return Q9BRegGetValueTyped(HKEY_LOCAL_MACHINE, key, name, type, data, size);
}

LONG Q9RegGetValueWord(const char* key, const char* name, BYTE* word) {
  DWORD type = REG_NONE;
  DWORD size = sizeof(DWORD);
  return Q9RegGetValueTyped(key, name, &type, word, &size);
}

LONG Q9RegSetValue(const char* key, const char* name, const char* value) {
  return Q9BRegSetValue(HKEY_LOCAL_MACHINE, key, name, value);
}

LONG Q9RegSetValueTyped(const char* key, const char* name, DWORD type, BYTE* data, DWORD size) {
  TraceCall trace("key=%s name=%s type=%lu", key, name, type);
  return trace.Result(SetBytes(HKEY_LOCAL_MACHINE, key, name, type, data, size));
}

LONG Q9RegDelValue(const char* key, const char* name) {
  TraceCall trace("key=%s name=%s", key, name);
  return trace.Result(WithKey(HKEY_LOCAL_MACHINE, key, KEY_WRITE,
                              [&](HKEY opened) { return RegDeleteValueA(opened, name); }));
}

LONG Q9RegEnumValue(const char* key, DWORD index, CString& name, CString& value) {
  return Q9BRegEnumValue(HKEY_LOCAL_MACHINE, key, index, name, value);
}

LONG Q9RegEnumValue(const char* key, DWORD index, char* name, DWORD* nameSize, char* value,
                    DWORD* valueSize) {
  if (!key || !name || !nameSize || !value || !valueSize) return ERROR_INVALID_PARAMETER;
  CString nameText, valueText;
  if (const LONG result = Q9RegEnumValue(key, index, nameText, valueText)) return result;
  return FirstFailure(
      {CopyToCaller(nameText, name, nameSize), CopyToCaller(valueText, value, valueSize)});
}

LONG Q9RegEnumValueTyped(const char* key, DWORD index, CString& name, DWORD& type, BYTE* data,
                         DWORD& size) {
  TraceCall trace("key=%s index=%lu", key, index);
  return trace.Result(WithKey(HKEY_LOCAL_MACHINE, key, KEY_READ, [&](HKEY opened) {
    const DWORD capacity = size;
    const LONG result = EnumBytes(opened, index, name, &type, data, &size);
    if (size == 0) ClearFirstByte(data, capacity);
    return result;
  }));
}

LONG Q9RegEnumKey(const char* key, DWORD index, CString& name) {
  return Q9BRegEnumKey(HKEY_LOCAL_MACHINE, key, index, name);
}

LONG Q9RegEnumKey(const char* key, DWORD index, char* buffer, DWORD* size) {
  if (!key || !buffer || !size) return ERROR_INVALID_PARAMETER;
  CString name;
  const LONG result = Q9RegEnumKey(key, index, name);
  return result == ERROR_SUCCESS ? CopyToCaller(name, buffer, size) : result;
}

LONG Q9RegQueryKeyInfo(const char* key, DWORD* values, DWORD* subKeys) {
  return WithKey(HKEY_LOCAL_MACHINE, key, KEY_READ, [&](HKEY opened) {
    return RegQueryInfoKeyA(opened, nullptr, nullptr, nullptr, subKeys, nullptr, nullptr, values,
                            nullptr, nullptr, nullptr, nullptr);
  });
}

LONG Q9RegCreateKey(const char* key) {
  TraceCall trace("key=%s", key);
  return trace.Result(CreateKey(HKEY_LOCAL_MACHINE, key, KEY_ALL_ACCESS));
}

LONG Q9RegCreateKey(const char* /*key*/, HKEY* /*created*/) { return WQSP_ERR_NOT_AVAILABLE; }

void Q9RegGetBuffer(CString& text, char*& buffer, DWORD& size) {
  size = kTextCapacity;
  buffer = text.GetBuffer(size);
}

void Q9RegReleaseBuffer(CString& text, char*& buffer, DWORD length) {
  text = CString(text, std::min<size_t>(length, text.GetLength()));
  buffer = nullptr;
}

CString RegText(const char* key, const char* name, const char* fallback) {
  CString value;
  return Q9RegGetValue(key, name, value) == ERROR_SUCCESS ? value : CString(fallback);
}

CStringList RegSubKeys(const char* key) {
  CStringList names;
  for (CString name; Q9RegEnumKey(key, static_cast<DWORD>(names.size()), name) == ERROR_SUCCESS;)
    names.push_back(name);
  return names;
}

LONG EnsureKey(const char* key) {
  // WQSP_ERR_KEY_EXISTS also stands for most failures, so look whether the key is really there.
  const LONG result = Q9RegCreateKey(key);
  return result == WQSP_ERR_KEY_EXISTS ? Q9RegKeyExists(key, KEY_READ) : result;
}
