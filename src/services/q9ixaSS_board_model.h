// Where the registry keeps definitions, boards and their numbers, and whether a driver is loaded.
#pragma once

#include <windows.h>

#include "framework/cstring.h"

// The number of a definition's first board, which the names of its sets do not show.
inline constexpr char kFirstBoardNumber[] = "1";
inline constexpr char kBoardSuffixStart[] = "<Board ";
inline constexpr char kBoardSuffixEnd[] = ">";

CString DefinitionKey(const char* deviceId);
CString ServiceKey(const char* service);
CString KeyOfSet(const char* logDevice);

// The routed test, for reading.
bool KeyExists(const char* key);
bool NetTypeExists(const char* netType);

// Whether the definition's boards are keys below DLLs. All others are driver services.
bool IsLibraryServed(const char* deviceId);

// The key that holds the board's number.
CString BoardNdiKey(const char* deviceId, const char* board);

// Whether `name` is that of one key: an empty one or a path would steer a write elsewhere.
bool IsKeyName(const char* name);

// Stores a board's number. A board name that is no key name gives ERROR_INVALID_PARAMETER.
LONG WQSP_BoardWriteMapInService(const char* lpszDeviceID, const char* lpszBoard,
                                 const char* lpszMap);

// The decimal text of one more than the number with which `number` begins.
CString NextNumber(const char* number);

// `name` followed by "<Board n>".
CString WithBoardSuffix(const CString& name, const CString& number);

// Devices that have boards only while the service that their definition names exists.
BOOL WQSP_IsPrimaryServiceDevice(const char* lpszDeviceID);
// Devices whose boards are not searched for among numbered services.
BOOL WQSP_IsNoServiceScanDevice(const char* lpszDeviceID);

// Every Windows that we run on has the WDM driver model.
inline BOOL WQSP_WdmSupported() { return TRUE; }

// Whether Windows lists any device for the service, and whether it lists one at that index.
BOOL WQSP_IsWdmDriverLoaded(const char* lpszUnit);
BOOL WQSP_WdmDriverInstanceExists(const char* lpszDeviceID, const char* lpszPrimaryService,
                                  DWORD instance);

// For drivers from before WDM, of which there are none: FALSE, or ERROR_INVALID_PARAMETER.
BOOL WQSP_NtIntDriverLinkageExists(const char* lpszDeviceID, const char* lpszPrimaryService,
                                   DWORD instance, const char* subKey);
LONG WQSP_BoardSetNewIntMap(const char* lpszDeviceID, const char* lpszBoard, const char* lpszMap);
LONG WQSP_BoardSetNewIntNetMap(const char* lpszDeviceID, const char* lpszHardwareId,
                               const char* lpszBoard, const char* lpszMap);
