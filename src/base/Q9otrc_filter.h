// The trace's filters: lists of wildcard patterns, matched without case.
#pragma once

#include <windows.h>

#include <string_view>

// `*` is any run of characters, `?` any one, and a backslash makes the next one stand for itself.
// Unless `whole` is set, the pattern need only cover a beginning of the subject.
bool Q9TRC_MatchPattern(std::string_view pattern, std::string_view subject, bool whole);

// `list` holds patterns separated by single blanks. It ends at an empty pattern or after the
// hundredth; a list without patterns matches everything.
bool Q9TRC_MatchList(std::string_view list, std::string_view subject, bool whole);

struct TraceFilters {
  char traceId[MAX_PATH] = {};
  char module[MAX_PATH] = {};
  char fctName[MAX_PATH] = {};
  char string[MAX_PATH] = {};
};

bool Q9TRC_Filter(const TraceFilters& filters, const char* module, const char* component,
                  const char* label, const char* text);
