// ServicePattern: the names of a driver's numbered services, such as "Demo%i" or "Demo%02i".
#pragma once

#include <windows.h>

#include <optional>

#include "framework/cstring.h"

// The pattern comes from the registry, so it never serves as a format: all but its first
// placeholder is plain text.
class ServicePattern {
 public:
  // Nothing for a text without a placeholder.
  static std::optional<ServicePattern> Parse(const CString& text);

  CString NameOf(DWORD number) const;

  // Case and blanks at the end do not matter. The number may also be octal or hexadecimal.
  bool Matches(const CString& service) const;

 private:
  bool IsNumber(const CString& text) const;

  CString m_before;
  CString m_after;
  bool m_twoDigits = false;
};
