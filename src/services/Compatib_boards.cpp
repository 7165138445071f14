#include "services/Compatib_boards.h"

#include <cstdlib>
#include <optional>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_device_state.h"

namespace {

constexpr char kUnknownLocation[] = "?";
constexpr char kValueBusNumber[] = "BusNumber";

// The NB-2211's driver keeps each board's place in a subkey of its own service.
constexpr char kServiceNb2211[] = "q9opciax64";
constexpr char kValueBus[] = "bn";
constexpr char kValueSlot[] = "si";

constexpr char kPciPrefix[] = "PCI";
constexpr int kShortPciIdLength = sizeof(R"(PCI\VEN_0000&DEV_0000)") - 1;

// How a board is told from others with its hardware identifier.
struct Identification {
  DWORD kind = DEVICE_BY_BOARD_NUMBER;
  DWORD boardNumber = 0;
  CString text = {};
};

Identification ByText(DWORD kind, const CString& text) { return {.kind = kind, .text = text}; }

std::optional<CString> ServiceValue(const CString& adapter, const char* subKey, const char* name) {
  CString value;
  const LONG result = Q9RegGetValue(sKeyConcat(ServiceKey(adapter), subKey), name, value);
  return result == ERROR_SUCCESS ? std::optional(value) : std::nullopt;
}

Identification IdentifyNetworkBoard(const CString& adapter) {
  if (const auto bus = ServiceValue(adapter, kSubKeyNdi, kValueBusNumber)) {
    return ByText(DEVICE_BY_BUS_POSITION, *bus + ",0");
  }
  const auto location = ServiceValue(adapter, kSubKeyParameters, kValueLocation);
  return location ? ByText(DEVICE_BY_LOCATION, *location) : Identification();
}

Identification IdentifyFieldbusBoard(const CString& adapter) {
  const auto bus = ServiceValue(adapter, kSubKeyNdi, kValueBusNumber);
  return bus ? ByText(DEVICE_BY_BUS_POSITION, *bus + ",") : Identification();
}

std::optional<Identification> IdentifyNb2211(const CString& adapter) {
  const CString key = sKeyConcat(ServiceKey(kServiceNb2211), adapter);
  if (Q9RegKeyExists(key, KEY_READ) != ERROR_SUCCESS) return std::nullopt;
  LONG slot = 0;
  LONG bus = 0;
  if (Q9RegGetValueWord(key, kValueSlot, reinterpret_cast<BYTE*>(&slot)) != ERROR_SUCCESS) slot = 0;
  if (Q9RegGetValueWord(key, kValueBus, reinterpret_cast<BYTE*>(&bus)) != ERROR_SUCCESS) {
    return Identification();
  }
  return ByText(DEVICE_BY_BUS_POSITION, Format("%ld,%ld", bus, slot));
}

// Nothing when the registry already shows that the board is gone.
std::optional<Identification> Identify(const CString& deviceId, const CString& adapter) {
  if (IsProtocol(adapter)) return ByText(DEVICE_BY_ADAPTER_NAME, adapter);
  if (IsNetworkBoard(deviceId)) return IdentifyNetworkBoard(adapter);
  if (WQSP_Is27x3ProfibusBoard(deviceId)) return IdentifyFieldbusBoard(adapter);
  if (EqualsNoCase(deviceId, kDeviceNb2211)) return IdentifyNb2211(adapter);
  const CString number =
      ServiceValue(adapter, kSubKeyNdi, kValueBoardMap).value_or(kFirstBoardNumber);
  return Identification{.boardNumber = std::strtoul(number, nullptr, 0)};
}

bool IsWorking(const CString& hardwareId, const Identification& board, CString& location) {
  DeviceQuery query(board.kind);
  query.request.dwBoardNumber = board.boardNumber;
  if (board.kind != DEVICE_BY_BOARD_NUMBER) query.SetText(board.text);

  DWORD status = 0;
  DWORD problem = 0;
  const LONG result = WQSP_GetDeviceStateEx(hardwareId, &query.request, &status, &problem);
  location = query.Location().value_or(location);
  return result == ERROR_SUCCESS && !(status & DN_HAS_PROBLEM) && problem != CM_PROB_DISABLED;
}

}  // namespace

bool IsInEthernetRange(const char* deviceId) {
  const CString id = ToUpper(deviceId);
  return id >= "*VRM9030" && id <= "*VRM9033";
}

bool IsNetworkBoard(const char* deviceId) {
  return IsInEthernetRange(deviceId) || IsOneOf(deviceId, {"*VRM9039", "*VRM9070"});
}

BOOL WQSP_Is48x3EthernetBoard(const char* lpszDeviceID) {
  return IsNetworkBoard(lpszDeviceID) || EqualsNoCase(lpszDeviceID, "*VRM9090");
}

BOOL WQSP_Is27x3ProfibusBoard(const char* lpszDeviceID) {
  return IsOneOf(lpszDeviceID, {"*VRM9040", "*VRM9042", "*VRM9043", "*VRM9045", "*VRM9046"});
}

bool IsProtocol(const char* name) { return IsOneOf(name, {kProtocolKvpro, kProtocolTcp}); }

bool IsPlugAndPlayId(const char* hardwareId) {
  return !IsOneOf(CString(hardwareId).Left(4), {"*VRM", "MSTC", "KVPR"});
}

BOOL WQSP_IsBoardDeactivatedEx(CString sDeviceID, CString sHardwareID, CString sAdapter,
                               CString* psLocation) {
  TraceCall trace("sDeviceID=%s sHardwareID=%s sAdapter=%s", sDeviceID, sHardwareID, sAdapter);
  if (sDeviceID.IsEmpty() || sHardwareID.IsEmpty()) return trace.Result(FALSE);
  *psLocation = kUnknownLocation;
  if (!IsPlugAndPlayId(sHardwareID)) return trace.Result(FALSE);
  const auto board = Identify(sDeviceID, sAdapter);
  return trace.Result(!board || !IsWorking(sHardwareID, *board, *psLocation));
}

BOOL WQSP_IsBoardDeactivatedEx2(CString sDeviceID, CString sHardwareID, CString sAdapter,
                                CString* psLocation, BOOL* pbShortened, CString* psShortID) {
  *pbShortened = FALSE;
  if (!WQSP_IsBoardDeactivatedEx(sDeviceID, sHardwareID, sAdapter, psLocation)) return FALSE;

  // A board that was exchanged for another revision differs only in the rest of its identifier.
  const CString shortId = sHardwareID.Left(kShortPciIdLength);
  if (!StartsWithNoCase(sHardwareID, kPciPrefix) || shortId == sHardwareID) return TRUE;
  if (WQSP_IsBoardDeactivatedEx(sDeviceID, shortId, sAdapter, psLocation)) return TRUE;
  *pbShortened = TRUE;
  *psShortID = shortId;
  return FALSE;
}
