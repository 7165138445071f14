#include "server/transaction.h"

#include "q9ixatdx/results.h"
#include "server/layout.h"
#include "server/watches.h"

// Before anything is changed, the old state of each key goes into a numbered entry of the journal.
// The journal counts only while it carries the pending mark, which is a single value: writing it
// begins the change, and deleting it completes it.
namespace {

const Path kJournal = kRoot / L"Journal";
const Text kPending = L"Pending";
const Text kEntryKey = L"Key";      // the changed key, relative to the root
const Text kEntrySaved = L"Saved";  // its old content; missing if the key did not exist

LONG Make(const Path& path, const Tree* tree) {
  return tree ? WriteTree(path, *tree) : EraseTree(path);
}

LONG Begin(const Changes& changes) {
  Tree journal;
  for (const Change& change : changes) {
    Tree& entry = journal.SubKey(std::to_wstring(journal.subKeys.size()));
    entry.Set(Value::OfText(kEntryKey, change.path.Whole().substr(kRoot.Whole().size() + 1)));
    if (Key(change.path).Status() == WQSP_ERR_KEY_NOT_FOUND) continue;
    if (const LONG status = ReadTree(change.path, &entry.SubKey(kEntrySaved))) return status;
  }
  if (const LONG status = WriteTree(kJournal, journal)) return status;
  return Key(kJournal, KEY_SET_VALUE).Set(Value::OfText(kPending, ToWide(kTrue)));
}

LONG Finish() { return Key(kJournal, KEY_SET_VALUE).DeleteValue(kPending); }

LONG Attempt(const Changes& changes) {
  if (const LONG status = Begin(changes)) return status;
  for (const auto& [path, tree] : changes) {
    if (const LONG status = Make(path, tree ? &*tree : nullptr)) return status;
  }
  return Finish();
}

LONG Restore() {
  Tree journal;
  if (const LONG status = ReadTree(kJournal, &journal)) return status;
  for (const Tree& entry : journal.subKeys) {
    const Text key = entry.GetOrEmpty(kEntryKey);
    if (!IsKeyPath(key)) continue;
    if (const LONG status = Make(kRoot / key, entry.FindSubKey(kEntrySaved))) return status;
  }
  return Finish();
}

}  // namespace

LONG Apply(const Changes& changes) {
  if (changes.empty()) return ERROR_SUCCESS;
  if (const LONG status = RollBackUnfinished()) return status;

  const LONG status = Attempt(changes);
  RollBackUnfinished();
  if (status) return status;
  for (const Change& change : changes) NotifyChanged(change.path);
  return ERROR_SUCCESS;
}

LONG RollBackUnfinished() {
  const Key journal(kJournal);
  if (journal.Status() == WQSP_ERR_KEY_NOT_FOUND) return ERROR_SUCCESS;
  Text mark;
  LONG status = journal.Get(kPending, &mark);
  if (status == ERROR_SUCCESS) {
    status = Restore();
  } else if (status == ERROR_FILE_NOT_FOUND) {
    status = ERROR_SUCCESS;
  }
  return status ? status : EraseTree(kJournal);
}
