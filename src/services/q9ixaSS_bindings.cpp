// Searching a tree of Windows' device keys for a driver, or for the card that a protocol is bound
// to.
#include <algorithm>
#include <optional>

#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "q9ixatdx/boards.hpp"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kSubKeyBindings[] = "Bindings";
constexpr char kSubKeyClass[] = "Class";
constexpr char kValueDriver[] = "Driver";
constexpr char kValueDeviceDesc[] = "DeviceDesc";
constexpr char kDefaultDescription[] = "NDIS";
constexpr char kUnknown[] = "unknown";

// A driver or a protocol, written as "<kind>\<number>".
struct Instance {
  explicit Instance(CString text)
      : kind(sFirstFromSeperatedListOneOf(&text, "\\")), number(std::move(text)) {}

  bool Is(const char* wantedKind, const char* wantedNumber) const {
    return EqualsNoCase(kind, wantedKind) && EqualsNoCase(number, wantedNumber);
  }

  CString kind;
  CString number;
};

// The first key that passes `test`. A key comes before its subkeys.
template <class Test>
std::optional<CString> FindKey(const CString& key, const Test& test) {
  if (test(key)) return key;
  for (const CString& subKey : RegSubKeys(key)) {
    if (auto found = FindKey(sKeyConcat(key, subKey), test)) return found;
  }
  return std::nullopt;
}

std::optional<Instance> DriverOf(const CString& device) {
  CString driver;
  if (Q9RegGetValue(device, kValueDriver, driver) != ERROR_SUCCESS) return std::nullopt;
  return Instance(driver);
}

bool HasBinding(const CString& card, const char* protocol, const char* number) {
  const CString bindings = sKeyConcat(card, kSubKeyBindings);
  CString name;
  CString value;
  for (DWORD index = 0; Q9RegEnumValue(bindings, index, name, value) == ERROR_SUCCESS; ++index) {
    if (Instance(name).Is(protocol, number)) return true;
  }
  return false;
}

}  // namespace

LONG WQSP_BoardGetDriverMap(CString sKey, CString& sDriver, CString& sMap) {
  TraceCall trace("sKey=%s sDriver=%s sMap=%s", sKey, sDriver, sMap);
  const auto device = FindKey(sKey, [&](const CString& key) {
    const auto driver = DriverOf(key);
    return driver && driver->Is(sDriver, sMap);
  });
  if (!device) return trace.Result(WQSP_ERR_FAILED);
  sMap = LastPathPart(*device);
  sDriver = LastPathPart(device->Left(device->ReverseFind('\\')));
  return trace.Result(ERROR_SUCCESS);
}

LONG WQSP_BoardGetNetcardWithBinding(CString sKey, const char* lpszBoundDeviceID,
                                     const char* lpszBoundBoard, CString& sDescription,
                                     CString& sBoundDeviceID, CString& sDriverClass,
                                     CString& sBoundBoard) {
  TraceCall trace("sKey=%s lpszBoundDeviceID=%s lpszBoundBoard=%s", sKey, lpszBoundDeviceID,
                  lpszBoundBoard);
  const auto card = FindKey(
      sKey, [&](const CString& key) { return HasBinding(key, lpszBoundDeviceID, lpszBoundBoard); });
  if (!card) return trace.Result(WQSP_ERR_FAILED);

  sDescription = RegText(*card, kValueDeviceDesc, kDefaultDescription);
  sBoundDeviceID = kUnknown;
  sBoundBoard = kUnknown;
  if (const auto driver = DriverOf(*card)) {
    sDriverClass = driver->kind;
    sBoundBoard = driver->number;
    Q9RegGetValue(sKeyConcat(kKeyServices, kSubKeyClass, driver->kind, driver->number, kSubKeyNdi),
                  kValueDeviceId, sBoundDeviceID);
  }
  return trace.Result(ERROR_SUCCESS);
}
