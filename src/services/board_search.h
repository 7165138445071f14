// BoardSearch: finds the installed boards of a definition in the place that the definition names.
#pragma once

#include <optional>

#include "framework/string_list.h"
#include "services/service_pattern.h"

// Holds the boards as they were when it was made.
class BoardSearch {
 public:
  explicit BoardSearch(const char* deviceId);

  bool IsLibraryServed() const { return m_libraryServed; }

  // The device id that the boards carry. The PPI adapter shares the boards of the PC adapter.
  const CString& Owner() const { return m_owner; }
  bool SharesBoards() const { return m_owner != m_deviceId; }

  std::optional<CString> At(DWORD index) const;

  // The boards from index 0 up to the first index that has none.
  CStringList All() const;

  // The service that has to exist for the board at `index` to count, if that is the rule here and
  // the service is one of the boards.
  std::optional<CString> NumberedService(DWORD index) const;

 private:
  void FindSingleService(const CString& service);
  void FindNumberedServices(const ServicePattern& pattern);
  bool BelongsToOwner(const CString& service) const;

  CString m_deviceId;
  CString m_owner;
  bool m_libraryServed;
  CStringList m_boards;
  std::optional<ServicePattern> m_requiredServices;
};
