// Which parameter sets the Access Path page lists, and the state of their boards.
#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/trace.h"
#include "panel/q9ixaPge_rules.h"
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/routed_registry.hpp"
#include "services/Compatib_boards.h"

namespace {

constexpr char kValueSupportsTimeSync[] = "SupportVeltime";
// What the name of a default definition holds when its protocol synchronises the time
constexpr char kProfibusMark[] = "(PROFIBUS)";
constexpr char kIsoMark[] = "(ISO)";

CString Setting(const char* name) {
  CString text;
  WQSP_RegGetValue(kKeyWqsp, name, &text);
  return text;
}

// Only the exact text "1" hides boards that are not ready; another value, or none, shows them.
bool OnlyReadyBoardsAreShown() {
  CString mode;
  ReadText(mode, [](char* place, DWORD* size) {
    return WQSP_SpecialGetValue(kServiceValueBoardDispMode, place, size);
  });
  return mode == "1";
}

// Where the answer comes from depends on the board. A 27x3 PROFIBUS board whose definition is
// "X(PROFIBUS)" passes, while an Ethernet board with that definition fails, because it needs
// "(ISO)". Other boards are judged by a value of the set itself.
bool SynchronisesTime(const CRegBuffer& buffer, const CString& logDevice) {
  const CString deviceId = buffer.Text(LogDeviceKey(logDevice), kValueDeviceId);
  const CString definition = buffer.Text(NdiKey(logDevice), kValueDefLogDevice);
  if (deviceId.IsEmpty() || EqualsNoCase(deviceId, kProtocolKvpro)) return true;
  if (WQSP_Is27x3ProfibusBoard(deviceId)) return definition.Find(kProfibusMark) >= 0;
  if (IsInEthernetRange(deviceId)) return definition.Find(kIsoMark) >= 0;
  return IsTrue(buffer.Text(LogDeviceKey(logDevice), kValueSupportsTimeSync));
}

bool Passes(const CRegBuffer& buffer, const CString& logDevice, const LogDeviceFilter& filter) {
  if (!filter.netType.IsEmpty() &&
      !EqualsNoCase(buffer.Text(LogDeviceKey(logDevice), kValueCpType), filter.netType)) {
    return false;
  }
  // A set that lacks one of these two values passes its test.
  CString hidden = kFalse;
  // The start values must be in place before the reads. With the filter "(ISO)", a set without a
  // definition keeps "(ISO)", which is found at 0, so it passes; a set with "X(PROFIBUS)" gives a
  // negative position and is left out.
  CString definition = filter.definition;
  buffer.LogDeviceGetSubValue(logDevice, kValueHidden, &hidden);
  buffer.LogDeviceGetSubValue(logDevice, kValueDefLogDevice, &definition);
  return EqualsNoCase(hidden, kFalse) && definition.Find(filter.definition) >= 0 &&
         (!filter.onlyTimeSync || SynchronisesTime(buffer, logDevice));
}

// Serves as the map key, so whatever the state query depends on must be a member; otherwise
// different boards would share one answer. The defaulted comparison gives std::map its order.
struct Board {
  CString deviceId;
  CString hardwareId;
  CString unit;

  auto operator<=>(const Board&) const = default;
};

struct BoardState {
  bool deactivated = false;
  CString location;
  CString hardwareId;  // under which the board was found
};

// False when the set does not say enough to ask for its board's state.
bool ReadBoard(const CRegBuffer& buffer, const CString& logDevice, Board& board) {
  // The device id is read first and stays in board even when the result is false;
  // RefreshBoardState relies on that.
  board.deviceId = buffer.Text(LogDeviceKey(logDevice), kValueDeviceId);
  return !board.deviceId.IsEmpty() &&
         buffer.LogDeviceGetValue(logDevice, kValueHardwareId, &board.hardwareId) == 0 &&
         buffer.LogDeviceGetValue(logDevice, kValueUnit, &board.unit) == 0;
}

BoardState AskForState(const Board& board) {
  // The set's own hardware id stands unless the query reports a shortened one, which then replaces
  // it.
  BoardState state = {false, "", board.hardwareId};
  BOOL shortened = FALSE;
  CString shortId;
  state.deactivated = WQSP_IsBoardDeactivatedEx2(board.deviceId, board.hardwareId, board.unit,
                                                 &state.location, &shortened, &shortId);
  if (shortened) state.hardwareId = shortId;
  // This board gets no second chance under a shorter id.
  if (shortened && EqualsNoCase(board.deviceId, kDeviceNb2211)) state.deactivated = true;
  return state;
}

// The sets of one board share one query, wherever they stand in the list.
using BoardStates = std::map<Board, BoardState>;

// True when the set's board is deactivated or missing.
bool RefreshBoardState(CRegBuffer& buffer, const CString& logDevice, BoardStates& known) {
  bool deactivated = false;
  Board board;
  if (ReadBoard(buffer, logDevice, board)) {
    // Five sets on two boards make two queries. The key holds the id as read from the set, so the
    // shorter id written below for one set does not keep the others from finding the entry.
    if (!known.contains(board)) known[board] = AskForState(board);
    const BoardState& state = known[board];
    deactivated = state.deactivated;
    // A deactivated board leaves the stored hardware id and location as they were.
    if (!deactivated) {
      buffer.LogDeviceSetValue(logDevice, kValueHardwareId, state.hardwareId);
      buffer.LogDeviceSetSubValue(logDevice, kValueLocation, state.location);
    }
  }
  // A set with a device id but no unit was never asked about, so it is marked as not deactivated.
  // A set without a device id gets no mark at all.
  if (!board.deviceId.IsEmpty()) {
    buffer.LogDeviceSetSubValue(logDevice, kValueIsDeactivated, deactivated ? kTrue : kFalse);
  }
  return deactivated;
}

}  // namespace

// The definition filter applies only while the access point is fixed. The settings are read again
// on each call, so a change shows the next time the list is filled.
LogDeviceFilter LogDeviceFilter::FromSettings(const CString& netType, bool logNameIsFixed) {
  return {.netType = netType,
          .definition = logNameIsFixed ? Setting(kValueFilter1) : CString(),
          .onlyTimeSync = IsTrue(Setting(kValueFilterRvb)),
          .onlyReadyBoards = OnlyReadyBoardsAreShown()};
}

std::vector<ListedLogDevice> ListedLogDevices(CRegBuffer& buffer, const LogDeviceFilter& filter) {
  TraceCall trace("netType=%s definition=%s", filter.netType, filter.definition);
  std::vector<ListedLogDevice> listed;
  // Lives for one call only, so that filling the list again asks for the present state of the
  // boards.
  BoardStates known;
  for (const CString& logDevice : buffer.LogDevices()) {
    // Comes before the refresh, so that no board is queried for a set that the filter drops.
    if (!Passes(buffer, logDevice, filter)) continue;
    const bool deactivated = RefreshBoardState(buffer, logDevice, known);
    // The state has been written to the buffer by now, also for a set that is left out here.
    if (!deactivated || !filter.onlyReadyBoards) listed.push_back({logDevice, deactivated});
  }
  return listed;
}

bool CanSelectLogDevice(CRegBuffer& buffer, const CString& logDevice) {
  // The empty name stands for no set, which is a valid choice.
  if (logDevice.IsEmpty()) return true;
  if (buffer.RegKeyExists(LogDeviceKey(logDevice)) != ERROR_SUCCESS) return false;

  Board board;
  // Without enough data there is nothing to ask, and this one board is accepted without a query.
  if (!ReadBoard(buffer, logDevice, board) || EqualsNoCase(board.deviceId, kDeviceNb2211)) {
    return true;
  }
  const BoardState state = AskForState(board);
  buffer.LogDeviceSetValue(logDevice, kValueHardwareId, state.hardwareId);
  // A deactivated board bars the choice only while the list hides such boards too.
  return !state.deactivated || !OnlyReadyBoardsAreShown();
}
