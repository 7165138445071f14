#include "services/q9ixaSS_command_line.h"

#include "base/trace.h"
#include "framework/module.h"
#include "framework/text.h"
#include "q9ixatdx/results.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kQuote[] = "\"";
constexpr char kUsualHost[] = "q9ixatsx";

CString TakeWord(CString& line) { return sFirstFromSeperatedListOneOf(&line, " "); }

// The host's path may hold blanks, and so words that look like parameters.
CString WithoutHostPath(const CString& line) {
  const CString host = ModulePath(nullptr);
  const CString file = LastPathPart(host);
  if (!EqualsNoCase(file.Left(file.ReverseFind('.')), kUsualHost)) {
    TRACE_DETAIL("warning: the host is %s, not %s", file.c_str(), kUsualHost);
  }

  if (line.Find(host) != 0 && line.Find(CString(kQuote) + host) != 0) return line;
  CString rest = line.Mid(host.GetLength() + 1);
  rest = rest.Mid(std::strspn(rest, kQuote));
  rest.TrimLeft();
  return rest;
}

// `rest` is all that follows the equals sign.
CString AssignedValue(CString rest) {
  if (rest.Left(1) == kQuote) return sFirstFromSeperatedListOneOf(rest.Mid(1), kQuote);
  return TakeWord(rest);
}

// `rest` is all that follows the switch.
CString SwitchValue(CString rest) {
  rest.TrimLeft();
  const CString word = TakeWord(rest);
  return word[0] == '-' ? CString() : word;
}

}  // namespace

LONG WQSP_GetCmdLineParameter(CString commandLine, CString name, CString* value, int /*index*/) {
  TraceCall trace("commandLine=%s name=%s", commandLine, name);
  if (commandLine.IsEmpty()) return trace.Result(WQSP_ERR_NO_MORE_ITEMS);

  const bool isAssignment = name.GetLength() > 1 && name.Right(1) == "=";
  for (CString rest = WithoutHostPath(commandLine); !rest.IsEmpty();) {
    const CString afterName = rest.Mid(1 + name.GetLength());
    const CString word = TakeWord(rest).Mid(1);
    if (isAssignment ? !StartsWithNoCase(word, name) : !EqualsNoCase(word, name)) continue;

    if (value) *value = isAssignment ? AssignedValue(afterName) : SwitchValue(rest);
    return trace.Result(ERROR_SUCCESS);
  }
  return trace.Result(WQSP_ERR_NO_MORE_ITEMS);
}
