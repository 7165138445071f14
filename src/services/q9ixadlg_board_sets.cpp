#include "services/q9ixadlg_board_sets.h"

#include <optional>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "config/values.h"
#include "q9ixatdx/strings.hpp"
#include "services/Compatib_boards.h"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_device_state.h"
#include "services/running_mode.h"

namespace {

constexpr char kSubKeyNotSupported[] = "NotSuported";  // as the definitions spell it
constexpr char kValueTransportName[] = "L4DEVNAME";

// The display strings of network cards begin with "TCP/IP -> ".
constexpr char kAutoDefinition[] = "TCP/IP(Auto)";
constexpr char kArrow[] = " -> ";
constexpr int kProtocolPrefixLength = 10;

// Earlier releases cut longer names, and ended them with the ellipsis.
constexpr int kNameLimit = 35;
constexpr int kAutoNameLimit = 41;
constexpr char kEllipsis[] = "...";

constexpr int kShortestHardwareId = 4;

struct Board {
  CString deviceId;
  CString hardwareId;
  CString name;
  CString displayString;
  CString number;
};

struct BoardSet {
  CString name;
  bool isNew;
};

CString DefaultKey(const char* definition) { return sKeyConcat(kKeyDefaultLogDevices, definition); }

bool IsMeantFor(const Board& board, const CString& definition) {
  const CString key = DefaultKey(definition);
  CString deviceId;
  if (Q9RegGetValue(key, kValueDeviceId, deviceId) != ERROR_SUCCESS) return false;
  if (!EqualsNoCase(deviceId, board.deviceId)) return false;
  CString netType;
  if (Q9RegGetValue(key, kValueCpType, netType) != ERROR_SUCCESS) return true;
  return NetTypeExists(netType) ||
         (EqualsNoCase(deviceId, kDeviceRemoteAdapter) && NetTypeExists(kNetTypeK6));
}

// The name of the board's set without its number; nothing when it is to have none.
std::optional<CString> PlainName(const Board& board, const CString& definition) {
  const CString& display = board.displayString;
  if (display.IsEmpty()) return definition;
  if (!IsKeyName(display)) return std::nullopt;
  if (!EqualsNoCase(definition, kAutoDefinition)) return display;
  if (WQSP_DefaultLogDeviceNotSupported(definition, display)) return std::nullopt;
  return CString(kAutoDefinition) + kArrow + display.Mid(kProtocolPrefixLength);
}

// The key of the same set under its cut name, which holds what the user has stored.
std::optional<CString> OldSetKey(const Board& board, const CString& definition,
                                 const CString& name) {
  const int limit = EqualsNoCase(definition, kAutoDefinition) ? kAutoNameLimit : kNameLimit;
  if (board.displayString.IsEmpty() || name.GetLength() <= limit) return std::nullopt;
  const CString key = KeyOfSet(name.Left(limit - std::strlen(kEllipsis)) + kEllipsis);
  return KeyExists(key) ? std::optional(key) : std::nullopt;
}

CString NumberedName(const CString& name, CString number) {
  if (number == kFirstBoardNumber) return name;
  number.TrimLeft();
  return number.IsEmpty() ? name : WithBoardSuffix(name, number);
}

bool Renumber(Board& board) {
  CString shown = board.number;
  // The next number follows the one that the name showed.
  shown.TrimLeft();
  const CString number = NextNumber(shown);
  const CString ndi = sKeyConcat(ServiceKey(board.name), kSubKeyNdi);
  if (!IsKeyName(board.name) || Q9RegSetValue(ndi, kValueBoardMap, number)) return false;
  board.number = number;
  return true;
}

// Creates the board's set or finds the one that it has. Nothing when it can have none.
std::optional<BoardSet> ObtainSet(Board& board, const CString& definition) {
  const auto plainName = PlainName(board, definition);
  if (!plainName) return std::nullopt;
  const auto oldSet = OldSetKey(board, definition, *plainName);
  do {
    const CString name = NumberedName(*plainName, board.number);
    const CString key = KeyOfSet(name);
    const LONG result = Q9RegCopyKey(oldSet.value_or(DefaultKey(definition)), key);
    if (result == ERROR_SUCCESS) {
      if (oldSet) Q9RegDelKey(*oldSet);
      return BoardSet{name, true};
    }
    if (result != WQSP_ERR_KEY_EXISTS) return std::nullopt;
    const CString unit = RegText(key, kValueUnit, board.name);
    if (board.displayString.IsEmpty() || EqualsNoCase(unit, board.name)) {
      return BoardSet{name, false};
    }
  } while (Renumber(board));
  return std::nullopt;
}

// Gives the set the board's location on the way.
bool IsDeactivated(const Board& board, const CString& set) {
  if (board.deviceId.IsEmpty()) return false;
  const CString key = KeyOfSet(set);
  const CString hardwareId =
      board.hardwareId.IsEmpty() ? RegText(key, kValueHardwareId) : board.hardwareId;
  const bool isNb2211 = EqualsNoCase(board.deviceId, kDeviceNb2211);
  const bool canAsk = isNb2211 || !board.hardwareId.IsEmpty() || !board.name.IsEmpty();

  CString location;
  CString shortId;
  BOOL shortened = FALSE;
  const bool deactivated =
      canAsk && WQSP_IsBoardDeactivatedEx2(board.deviceId, hardwareId, board.name, &location,
                                           &shortened, &shortId);
  if (isNb2211) return deactivated;
  if (shortened) Q9RegSetValue(key, kValueHardwareId, shortId);
  WQSP_LogDeviceSetNdi(set, kValueLocation, location);
  return deactivated;
}

void WriteUnit(const Board& board, const BoardSet& set) {
  const bool isNetworkBoard = IsNetworkBoard(board.deviceId);
  if (isNetworkBoard && !set.isNew) return;
  Q9RegSetValue(KeyOfSet(set.name), kValueUnit, board.name);
  if (isNetworkBoard || StartsWithNoCase(board.name, "CP_K4_") ||
      StartsWithNoCase(board.name, "CP_K6_")) {
    LogDeviceSetValue(set.name, kValueTransportName, board.name);
  }
}

void Fill(const Board& board, const CString& definition, const BoardSet& set) {
  WQSP_LogDeviceSetNdi(set.name, kValueDefLogDevice, definition);
  Q9RegSetValue(sKeyConcat(DefaultKey(definition), kSubKeyNdi), kValueDefLogDevice, definition);
  if (board.hardwareId.GetLength() >= kShortestHardwareId && IsPlugAndPlayId(board.hardwareId)) {
    Q9RegSetValue(KeyOfSet(set.name), kValueHardwareId, board.hardwareId);
  }
  if (g_bBackgroundStart) {
    const bool deactivated = IsDeactivated(board, set.name);
    WQSP_LogDeviceSetNdi(set.name, kValueIsDeactivated, deactivated ? kTrue : kFalse);
  }
  WriteUnit(board, set);
}

}  // namespace

void WQSP_DeviceAllLogDevicesCreate(const char* lpszDeviceID, CString sHardwareID, CString sBoard,
                                    CString sDisplayString, CString sBoardDisplay,
                                    const CStringList* pDefinitions) {
  TraceCall trace("lpszDeviceID=%s sHardwareID=%s sBoard=%s sDisplayString=%s sBoardDisplay=%s",
                  lpszDeviceID, sHardwareID, sBoard, sDisplayString, sBoardDisplay);
  if (!pDefinitions) return;
  Board board = IsTrue(RegText(DefinitionKey(lpszDeviceID), kValueOneLogDeviceOnly))
                    ? Board{lpszDeviceID, sHardwareID, kAnyBoard, "", kFirstBoardNumber}
                    : Board{lpszDeviceID, sHardwareID, sBoard, sDisplayString, sBoardDisplay};
  for (const CString& definition : *pDefinitions) {
    if (!IsMeantFor(board, definition)) continue;
    if (const auto set = ObtainSet(board, definition)) Fill(board, definition, *set);
  }
}

BOOL WQSP_DefaultLogDeviceNotSupported(CString sDefinition, CString sText) {
  return ContainsValueName(sText, sKeyConcat(DefaultKey(sDefinition), kSubKeyNotSupported));
}
