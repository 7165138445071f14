#include "base/Q9otrc_filter.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kMostPatterns = 100;
constexpr size_t kLongestSubject = 256;

bool SameLetter(unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }

// Takes the next pattern off the list.
std::string_view Q9TRC_SplitList(std::string_view& list) {
  const std::string_view pattern = list.substr(0, list.find(' '));
  list.remove_prefix(std::min(pattern.size() + 1, list.size()));
  return pattern;
}

// Takes one character off the subject if the pattern's next element stands for it.
bool MatchOne(std::string_view& pattern, std::string_view& subject) {
  if (pattern.empty() || subject.empty()) return false;
  const bool escaped = pattern.size() > 1 && pattern[0] == '\\';
  if (pattern[0] != '?' && !SameLetter(pattern[escaped], subject[0])) return false;
  pattern.remove_prefix(escaped ? 2 : 1);
  subject.remove_prefix(1);
  return true;
}

}  // namespace

bool Q9TRC_MatchPattern(std::string_view pattern, std::string_view subject, bool whole) {
  // After a mismatch only the last asterisk need take more, which keeps many asterisks cheap.
  std::string_view afterAsterisk, untaken;
  while (!pattern.empty() || (whole && !subject.empty())) {
    if (pattern.starts_with('*')) {
      afterAsterisk = pattern = pattern.substr(1);
      untaken = subject;
    } else if (!MatchOne(pattern, subject)) {
      if (untaken.empty()) return false;
      pattern = afterAsterisk;
      subject = untaken = untaken.substr(1);
    }
  }
  return true;
}

bool Q9TRC_MatchList(std::string_view list, std::string_view subject, bool whole) {
  for (int count = 0; count < kMostPatterns; ++count) {
    const std::string_view pattern = Q9TRC_SplitList(list);
    if (pattern.empty()) return count == 0;
    if (Q9TRC_MatchPattern(pattern, subject.substr(0, kLongestSubject), whole)) return true;
  }
  return false;
}

bool Q9TRC_Filter(const TraceFilters& filters, const char* module, const char* component,
                  const char* label, const char* text) {
  return Q9TRC_MatchList(filters.traceId, module, true) &&
         Q9TRC_MatchList(filters.module, component, true) &&
         Q9TRC_MatchList(filters.fctName, label, true) &&
         Q9TRC_MatchList(filters.string, text, false);
}
