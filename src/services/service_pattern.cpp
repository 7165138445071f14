#include "services/service_pattern.h"

#include <cstdlib>

#include "framework/text.h"

namespace {

constexpr char kPlaceholder[] = "%i";
constexpr char kTwoDigitPlaceholder[] = "%02i";

}  // namespace

std::optional<ServicePattern> ServicePattern::Parse(const CString& text) {
  for (int at = text.Find('%'); at >= 0; at = text.Find('%', at + 1)) {
    for (const CString placeholder : {kPlaceholder, kTwoDigitPlaceholder}) {
      if (text.Mid(at, placeholder.GetLength()) != placeholder) continue;
      ServicePattern pattern;
      pattern.m_before = text.Left(at);
      pattern.m_after = text.Mid(at + placeholder.GetLength());
      pattern.m_twoDigits = placeholder == kTwoDigitPlaceholder;
      return pattern;
    }
  }
  return std::nullopt;
}

CString ServicePattern::NameOf(DWORD number) const {
  return m_before + Format("%0*lu", m_twoDigits ? 2 : 1, number) + m_after;
}

bool ServicePattern::Matches(const CString& service) const {
  if (!StartsWithNoCase(service, m_before)) return false;
  CString rest = service.Mid(m_before.GetLength());
  rest.TrimRight();
  return EqualsNoCase(rest.Right(m_after.GetLength()), m_after) &&
         IsNumber(rest.Left(rest.GetLength() - m_after.GetLength()));
}

bool ServicePattern::IsNumber(const CString& text) const {
  if (text.IsEmpty() || (m_twoDigits && text.GetLength() > 2)) return false;
  // With two digits a leading zero is padding: "08" is board 8, not a broken octal number.
  char* end = nullptr;
  std::strtol(text, &end, m_twoDigits ? 10 : 0);
  return *end == '\0';
}
