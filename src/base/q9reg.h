// The registry layer's lock, and its functions that only the library itself calls.
#pragma once

#include <memory>

#include "framework/mutex.h"
#include "framework/string_list.h"
#include "q9ixatdx/registry.hpp"

// Serialises the registry calls of all programs that use the library. The application object makes
// it at start-up; a companion program has none and works without it.
inline std::unique_ptr<CMutex> g_pmtxRegistryMutex;

// The frame of a registry call: under the mutex, opens the key and returns what `use(HKEY)`
// returns, or the code of the failed open.
template <class Use>
LONG WithKey(HKEY root, const char* key, REGSAM access, Use use) {
  const CSingleLock lock(g_pmtxRegistryMutex.get());
  UniqueKey opened;
  const LONG result = Q9BRegOpen(root, key, *opened.Put(), access);
  return result == ERROR_SUCCESS ? use(opened.Get()) : result;
}

LONG Q9RegOpenSubKey(const char* key, const char* subKey, HKEY* opened);
LONG Q9RegQueryKeyInfo(const char* key, DWORD* values, DWORD* subKeys);

// The text of a value, or `fallback` when it cannot be read.
CString RegText(const char* key, const char* name, const char* fallback = "");

// The names of all subkeys; none when the key cannot be read.
CStringList RegSubKeys(const char* key);

// Q9RegCreateKey for callers that only need the key to be there: 0 when it is.
LONG EnsureKey(const char* key);

// Deletes all subkeys and values but not the key itself, and returns the first failure.
LONG Q9RegDelKeyKontent(const char* key);

// With kCopyIntoExisting the target may exist and its values are overwritten, but a subkey that it
// has already stops the copy with WQSP_ERR_KEY_EXISTS. A failure removes only keys that the copy
// made.
inline constexpr DWORD kCopyIntoExisting = 1;
LONG Q9RegCopyKeyEx(const char* from, const char* to, DWORD flags);

// A copy for which any key of the target may exist.
LONG MergeKey(const char* from, const char* to);

// Q9RegCopyKeyEx with kCopyIntoExisting, after which `from` loses what was copied: a value that
// still holds the type and bytes copied, and a subkey that is empty then. What was written in
// between stays, and `to` keeps no copy of a value that was changed or deleted in between; `from`
// stays too. The result is that of the copy.
LONG MoveKeyContent(const char* from, const char* to);
