#include "base/trace.h"

#include <cstdarg>
#include <cstdio>

void TraceLine(DWORD level, const char* component, const TraceSite& site, const char* mark,
               const char* format, ...) {
  char label[kTraceFormatCapacity];
  std::snprintf(label, sizeof label, "%s: ", site.function);

  char text[kTraceFormatCapacity];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);

  Q9TRC_Statement(level, label, component, site.file, site.line, "%s%s", mark, text);
}
