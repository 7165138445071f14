// Moving Windows' run-once entries aside and back. Neither side is emptied before its copy is
// whole.
#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "q9ixatdx/maintenance.hpp"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kKeyRunOnce[] = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\RunOnce)";

CString BackupKey() { return sKeyConcat(kKeyWqsp, "RunOnceBackup"); }

}  // namespace

LONG WQSP_SaveRunOnce() {
  TraceCall trace("");
  if (Q9RegKeyExists(kKeyRunOnce, KEY_READ) != ERROR_SUCCESS) return trace.Result(ERROR_SUCCESS);
  // An entry that a setup program adds meanwhile is still to run.
  return trace.Result(MoveKeyContent(kKeyRunOnce, BackupKey()));
}

LONG WQSP_RestoreRunOnce() {
  TraceCall trace("");
  if (Q9RegKeyExists(BackupKey(), KEY_READ) != ERROR_SUCCESS) return trace.Result(ERROR_SUCCESS);
  const LONG result = MergeKey(BackupKey(), kKeyRunOnce);
  if (result == ERROR_SUCCESS) Q9RegDelKey(BackupKey());
  return trace.Result(result);
}
