// The lists of values that a parameter may take. An entry is "value/text", or a value alone.
#pragma once

#include "q9ixatdx/definitions.hpp"

CString EnumEntryValue(const CString& entry);
CString EnumEntryText(const CString& entry);

// WQSP_LogDeviceGetEnumStringLang for a value that the caller gives.
LONG WQSP_LogDeviceGetEnumStrinExgLang(const char* lpszLogDevice, const char* lpszParameter,
                                       const char* lpszValue, CString* text);

// Appends the NUL-ended entries to `list`, each with its text in the current language where the
// definition has one. Appends nothing for a set that lacks its device id or network type.
void WQSP_TranslateValueList(const char* lpszLogDevice, const char* lpszParameter,
                             const char* entries, DWORD length, CStringList* list);

// Replaces `list` by the items of the last subkey in the row enum, enum2, enum3... of a parameter's
// description: that at a key, that of the set's board, and that of the set's network type.
void WQSP_ParamGetEnumList(const char* lpszKeyParamDesc, CStringList* list);
void WQSP_ParamGetEnumListDeviceID(const char* lpszLogDevice, const char* lpszParameter,
                                   CStringList* list);
void WQSP_ParamGetEnumListNetType(const char* lpszLogDevice, const char* lpszParameter,
                                  CStringList* list);
