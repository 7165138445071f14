// The queries about definitions and boards that only the library itself makes.
#pragma once

#include <memory>
#include <vector>

#include "base/multi_sz_list.h"
#include "q9ixatdx/definitions.hpp"

// The service value in which the panel leaves the access point that it showed.
inline constexpr char kServiceValueCurrentLogName[] = "WQSP_CurrentLogName";

// The room that is offered to the server for a list of names or entries.
inline constexpr DWORD kListReplyCapacity = 2048;

// A failure leaves `value` as it was.
LONG WQSP_GetBoardAttribute(const char* lpszDeviceId, const char* lpszParameter, CString* value);

// The name and the text of a definition's value at `index`.
LONG WQSP_BoardGetEnumValue(const char* lpszDeviceId, DWORD index, char* name, DWORD* nameSize,
                            char* value, DWORD* valueSize);
LONG WQSP_ProtocolGetEnumValue(const char* lpszNetType, const char* subKey1, const char* subKey2,
                               const char* subKey3, const char* subKey4, DWORD index, char* name,
                               DWORD* nameSize, char* value, DWORD* valueSize);
LONG WQSP_DefaultLogDeviceGetEnumValue(const char* lpszDefinition, DWORD index, char* name,
                                       DWORD* nameSize, char* value, DWORD* valueSize);

// A text of a definition in the language with the given two-letter code.
LONG WQSP_BoardGetResourceString(const char* lpszFolder, const char* lpszDefinition,
                                 const char* lpszStringId, const char* lpszLanguage, char* buffer,
                                 DWORD* size);

// Applies the bus profile that the set's value of `lpszParameter` selects.
LONG WQSP_LogDeviceSetProfileR(const char* lpszLogDevice, const char* lpszProfile,
                               const char* lpszParameter);

// The parameter sets that the server's filter lets through, or all sets when that request fails.
LONG WQSP_LogDeviceGetListEx(const char* text1, const char* text2, DWORD flags,
                             std::unique_ptr<CMultiSzList>& list);

struct InstalledBoard {
  CString name;
  CString deviceId;
  CString netType;
  CString hardwareId;
  CString hwInstanceId;
  CString map;
  DWORD state = 0;
};

// All that WQSP_EnumInstBoard gives before it first fails.
std::vector<InstalledBoard> InstalledBoards();

// The board at `index` among those that can be installed.
LONG WQSP_EnumAvailableBoards(DWORD index, char* boardName, DWORD* boardNameSize, char* deviceId,
                              DWORD* deviceIdSize, DWORD* flags);

// Three texts about the definition's board at `index`, of which the first is its name.
LONG WQSP_BoardGetEnum2(const char* lpszDeviceId, DWORD index, char* boardName,
                        DWORD* boardNameSize, char* buffer2, DWORD* size2, char* buffer3,
                        DWORD* size3, BOOL bAutoNewMap);

LONG WQSP_BoardScan();
