// The families of boards that need special handling, and whether an installed board can be used.
#pragma once

#include <windows.h>

#include "framework/cstring.h"

// Device ids and network types that several sources single out
inline constexpr char kDeviceOnBoard[] = "*VRMA001";
inline constexpr char kDevicePcAdapter[] = "*VRMA010";
inline constexpr char kDeviceRemoteAdapter[] = "*VRMA011";
inline constexpr char kDevicePpiAdapter[] = "*VRMA012";
inline constexpr char kDeviceNb2112[] = "*VRMA025";
inline constexpr char kDeviceNb2211[] = "*VRM9020";
inline constexpr char kProtocolKvpro[] = "KVPRO";
inline constexpr char kProtocolTcp[] = "MSTCP";
inline constexpr char kNetTypeK6[] = "K6";
inline constexpr char kNetTypePpi[] = "PPI";

// Ever wider circles of the Ethernet family. The first is "*VRM9030" to "*VRM9033" in text order.
bool IsInEthernetRange(const char* deviceId);
bool IsNetworkBoard(const char* deviceId);
BOOL WQSP_Is48x3EthernetBoard(const char* lpszDeviceID);

BOOL WQSP_Is27x3ProfibusBoard(const char* lpszDeviceID);

// A network protocol that stands in the place of a board.
bool IsProtocol(const char* name);

// False for the identifiers of our own making, which Windows knows no device by.
bool IsPlugAndPlayId(const char* hardwareId);

// TRUE when the board is deactivated or missing, or its state cannot be read. `psLocation` receives
// the board's location or "?"; it stays untouched when either identifier is empty.
BOOL WQSP_IsBoardDeactivatedEx(CString sDeviceID, CString sHardwareID, CString sAdapter,
                               CString* psLocation);

// The same, but a PCI board gets a second chance under its vendor and device number alone. If only
// that finds it working, `pbShortened` is TRUE and `psShortID` receives the shorter identifier.
BOOL WQSP_IsBoardDeactivatedEx2(CString sDeviceID, CString sHardwareID, CString sAdapter,
                                CString* psLocation, BOOL* pbShortened, CString* psShortID);
