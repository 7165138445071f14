#include "base/resource_text.h"

#include "q9ixatdx/strings.hpp"

CString FormatResString(UINT id, std::initializer_list<CString> arguments) {
  const CString text = sLoadResString(id);
  auto next = arguments.begin();
  CString result;
  for (int at = 0; at < text.GetLength(); ++at) {
    const bool isPlaceholder = text[at] == '%' && (text[at + 1] == 's' || text[at + 1] == 'd');
    if (isPlaceholder && next != arguments.end()) {
      result += *next++;
      ++at;
    } else {
      result += text[at];
    }
  }
  return result;
}
