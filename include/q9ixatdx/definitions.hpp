// C++ exports: the definitions of boards, network types and default parameter sets, what they say
// about a set's parameters, and the values that the server keeps while it runs.
//
// Results, buffers and sizes are as in q9ixatdx.h. A failure leaves a CString as it was.
#pragma once

#include "framework/string_list.h"
#include "q9ixatdx/q9ixatdx.h"

// ---- Values of definitions ----

Q9_API LONG WQSP_GetBoardAttribute(const char* lpszDeviceId, const char* lpszParameter,
                                   char* buffer, DWORD* size);
// The language is a two-letter code such as "DE".
Q9_API LONG WQSP_GetBoardAttributeLang(const char* lpszDeviceId, const char* lpszParameter,
                                       const char* lpszLanguage, char* buffer, DWORD* size);
// The subkeys form a path below the network type or below its Params; unused ones are empty.
Q9_API LONG WQSP_GetProtocolAttribute(const char* lpszNetType, const char* subKey1,
                                      const char* subKey2, const char* subKey3, const char* subKey4,
                                      const char* lpszParameter, char* buffer, DWORD* size);
Q9_API LONG WQSP_GetDefaultLogDeviceValue(const char* lpszDefinition, const char* lpszParameter,
                                          char* buffer, DWORD* size);

// ---- Names of definitions ----

Q9_API LONG WQSP_TemplateGetEnumNoPrefix(const char* lpszFolder, DWORD index, char* buffer,
                                         DWORD* size);
// 0 when the definition has the path, and there the value `lpszValue` unless that is null.
Q9_API LONG WQSP_TemplateExistsEx(const char* lpszFolder, const char* lpszTemplate,
                                  const char* lpszParameterPath, const char* lpszValue);

// A network type that is missing or does not fit comes back empty.
Q9_API LONG DeviceIDGetEnum(DWORD index, char* netType, DWORD* netTypeSize, char* deviceId,
                            DWORD* deviceIdSize);
Q9_API LONG NetTypeGetEnum(DWORD index, char* buffer, DWORD* size);
Q9_API LONG NetTypeGetEnum(DWORD index, CString* name);

// The network type or device id whose alias is `name`, or else `name` itself.
Q9_API CString WQSP_AliasRecalcNetType(CString name);
Q9_API CString WQSP_AliasRecalcDeviceID(CString name);

// ---- The values that a parameter may take ----

// Each appends entries of the form "value/text" and adds nothing when it fails. The first two lists
// are the server's, in the current language. The third holds the board's entries that the network
// type has too, or those of the only one of the two that describes the parameter.
Q9_API void WQSP_LogDeviceGetMostSpecializedEnumList(const char* lpszLogDevice,
                                                     const char* lpszParameter, CStringList* list);
Q9_API void WQSP_LogDeviceGetAverageEnumList(const char* lpszLogDevice, const char* lpszParameter,
                                             CStringList* list);
Q9_API void WQSP_LogDeviceGetValidEnumList(const char* lpszLogDevice, const char* lpszParameter,
                                           CStringList* list);

// The text of the entry for the set's present value. When no entry has that value the result is
// WQSP_ERR_NO_MORE_ITEMS, and `text` is that of the last entry if there is one.
Q9_API LONG WQSP_LogDeviceGetEnumStringLang(const char* lpszLogDevice, const char* lpszParameter,
                                            CString& text);

// 0 when the parameter's description allows `value`, or when there is none. For a number, "min",
// "max" and "default" are replaced by what they stand for.
Q9_API LONG LogDeviceCheckValue(const char* lpszLogDevice, const char* lpszParameter,
                                CString& value);

// ---- Parameter descriptions ----

// One value of a description. For "parameter\value" it gives that value's entry, if it has one.
Q9_API LONG LogDeviceGetParamDesc(const char* lpszLogDevice, const char* lpszParameter,
                                  const char* lpszValue, CString* text);

// A link is "DeviceID" or "CP_TYPE": the set's value that names the definition to use. A set
// without it gives WQSP_ERR_LINK_NOT_FOUND. Writing needs the description to exist.
Q9_API LONG WQSP_LogDeviceGetLinkedValue(const char* lpszLogDevice, const char* lpszLink,
                                         const char* lpszParameter, const char* lpszValue,
                                         CString* psParamValue);
Q9_API LONG WQSP_LogDeviceSetLinkedValue(const char* lpszLogDevice, const char* lpszLink,
                                         const char* lpszParameter, const char* lpszValue,
                                         const char* text);
// Writes to the network type's description, or else to the board's.
Q9_API LONG WQSP_LogDeviceSetParamDesc(const char* lpszLogDevice, const char* lpszParameter,
                                       const char* lpszValue, const char* text);

// ---- Bus profiles ----

// 0 when the collection exists. A path through "busparam" may name the profile by its word.
Q9_API LONG WQSP_ProfileCollectionExists(const char* lpszProfile, const char* lpszParameter,
                                         const char* lpszValue);
// See WQSP_LogDeviceEnumSetProfileEx.
Q9_API LONG WQSP_LogDeviceEnumSetProfile(const char* lpszLogDevice, const char* lpszParameter,
                                         const char* lpszValue);

// ---- Service values: shared by all programs, and gone when the server ends ----

Q9_API LONG WQSP_SpecialSetValue(const char* lpszName, const char* lpszValue);
Q9_API LONG WQSP_SpecialGetValue(const char* lpszName, char* buffer, DWORD* size);
