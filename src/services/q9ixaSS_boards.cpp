// Enumerating the boards of a definition, and giving them their numbers.
#include <algorithm>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "q9ixatdx/boards.hpp"
#include "q9ixatdx/strings.hpp"
#include "services/Compatib_boards.h"
#include "services/board_search.h"
#include "services/q9ixaSS_board_model.h"

namespace {

constexpr char kServiceTcpIp[] = "Tcpip";

// The service of a protocol is not ours, and there is only one of it.
bool TakesNumber(const BoardSearch& search, const CString& board) {
  return search.IsLibraryServed() || !IsOneOf(board, {kServiceTcpIp, kProtocolKvpro});
}

std::optional<CString> StoredNumber(const char* deviceId, const char* board) {
  CString number;
  const LONG result = Q9RegGetValue(BoardNdiKey(deviceId, board), kValueBoardMap, number);
  return result == ERROR_SUCCESS ? std::optional(number) : std::nullopt;
}

// Empty for a board without a number.
CString NumberOf(const BoardSearch& search, const CString& board) {
  return TakesNumber(search, board) ? StoredNumber(search.Owner(), board).value_or("") : "";
}

// Numbers are compared as texts: "01" does not block "1".
CString LowestFreeNumber(const BoardSearch& search) {
  CStringList taken;
  const auto collect = [&](const BoardSearch& from) {
    for (const CString& board : from.All()) taken.push_back(NumberOf(from, board));
  };
  collect(search);
  if (search.SharesBoards()) collect(BoardSearch(search.Owner()));
  CString number = kFirstBoardNumber;
  while (std::ranges::find(taken, number) != taken.end()) number = NextNumber(number);
  return number;
}

// The board is marked as its owner's, or the next search would no longer find it.
LONG GiveNumber(const BoardSearch& search, const char* board, CString& number) {
  number = LowestFreeNumber(search);
  return WQSP_BoardWriteMapInService(search.Owner(), board, number);
}

// Leaves `number` as it was when the board has none and gets none.
void ReadNumber(const BoardSearch& search, const CString& board, bool giveOne, CString& number) {
  if (!TakesNumber(search, board)) return;
  if (const auto stored = StoredNumber(search.Owner(), board)) {
    number = *stored;
  } else if (giveOne) {
    GiveNumber(search, board, number);
  }
}

}  // namespace

LONG WQSP_BoardGetEnum(const char* lpszDeviceID, DWORD i, CString* psBoard, CString* psBoardDisplay,
                       int bAutoNewMap, CString* psDriverDesc) {
  TraceCall trace("lpszDeviceID=%s i=%lu bAutoNewMap=%d", lpszDeviceID, i, bAutoNewMap);
  if (!lpszDeviceID) return trace.Result(ERROR_INVALID_PARAMETER);
  const BoardSearch search(lpszDeviceID);
  const auto board = search.At(i);
  if (!board) return trace.Result(WQSP_ERR_NO_MORE_ITEMS);

  if (const auto service = search.NumberedService(i)) {
    CString number;
    ReadNumber(search, *service, bAutoNewMap, number);
  }
  if (psBoardDisplay) ReadNumber(search, *board, bAutoNewMap, *psBoardDisplay);
  if (psDriverDesc && search.IsLibraryServed()) {
    *psDriverDesc = RegText(sKeyConcat(kKeyDlls, search.Owner(), *board), kValueDriverDesc);
  }
  if (psBoard) *psBoard = *board;
  return trace.Result(ERROR_SUCCESS);
}

CString WQSP_BoardSetNewMap(const char* lpszDeviceID, const char* lpszBoard, int bAutoNewMap) {
  TraceCall trace("lpszDeviceID=%s lpszBoard=%s bAutoNewMap=%d", lpszDeviceID, lpszBoard,
                  bAutoNewMap);
  if (!lpszDeviceID) return trace.Result(CString(kFirstBoardNumber));
  const BoardSearch search(lpszDeviceID);
  if (!bAutoNewMap) return trace.Result(LowestFreeNumber(search));
  CString number;
  GiveNumber(search, lpszBoard, number);
  return trace.Result(number);
}

CString WQSP_BoardGetMap(const char* lpszDeviceID, const char* lpszBoard, int bAutoNewMap) {
  if (const auto stored = StoredNumber(lpszDeviceID, lpszBoard)) return *stored;
  return WQSP_BoardSetNewMap(lpszDeviceID, lpszBoard, bAutoNewMap);
}

LONG WQSP_BoardFindNew(const char* lpszDeviceID, CString* psBoard, CString* psBoardDisplay) {
  TraceCall trace("lpszDeviceID=%s", lpszDeviceID);
  if (!lpszDeviceID) return trace.Result(WQSP_NO_NEW_BOARD_FOUND);
  const BoardSearch search(lpszDeviceID);
  for (const CString& board : search.All()) {
    if (!TakesNumber(search, board) || !NumberOf(search, board).IsEmpty()) continue;
    // Callers repeat this until nothing is new, so only a number that stays counts.
    CString number;
    if (GiveNumber(search, board, number) != ERROR_SUCCESS) continue;
    if (NumberOf(search, board) != number) continue;
    if (psBoard) *psBoard = board;
    if (psBoardDisplay) *psBoardDisplay = number;
    return trace.Result(ERROR_SUCCESS);
  }
  return trace.Result(WQSP_NO_NEW_BOARD_FOUND);
}

CString WQSP_BoardGetBoard(const char* lpszDeviceID, const char* lpszBoardDisplay) {
  TraceCall trace("lpszDeviceID=%s lpszBoardDisplay=%s", lpszDeviceID, lpszBoardDisplay);
  if (!lpszDeviceID) return trace.Result(CString());
  const BoardSearch search(lpszDeviceID);
  CStringList boards = search.All();
  if (boards.size() == 1 && NumberOf(search, boards[0]).IsEmpty()) return trace.Result(boards[0]);

  std::erase_if(boards, [&](const CString& board) {
    return !EqualsNoCase(NumberOf(search, board), lpszBoardDisplay);
  });
  // The answer may be removed next, so never pick among boards that have no number.
  const bool isGuess = IsEmpty(lpszBoardDisplay) && boards.size() > 1;
  return trace.Result(boards.empty() || isGuess ? CString() : boards[0]);
}
