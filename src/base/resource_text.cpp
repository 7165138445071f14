#include "base/resource_text.h"

#include "q9ixatdx/strings.hpp"

CString FormatResString(UINT id, const CString& first, const CString& second) {
  const CString text = sLoadResString(id);
  const CString* arguments[] = {&first, &second};
  size_t used = 0;
  CString result;
  for (int at = 0; at < text.GetLength(); ++at) {
    const bool isPlaceholder = text[at] == '%' && (text[at + 1] == 's' || text[at + 1] == 'd');
    if (isPlaceholder && used < std::size(arguments)) {
      result += *arguments[used++];
      ++at;
    } else {
      result += text[at];
    }
  }
  return result;
}
