// Pointing an access point at the parameter set of a board that has just been installed.
#pragma once

#include "q9ixatdx/boards.hpp"

// Asks the user, and on Yes assigns the board's first set of the access point's default network
// type. Does nothing when there is no such set or the access point has open connections.
void WQSP_MapNewLogDevice(const char* lpszLogName, const char* lpszDeviceID, CString sBoard,
                          CString sBoardDisplay);
