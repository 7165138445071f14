// C++ exports: the installed boards of a definition, their numbers, and the state of their devices.
//
// A board is named by its driver's service key or, if its definition is served by a library, by its
// key below DLLs. Its number (its "map" or "display") is a decimal text that tells the boards of
// one definition apart.
#pragma once

#include "framework/cstring.h"
#include "q9ixatdx/api.h"
#include "q9ixatdx/results.h"

// The board at index `i`, or WQSP_ERR_NO_MORE_ITEMS. Each output may be null. A board without a
// number leaves `psBoardDisplay` as it was, unless `bAutoNewMap` asks to give it one.
// `psDriverDesc` is written for library-served boards only.
Q9_API LONG WQSP_BoardGetEnum(const char* lpszDeviceID, DWORD i, CString* psBoard,
                              CString* psBoardDisplay, int bAutoNewMap, CString* psDriverDesc);

// The lowest number that no board of the definition carries. `bAutoNewMap` gives it to the board.
Q9_API CString WQSP_BoardSetNewMap(const char* lpszDeviceID, const char* lpszBoard,
                                   int bAutoNewMap);

// The board's number or, if it has none, the result of WQSP_BoardSetNewMap.
Q9_API CString WQSP_BoardGetMap(const char* lpszDeviceID, const char* lpszBoard, int bAutoNewMap);

// Numbers the next board that has no number. WQSP_NO_NEW_BOARD_FOUND, with the outputs untouched,
// when none is left that can be numbered. Each output may be null.
Q9_API LONG WQSP_BoardFindNew(const char* lpszDeviceID, CString* psBoard, CString* psBoardDisplay);

// The board that carries the number, or the empty text. The only board of a definition answers to
// any number while it has none.
Q9_API CString WQSP_BoardGetBoard(const char* lpszDeviceID, const char* lpszBoardDisplay);

// The status flags and the problem number of a device, as Windows' configuration manager numbers
// them. Gives the result of Q9OSOINX.DLL, WQSP_ERR_CANT_FIND_DLL (with a message to the user) or
// WQSP_ERR_CANT_START_DLL.
Q9_API LONG WQSP_GetDeviceState(const char* lpszHardwareId, DWORD* pdwStatus, DWORD* pdwProblem);

// Both search the tree at `sKey` depth first. When nothing matches they give WQSP_ERR_FAILED and
// write nothing.

// Finds the key whose driver is instance `sMap` of class `sDriver`, and puts its name into `sMap`
// and its parent's name into `sDriver`.
Q9_API LONG WQSP_BoardGetDriverMap(CString sKey, CString& sDriver, CString& sMap);

// Finds the network card to which instance `lpszBoundBoard` of the protocol `lpszBoundDeviceID` is
// bound, and describes the card and its driver.
Q9_API LONG WQSP_BoardGetNetcardWithBinding(CString sKey, const char* lpszBoundDeviceID,
                                            const char* lpszBoundBoard, CString& sDescription,
                                            CString& sBoundDeviceID, CString& sDriverClass,
                                            CString& sBoundBoard);
