// Which parameter sets an access point may be pointed at, and the offer to do so for a new board.
#pragma once

#include "q9ixatdx/boards.hpp"

// Whether the set is neither hidden nor temporary, and has the network type. None has the empty
// type.
bool FitsNetType(const char* logDevice, const char* netType);

bool IsHidden(const char* logDevice);

// True only when both the registry and the server say so. A set that merely cannot be reached is
// not missing.
bool IsLogDeviceMissing(const char* logDevice);

// Asks the user, and on Yes assigns the board's first set of the access point's default network
// type. Does nothing when there is no such set or the access point has open connections.
void WQSP_MapNewLogDevice(const char* lpszLogName, const char* lpszDeviceID, CString sBoard,
                          CString sBoardDisplay);
