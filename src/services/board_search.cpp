#include "services/board_search.h"

#include "base/names.h"
#include "base/q9reg.h"
#include "q9ixatdx/strings.hpp"
#include "services/Compatib_boards.h"
#include "services/q9ixaSS_board_model.h"

namespace {

constexpr char kValueUpperDriver[] = "UPPERDRIVER";

std::optional<CString> DefinitionValue(const char* deviceId, const char* name) {
  CString value;
  if (Q9RegGetValue(DefinitionKey(deviceId), name, value) != ERROR_SUCCESS) return std::nullopt;
  return value;
}

// A service's name or a pattern of names; empty when there is no such definition.
CString SearchName(const char* deviceId) {
  if (Q9RegKeyExists(DefinitionKey(deviceId), KEY_READ) != ERROR_SUCCESS) return {};
  if (const auto adapter = DefinitionValue(deviceId, kValueAdapter)) return *adapter;
  return DefinitionValue(deviceId, kValuePrimaryDriver).value_or(deviceId);
}

}  // namespace

BoardSearch::BoardSearch(const char* deviceId)
    : m_deviceId(deviceId), m_owner(deviceId), m_libraryServed(::IsLibraryServed(deviceId)) {
  if (m_libraryServed) {
    m_boards = RegSubKeys(sKeyConcat(kKeyDlls, deviceId));
    return;
  }
  const CString name = SearchName(deviceId);
  if (const auto pattern = ServicePattern::Parse(name)) {
    FindNumberedServices(*pattern);
  } else if (!name.IsEmpty()) {
    FindSingleService(name);
  }
}

std::optional<CString> BoardSearch::At(DWORD index) const {
  if (index >= m_boards.size()) return std::nullopt;
  if (m_requiredServices && !KeyExists(ServiceKey(m_requiredServices->NameOf(index + 1)))) {
    return std::nullopt;
  }
  return m_boards[index];
}

CStringList BoardSearch::All() const {
  CStringList boards;
  while (const auto board = At(boards.size())) boards.push_back(*board);
  return boards;
}

std::optional<CString> BoardSearch::NumberedService(DWORD index) const {
  if (!m_requiredServices) return std::nullopt;
  const CString service = m_requiredServices->NameOf(index + 1);
  return BelongsToOwner(service) ? std::optional(service) : std::nullopt;
}

void BoardSearch::FindSingleService(const CString& service) {
  if (KeyExists(ServiceKey(service))) {
    if (WQSP_IsWdmDriverLoaded(service)) m_boards = {service};
    return;
  }
  if (WQSP_IsPrimaryServiceDevice(m_deviceId)) return;

  // A service whose key we may not open still shows in the list of all.
  for (const CString& listed : RegSubKeys(kKeyServices)) {
    if (EqualsNoCase(listed, service) && BelongsToOwner(listed)) m_boards = {ToUpper(listed)};
  }
}

void BoardSearch::FindNumberedServices(const ServicePattern& pattern) {
  auto driver = DefinitionValue(m_deviceId, kValuePrimaryDriver);
  const bool isPpiAdapter = EqualsNoCase(m_deviceId, kDevicePpiAdapter);
  if (isPpiAdapter) {
    if (!driver || !KeyExists(ServiceKey(*driver)) || !NetTypeExists(kNetTypePpi)) return;
    driver = DefinitionValue(m_deviceId, kValueUpperDriver);
  }
  if (driver && WQSP_IsNoServiceScanDevice(m_deviceId)) return;
  if (driver && KeyExists(ServiceKey(*driver))) {
    m_requiredServices = pattern;
    if (isPpiAdapter) m_owner = kDevicePcAdapter;
  }

  for (const CString& service : RegSubKeys(kKeyServices)) {
    if (pattern.Matches(service) && BelongsToOwner(service)) m_boards.push_back(ToUpper(service));
  }
}

// A service that names no definition yet counts as ours.
bool BoardSearch::BelongsToOwner(const CString& service) const {
  const CString ndi = sKeyConcat(ServiceKey(service), kSubKeyNdi);
  return EqualsNoCase(RegText(ndi, kValueDeviceId, m_owner), m_owner);
}
