#include "services/q9ixaSS_enum_lists.h"

#include "base/multi_sz_list.h"
#include "base/names.h"
#include "base/trace.h"
#include "config/values.h"
#include "pipe/connection.h"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_definitions.h"
#include "services/q9ixaSS_language.h"

namespace {

constexpr char kEntrySeparator[] = "/";

// Where a definition keeps the texts of a parameter's values; all empty for most parameters.
struct TextSource {
  CString StringId(const CString& value) const {
    return resource.IsEmpty() ? CString() : sKeyConcat(value, resource);
  }

  CString folder;
  CString definition;
  CString resource;
};

TextSource TextSourceOf(const char* parameter, const CString& deviceId, const CString& netType) {
  if (EqualsNoCase(parameter, "Baudrate")) return {kFolderBoards, deviceId, "BaudrateResource"};
  if (EqualsNoCase(parameter, "Busparam")) return {kFolderProtocols, netType, "BusparamResource"};
  return {};
}

using ListRequest = LONG (CQ9IxaMailSlot::*)(const char*, const char*, char*, DWORD*);

void AppendServerList(ListRequest request, const char* logDevice, const char* parameter,
                      CStringList* list) {
  char entries[kListReplyCapacity];
  DWORD length = sizeof entries;
  const LONG result = WithMailSlot(
      [&](auto& slot) { return (slot.*request)(logDevice, parameter, entries, &length); });
  if (result == ERROR_SUCCESS) WQSP_TranslateValueList(logDevice, parameter, entries, length, list);
}

}  // namespace

CString EnumEntryValue(const CString& entry) {
  return sFirstFromSeperatedListOneOf(entry, kEntrySeparator);
}

CString EnumEntryText(const CString& entry) {
  return entry.Mid(EnumEntryValue(entry).GetLength() + 1);
}

void WQSP_TranslateValueList(const char* lpszLogDevice, const char* lpszParameter,
                             const char* entries, DWORD length, CStringList* list) {
  TraceCall trace("lpszLogDevice=%s lpszParameter=%s", lpszLogDevice, lpszParameter);
  CString deviceId, netType;
  if (!entries || !list ||
      WQSP_LogDeviceGetValue(lpszLogDevice, kValueDeviceId, &deviceId) != ERROR_SUCCESS ||
      WQSP_LogDeviceGetValue(lpszLogDevice, kValueCpType, &netType) != ERROR_SUCCESS) {
    return;
  }

  const TextSource source = TextSourceOf(lpszParameter, deviceId, netType);
  const CString language = CurrentLanguageCode();
  const CMultiSzList received(entries, length);
  for (const CString& entry : received.m_list) {
    const CString value = EnumEntryValue(entry);
    if (value.IsEmpty()) continue;
    CString text;
    const LONG result = ReadText(text, [&](char* buffer, DWORD* size) {
      return WQSP_BoardGetResourceString(source.folder, source.definition, source.StringId(value),
                                         language, buffer, size);
    });
    list->push_back(result == ERROR_SUCCESS ? value + kEntrySeparator + text : entry);
  }
}

void WQSP_LogDeviceGetMostSpecializedEnumList(const char* lpszLogDevice, const char* lpszParameter,
                                              CStringList* list) {
  TraceCall trace("lpszLogDevice=%s lpszParameter=%s", lpszLogDevice, lpszParameter);
  AppendServerList(&CQ9IxaMailSlot::SendLogDeviceGetMostSpecializedEnumList, lpszLogDevice,
                   lpszParameter, list);
}

void WQSP_LogDeviceGetAverageEnumList(const char* lpszLogDevice, const char* lpszParameter,
                                      CStringList* list) {
  TraceCall trace("lpszLogDevice=%s lpszParameter=%s", lpszLogDevice, lpszParameter);
  AppendServerList(&CQ9IxaMailSlot::SendLogDeviceGetAverageEnumList, lpszLogDevice, lpszParameter,
                   list);
}

LONG WQSP_LogDeviceGetEnumStrinExgLang(const char* lpszLogDevice, const char* lpszParameter,
                                       const char* lpszValue, CString* text) {
  TraceCall trace("lpszLogDevice=%s lpszParameter=%s lpszValue=%s", lpszLogDevice, lpszParameter,
                  lpszValue);
  if (!text) return trace.Result(ERROR_INVALID_PARAMETER);
  CStringList entries;
  WQSP_LogDeviceGetMostSpecializedEnumList(lpszLogDevice, lpszParameter, &entries);
  for (const CString& entry : entries) {
    *text = EnumEntryText(entry);
    if (EqualsNoCase(EnumEntryValue(entry), lpszValue)) return trace.Result(ERROR_SUCCESS);
  }
  return trace.Result(WQSP_ERR_NO_MORE_ITEMS);
}

LONG WQSP_LogDeviceGetEnumStringLang(const char* lpszLogDevice, const char* lpszParameter,
                                     CString& text) {
  CString value;
  if (const LONG result = WQSP_LogDeviceGetValue(lpszLogDevice, lpszParameter, &value)) {
    return result;
  }
  return WQSP_LogDeviceGetEnumStrinExgLang(lpszLogDevice, lpszParameter, value, &text);
}

LONG LogDeviceGetParamDesc(const char* lpszLogDevice, const char* lpszParameter,
                           const char* lpszValue, CString* text) {
  TraceCall trace("lpszLogDevice=%s lpszParameter=%s lpszValue=%s", lpszLogDevice, lpszParameter,
                  lpszValue);
  CString described;
  const LONG result = ReadText(described, [&](char* buffer, DWORD* size) {
    return WithMailSlot([&](auto& slot) {
      return slot.SendLogDeviceGetParamDesc(lpszLogDevice, lpszParameter, lpszValue, buffer, size);
    });
  });
  if (result != ERROR_SUCCESS || !text) return trace.Result(result);

  CString value = lpszParameter;
  const bool namesValue = value.Find('\\') >= 0;
  const CString parameter = sFirstFromSeperatedListOneOf(&value, "\\");
  CString entryText;
  const bool hasEntry = namesValue && WQSP_LogDeviceGetEnumStrinExgLang(lpszLogDevice, parameter,
                                                                        value, &entryText) == 0;
  *text = hasEntry ? value + kEntrySeparator + entryText : described;
  return trace.Result(ERROR_SUCCESS);
}
