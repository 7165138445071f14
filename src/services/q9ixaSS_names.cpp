// The names of definitions: listing network types, device ids and installed boards, and finding the
// name behind an alias.
#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "q9ixatdx/routed_registry.hpp"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_definitions.h"

namespace {

// Several definitions have this network type, but only one of them is offered to programs.
constexpr char kNetTypeKbus[] = "KBUS";
constexpr char kOfferedKbusDeviceId[] = "*VRMA030";

// Copies what fits into an optional output, and sets the size to the number of characters copied.
void CopyCutToCaller(const CString& text, char* buffer, DWORD* size) {
  if (!buffer || Capacity(size) == 0) return;
  CopyToCaller(CString(text, std::min<size_t>(*size - 1, text.GetLength())), buffer, size);
}

// Whether InstDeviceGetEnum lists the definition's boards; if so, `netType` is its network type.
bool IsOffered(const CString& deviceId, const char* wantedNetType, CString& netType) {
  CString alias;
  if (WQSP_GetBoardAttribute(deviceId, kValueAlias, &alias) != ERROR_SUCCESS) return false;
  WQSP_GetBoardAttribute(deviceId, kValueCpType, &netType);
  if (wantedNetType && !EqualsNoCase(netType, wantedNetType)) return false;
  return !EqualsNoCase(netType, kNetTypeKbus) || EqualsNoCase(deviceId, kOfferedKbusDeviceId);
}

}  // namespace

LONG GetCurrentLogName(char* buffer, DWORD* size) {
  return WQSP_SpecialGetValue(kServiceValueCurrentLogName, buffer, size);
}

LONG DeviceIDGetEnum(DWORD index, char* netType, DWORD* netTypeSize, char* deviceId,
                     DWORD* deviceIdSize) {
  TraceCall trace("index=%lu", index);
  if (!netType || !netTypeSize) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG result = Q9RegEnumKey(kKeyBoardDefinitions, index, deviceId, deviceIdSize)) {
    return trace.Result(result);
  }

  const CString type = RegText(sKeyConcat(kKeyBoardDefinitions, deviceId), kValueCpType);
  const bool fits = static_cast<DWORD>(type.GetLength()) < *netTypeSize;
  CopyCutToCaller(fits ? type : CString(), netType, netTypeSize);
  return trace.Result(ERROR_SUCCESS);
}

LONG NetTypeGetEnum(DWORD index, char* buffer, DWORD* size) {
  return Q9RegEnumKey(kKeyNetTypeDefinitions, index, buffer, size);
}

LONG NetTypeGetEnum(DWORD index, CString* name) {
  return name ? Q9RegEnumKey(kKeyNetTypeDefinitions, index, *name) : ERROR_INVALID_PARAMETER;
}

LONG WQSP_ProtocolGetEnum(DWORD index, char* buffer, DWORD* size) {
  return WQSP_RegGetEnumKey(kKeyNetTypeDefinitions, index, buffer, size);
}

CString WQSP_AliasRecalcNetType(CString name) {
  TraceCall trace("name=%s", name);
  for (const CString& netType : RegSubKeys(kKeyNetTypeDefinitions)) {
    CString alias;
    const LONG result =
        Q9RegGetValue(sKeyConcat(kKeyNetTypeDefinitions, netType), kValueAlias, alias);
    if (result == ERROR_SUCCESS && EqualsNoCase(alias, name)) return trace.Result(netType);
  }
  return trace.Result(name);
}

CString WQSP_AliasRecalcDeviceID(CString name) {
  TraceCall trace("name=%s", name);
  for (DWORD index = 0;; ++index) {
    CString definition, deviceId, alias;
    const auto readDefinition = [&](char* buffer, DWORD* size) {
      return TemplateGetEnum(kFolderBoards, index, buffer, size);
    };
    const auto readDeviceId = [&](char* buffer, DWORD* size) {
      return TemplateGetValue(kFolderBoards, definition, kValueDeviceId, buffer, size);
    };
    if (ReadText(definition, readDefinition) != ERROR_SUCCESS) return trace.Result(name);
    if (ReadText(deviceId, readDeviceId) == ERROR_SUCCESS &&
        WQSP_GetBoardAttribute(deviceId, kValueAlias, &alias) == ERROR_SUCCESS &&
        EqualsNoCase(alias, name)) {
      return trace.Result(deviceId);
    }
  }
}

LONG InstDeviceGetEnum(const char* lpszNetTypeName, int iValue, char* lpszDeviceID,
                       DWORD* pcbDeviceID, char* lpszDeviceDesc, DWORD* pcbDeviceDesc,
                       char* lpszNetTypeRet, DWORD* pcbNetTypeRet, DWORD* pdwBoard) {
  TraceCall trace("lpszNetTypeName=%s iValue=%d", lpszNetTypeName, iValue);
  const std::vector<InstalledBoard> boards = InstalledBoards();
  int matches = 0;
  CString deviceId;
  for (DWORD index = 0; WQSP_RegGetEnumKey(kKeyBoardDefinitions, index, &deviceId) == ERROR_SUCCESS;
       ++index) {
    CString netType;
    if (!IsOffered(deviceId, lpszNetTypeName, netType)) continue;
    for (const InstalledBoard& board : boards) {
      if (!EqualsNoCase(board.deviceId, deviceId) || matches++ != iValue) continue;

      CString description;
      WQSP_RegGetValueLang(sKeyConcat(kKeyBoardDefinitions, deviceId), kValueDescText, description);
      CopyCutToCaller(deviceId, lpszDeviceID, pcbDeviceID);
      CopyCutToCaller(netType, lpszNetTypeRet, pcbNetTypeRet);
      CopyCutToCaller(description + '\t' + board.name, lpszDeviceDesc, pcbDeviceDesc);
      if (pdwBoard) *pdwBoard = LeadingNumber(board.map);
      return trace.Result(ERROR_SUCCESS);
    }
  }
  return trace.Result(WQSP_ERR_NO_MORE_ITEMS);
}
