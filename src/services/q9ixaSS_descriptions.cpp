// Parameter descriptions in the definitions that a set links to: their values and their items.
#include <set>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "config/locks.h"
#include "config/values.h"
#include "q9ixatdx/routed_registry.hpp"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_enum_lists.h"

namespace {

constexpr char kSubKeyEnum[] = "enum";
constexpr char kUnknownDefinition[] = "***Error***";

CString DescriptionKey(const char* link, const char* definition, const char* parameter) {
  return sKeyConcat(kKeyDefDevices, link, definition, kSubKeyParams, parameter);
}

// The items named 0, 1, 2... up to the first that `read(name, item)` does not find.
template <class Read>
CStringList ReadItems(Read read) {
  CStringList items;
  for (CString item; read(CString(std::to_string(items.size())), item) == ERROR_SUCCESS;) {
    items.push_back(item);
  }
  return items;
}

CStringList LinkedItems(const char* logDevice, const char* link, const char* parameter) {
  return ReadItems([&](const char* name, CString& item) {
    return WQSP_LogDeviceGetLinkedValue(logDevice, link, parameter, name, &item);
  });
}

// The last of the unbroken row enum, enum2, enum3...; empty when there is none.
CString LastEnumKey(const char* descriptionKey) {
  CString last;
  CString next = sKeyConcat(descriptionKey, kSubKeyEnum);
  for (int number = 2; Q9RegKeyExists(next, KEY_READ) == ERROR_SUCCESS; ++number) {
    last = std::exchange(next, sKeyConcat(descriptionKey, Format("%s%i", kSubKeyEnum, number)));
  }
  return last;
}

}  // namespace

LONG WQSP_LogDeviceGetLinkedValue(const char* lpszLogDevice, const char* lpszLink,
                                  const char* lpszParameter, const char* lpszValue,
                                  CString* psParamValue) {
  TraceCall trace("lpszLogDevice=%s lpszLink=%s lpszParameter=%s lpszValue=%s", lpszLogDevice,
                  lpszLink, lpszParameter, lpszValue);
  if (!lpszLogDevice || !lpszLink || !lpszParameter || !lpszValue || !psParamValue) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  CString definition;
  if (WQSP_LogDeviceGetValue(lpszLogDevice, lpszLink, &definition) != ERROR_SUCCESS) {
    return trace.Result(WQSP_ERR_LINK_NOT_FOUND);
  }
  return trace.Result(WQSP_RegGetValue(DescriptionKey(lpszLink, definition, lpszParameter),
                                       lpszValue, psParamValue));
}

LONG WQSP_LogDeviceSetLinkedValue(const char* lpszLogDevice, const char* lpszLink,
                                  const char* lpszParameter, const char* lpszValue,
                                  const char* text) {
  TraceCall trace("lpszLogDevice=%s lpszLink=%s lpszParameter=%s lpszValue=%s text=%s",
                  lpszLogDevice, lpszLink, lpszParameter, lpszValue, text);
  if (!lpszLogDevice || !lpszLink || !lpszParameter || !lpszValue || !text) {
    return trace.Result(ERROR_INVALID_PARAMETER);
  }
  if (const LONG result = CheckLogDeviceLock(lpszLogDevice)) return trace.Result(result);

  CString definition;
  if (WQSP_LogDeviceGetNdi(lpszLogDevice, lpszLink, &definition) != ERROR_SUCCESS &&
      WQSP_LogDeviceGetValue(lpszLogDevice, lpszLink, &definition) != ERROR_SUCCESS) {
    return trace.Result(WQSP_ERR_LINK_NOT_FOUND);
  }
  return trace.Result(
      Q9RegSetValue(DescriptionKey(lpszLink, definition, lpszParameter), lpszValue, text));
}

LONG WQSP_LogDeviceSetParamDesc(const char* lpszLogDevice, const char* lpszParameter,
                                const char* lpszValue, const char* text) {
  TraceCall trace("lpszLogDevice=%s lpszParameter=%s", lpszLogDevice, lpszParameter);
  for (const char* link : {kValueCpType, kValueDeviceId}) {
    const LONG result =
        WQSP_LogDeviceSetLinkedValue(lpszLogDevice, link, lpszParameter, lpszValue, text);
    if (result == ERROR_SUCCESS) return trace.Result(result);
  }
  return trace.Result(WQSP_ERR_PARAMETER_DESC_NOT_FOUND);
}

void WQSP_LogDeviceGetValidEnumList(const char* lpszLogDevice, const char* lpszParameter,
                                    CStringList* list) {
  TraceCall trace("lpszLogDevice=%s lpszParameter=%s", lpszLogDevice, lpszParameter);
  if (!list) return;
  const CStringList ofBoard = LinkedItems(lpszLogDevice, kValueDeviceId, lpszParameter);
  const CStringList ofNetType = LinkedItems(lpszLogDevice, kValueCpType, lpszParameter);
  std::ranges::copy(ofBoard.empty() ? ofNetType : ofBoard, std::back_inserter(*list));
  if (ofBoard.empty() || ofNetType.empty()) return;

  std::set<CString> allowed;
  for (const CString& item : ofNetType) allowed.insert(EnumEntryValue(item));
  std::erase_if(*list,
                [&](const CString& item) { return !allowed.contains(EnumEntryValue(item)); });
}

void WQSP_ParamGetEnumList(const char* lpszKeyParamDesc, CStringList* list) {
  TraceCall trace("lpszKeyParamDesc=%s", lpszKeyParamDesc);
  if (!list) return;
  list->clear();
  const CString key = LastEnumKey(lpszKeyParamDesc);
  if (key.IsEmpty()) return;
  *list = ReadItems(
      [&](const char* name, CString& item) { return WQSP_RegGetValueLang(key, name, item); });
}

void WQSP_ParamGetEnumListDeviceID(const char* lpszLogDevice, const char* lpszParameter,
                                   CStringList* list) {
  CString deviceId = kUnknownDefinition;
  WQSP_LogDeviceGetValue(lpszLogDevice, kValueDeviceId, &deviceId);
  WQSP_ParamGetEnumList(DescriptionKey(kValueDeviceId, deviceId, lpszParameter), list);
}

void WQSP_ParamGetEnumListNetType(const char* lpszLogDevice, const char* lpszParameter,
                                  CStringList* list) {
  const CString netType =
      RegText(sKeyConcat(kKeyLogDevices, lpszLogDevice), kValueCpType, kUnknownDefinition);
  WQSP_ParamGetEnumList(DescriptionKey(kValueCpType, netType, lpszParameter), list);
}
