// C++ exports: direct access to the registry, serialised across all programs that use the library.
//
// Q9Reg functions take a path below HKEY_LOCAL_MACHINE, Q9BReg functions one below `root`. A key
// that cannot be opened gives ERROR_ACCESS_DENIED or else WQSP_ERR_KEY_NOT_FOUND, a missing value
// ERROR_FILE_NOT_FOUND, an index past the end WQSP_ERR_NO_MORE_ITEMS, and a null pointer that is
// needed ERROR_INVALID_PARAMETER.
#pragma once

#include "framework/cstring.h"
#include "q9ixatdx/api.h"
#include "q9ixatdx/results.h"

// The caller closes the opened key.
Q9_API LONG Q9RegOpen(const char* key, HKEY& opened, REGSAM access);
Q9_API LONG Q9BRegOpen(HKEY root, const char* key, HKEY& opened, REGSAM access);

// 0 when the key can be opened with `access`.
Q9_API LONG Q9RegKeyExists(const char* key, REGSAM access);
Q9_API LONG Q9BRegKeyExists(HKEY root, const char* key, REGSAM access);

// Reads a text. A missing value leaves `value` as it was; a key that does not open empties it. The
// buffer forms touch nothing when the read fails. Q9RegGetValue reads paths that contain
// "KELDARO_NET" in the 64-bit view.
Q9_API LONG Q9RegGetValue(const char* key, const char* name, CString& value);
Q9_API LONG Q9RegGetValue(const char* key, const char* name, char* buffer, DWORD* size);
Q9_API LONG Q9BRegGetValue(HKEY root, const char* key, const char* name, CString& value);
Q9_API LONG Q9BRegGetValue(HKEY root, const char* key, const char* name, char* buffer, DWORD* size);

// Reads a value's type and bytes; `size` is the capacity of `data` and then the value's size.
Q9_API LONG Q9RegGetValueTyped(const char* key, const char* name, DWORD* type, BYTE* data,
                               DWORD* size);
Q9_API LONG Q9BRegGetValueTyped(HKEY root, const char* key, const char* name, DWORD* type,
                                BYTE* data, DWORD* size);
// Reads a value of at most four bytes.
Q9_API LONG Q9RegGetValueWord(const char* key, const char* name, BYTE* word);

// Writes to a key that exists. A null `name` is the key's unnamed value.
Q9_API LONG Q9RegSetValue(const char* key, const char* name, const char* value);
Q9_API LONG Q9BRegSetValue(HKEY root, const char* key, const char* name, const char* value);
Q9_API LONG Q9RegSetValueTyped(const char* key, const char* name, DWORD type, BYTE* data,
                               DWORD size);
Q9_API LONG Q9RegDelValue(const char* key, const char* name);

// The value at `index`. A failure leaves the texts as they were. For the typed form, `data` may be
// null to ask for the size only.
Q9_API LONG Q9RegEnumValue(const char* key, DWORD index, CString& name, CString& value);
Q9_API LONG Q9RegEnumValue(const char* key, DWORD index, char* name, DWORD* nameSize, char* value,
                           DWORD* valueSize);
Q9_API LONG Q9RegEnumValueTyped(const char* key, DWORD index, CString& name, DWORD& type,
                                BYTE* data, DWORD& size);
Q9_API LONG Q9BRegEnumValue(HKEY root, const char* key, DWORD index, CString& name, CString& value);

// The name of the subkey at `index`. A failure leaves the text as it was.
Q9_API LONG Q9RegEnumKey(const char* key, DWORD index, CString& name);
Q9_API LONG Q9RegEnumKey(const char* key, DWORD index, char* buffer, DWORD* size);
Q9_API LONG Q9BRegEnumKey(HKEY root, const char* key, DWORD index, CString& name);
Q9_API LONG Q9BRegEnumKey(HKEY root, const char* key, DWORD index, char* buffer, DWORD* size);

// Creates the key and the missing keys above it. 0 only for a new key: an existing one, and any
// failure but ERROR_ACCESS_DENIED, gives WQSP_ERR_KEY_EXISTS.
Q9_API LONG Q9RegCreateKey(const char* key);
Q9_API LONG Q9BRegCreateKey(HKEY root, const char* key);

// Deletes the key with everything below it; ERROR_FILE_NOT_FOUND when it is missing. A path that
// names the root itself gives ERROR_INVALID_PARAMETER.
Q9_API LONG Q9RegDelKey(const char* key);
Q9_API LONG Q9BRegDelKey(HKEY root, const char* key);

// Copies a tree, with the type and bytes of each value, to a key that does not exist yet. A failed
// copy leaves no target. A target inside the source gives ERROR_INVALID_PARAMETER.
Q9_API LONG Q9RegCopyKey(const char* from, const char* to);

// These two do nothing and give WQSP_ERR_NOT_AVAILABLE.
Q9_API LONG Q9RegCreateKey(const char* key, HKEY* created);
Q9_API LONG Q9RegCopyKeyTyped(const char* from, const char* to, int bOverwrite);

// Lends MAX_PATH characters of `text` as a buffer, and takes them back. A `length` of MAXDWORD
// means up to the terminator.
Q9_API void Q9RegGetBuffer(CString& text, char*& buffer, DWORD& size);
Q9_API void Q9RegReleaseBuffer(CString& text, char*& buffer, DWORD length);
