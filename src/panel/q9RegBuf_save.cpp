// From the edit buffer into the configuration: the save, and the copying of a single set.
#include <algorithm>

#include "base/change_date.h"
#include "base/names.h"
#include "base/trace.h"
#include "config/locks.h"
#include "config/open_connections.h"
#include "panel/messages.h"
#include "panel/q9RegBuf.h"
#include "q9ixatdx/strings.hpp"
#include "q9ixatdx/values.hpp"

namespace {

// The requests for one kind of values.
struct ValueStore {
  decltype(&LogNameSetValue) set;
  decltype(&LogNameDelValue) remove;
};

constexpr ValueStore kLogNameValues = {LogNameSetValue, LogNameDelValue};
constexpr ValueStore kLogDeviceValues = {LogDeviceSetValue, LogDeviceDelValue};
constexpr ValueStore kNdiValues = {LogDeviceSetNdiValue, LogDeviceDelNdiValue};

// Lock marks belong to the programs that set them, and ours may be stale.
bool IsNeverWritten(const char* name) {
  return IsOneOf(name, {kValueLockedByApplication, kValueLockedByThread, kValueCopyFromLogDevice});
}

// The panel refreshes these unasked, so their set's disappearance must not block a save.
bool IsBoardState(const char* name) {
  return IsOneOf(name, {kValueIsDeactivated, kValueLocation, kValueHardwareId});
}

LONG WriteValues(const CRegKey& key, const ValueStore& store, const char* object, bool markedOnly) {
  for (const CString& name : key.m_deletedValues) {
    const LONG result = store.remove(object, name);
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) return result;
  }
  for (const CRegEntry& entry : key.m_entries) {
    if ((markedOnly && !entry.m_bModified) || IsNeverWritten(entry.m_sParameter)) continue;
    const LONG result = store.set(object, entry.m_sParameter, entry.m_sValue);
    if (result == WQSP_ERR_KEY_NOT_FOUND && IsBoardState(entry.m_sParameter)) continue;
    if (result != ERROR_SUCCESS) return result;
  }
  return ERROR_SUCCESS;
}

LONG SaveKey(CRegKey* key, const ValueStore& store, const char* object) {
  if (!key) return ERROR_SUCCESS;
  if (const LONG result = WriteValues(*key, store, object, true)) return result;
  key->m_bModified = false;
  key->m_deletedValues.clear();
  for (CRegEntry& entry : key->m_entries) entry.m_bModified = false;
  return ERROR_SUCCESS;
}

// The access point's new set, or null when its assignment was not edited.
const CString* EditedAssignment(const CRegKey& logName) {
  for (const CRegEntry& entry : logName.m_entries) {
    if (entry.m_bModified && EqualsNoCase(entry.m_sParameter, kValueLogDevice)) {
      return &entry.m_sValue;
    }
  }
  return nullptr;
}

CString StoredAssignment(const CString& logName) {
  CString stored;
  WQSP_LogNameGetValue(logName, kValueLogDevice, stored);
  return stored;
}

// The configuration keeps a set or an access point that another program has locked, an access point
// that is communicating, and one that may not be deleted. Such a refusal concerns that object
// alone.
bool KeepsTheObject(LONG result) {
  return result == WQSP_ERR_LOG_DEVICE_LOCKED || result == WQSP_ERR_LOG_NAME_LOCKED ||
         result == WQSP_ERR_LOG_NAME_NOT_DELETABLE;
}

// The words for such a refusal of an access point's deletion. The configuration gives one code for
// an access point that is communicating and for one that may not be deleted at all.
UINT WhyTheAccessPointStays(const CString& logName, LONG result) {
  if (result != WQSP_ERR_LOG_NAME_NOT_DELETABLE) return IDS_NOT_DELETED_LOCKED;
  return OpenConnectionsOfLogName(logName) > 0 ? IDS_NOT_DELETED_IN_USE : IDS_NOT_DELETED_PROTECTED;
}

CString Listed(const CStringList& names) {
  CString text;
  for (const CString& name : names) text += (text.IsEmpty() ? "" : ", ") + name;
  return text;
}

CString KeptText(const KeptObject& kept) {
  CString text = FormatResString(kept.why, kept.name, std::to_string(kept.reason));
  if (!kept.users.empty()) text += FormatResString(IDS_KEPT_BY, Listed(kept.users));
  if (!kept.notMade.IsEmpty()) text += FormatResString(IDS_NOT_MADE, kept.notMade);
  return text;
}

// Stops at the first object for which `write` fails.
template <class Write>
LONG ForEach(const CStringList& objects, CString& failed, Write write) {
  for (const CString& object : objects) {
    if (const LONG result = write(object)) {
      failed = object;
      return result;
    }
  }
  return ERROR_SUCCESS;
}

}  // namespace

BOOL CRegBuffer::HasRegistryChanged() const {
  return WQSP_RegHasChanged(m_sLoadTime, kKeyRoot, FALSE);
}

SaveResult CRegBuffer::WQSP_RegistryWrite(CWnd* owner) {
  TraceCall trace("edited=%d readOnly=%d", m_bEdited, m_bReadOnly);
  if (!m_bEdited || m_bReadOnly) return SaveResult::kSaved;

  if (HasRegistryChanged()) {
    const int answer = ShowMessage(owner, IDS_ASK_OVERWRITE, IDS_WARNING,
                                   MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDS_ASK_OVERWRITE);
    if (answer != IDYES) return answer == IDNO ? SaveResult::kDeclined : SaveResult::kCancelled;
  }
  CString failed;
  const LONG result = RegistryWrite(failed);
  for (const KeptObject& kept : m_kept) {
    ShowMessage(owner, KeptText(kept), IDS_WARNING, MB_OK | MB_ICONEXCLAMATION);
  }
  if (result == ERROR_SUCCESS) {
    return m_kept.empty() ? SaveResult::kSaved : SaveResult::kPartlySaved;
  }
  ShowMessage(owner, FormatResString(IDS_SAVE_FAILED, failed, std::to_string(result)), IDS_ERROR,
              MB_OK | MB_ICONHAND);
  return SaveResult::kFailed;
}

// Assignments go last, so that no program is ever led to a set that is only half written.
LONG CRegBuffer::RegistryWrite(CString& failed) {
  TraceCall trace("");
  m_kept.clear();
  if (m_bReadOnly) return trace.Result(ERROR_ACCESS_DENIED);
  for (const auto phase : {&CRegBuffer::CheckAssignmentLocks, &CRegBuffer::RepeatSteps,
                           &CRegBuffer::WQSP_SaveLogDevices, &CRegBuffer::WQSP_SaveLogNames}) {
    if (const LONG result = (this->*phase)(failed)) return trace.Result(result);
  }
  m_bEdited = false;
  return trace.Result(ERROR_SUCCESS);
}

LONG CRegBuffer::CheckAssignmentLocks(CString& failed) {
  return ForEach(LogNames(), failed, [this](const CString& logName) -> LONG {
    const CString* assigned = EditedAssignment(*M_Find(LogNameKey(logName)));
    if (!assigned) return ERROR_SUCCESS;
    // Choosing the stored set again is the user's way past a lock.
    const CString stored = StoredAssignment(logName);
    if (EqualsNoCase(stored, *assigned)) return ERROR_SUCCESS;
    // The deletion of its stored set minds the lock itself, and is refused instead.
    if (assigned->IsEmpty() && IsClearedForDeletion(logName)) return ERROR_SUCCESS;
    return CheckLogNameLock(logName);
  });
}

// In the user's order, and never past a failure: a set may be deleted because it was copied. An
// object that the configuration keeps is no such failure. The deletions of access points go first,
// which depend on no other step: a set that an access point keeps must stay as well.
LONG CRegBuffer::RepeatSteps(CString& failed) {
  std::ranges::stable_partition(m_steps,
                                [](const Step& step) { return step.kind == Step::kDeleteLogName; });
  while (!m_steps.empty()) {
    // A copy, since a refused deletion may drop a later step.
    const Step step = m_steps.front();
    if (const LONG result = Repeat(step)) {
      failed = step.name;
      return result;
    }
    m_steps.pop_front();
  }
  return ERROR_SUCCESS;
}

LONG CRegBuffer::Repeat(const Step& step) {
  switch (step.kind) {
    case Step::kCreateLogName:
      return ::LogNameCreate(step.name);
    case Step::kDeleteLogName:
      return DeleteLogName(step);
    case Step::kDeleteLogDevice:
      return DeleteLogDevice(step);
    case Step::kCopyLogDevice:
      break;
  }
  const LONG result = step.storedEarly ? ERROR_SUCCESS : ::LogDeviceCopy(step.source, step.name);
  if (result == ERROR_SUCCESS) LogDeviceDelSubValue(step.name, kValueCopyFromLogDevice);
  return result;
}

LONG CRegBuffer::DeleteLogName(const Step& step) {
  LONG result = LogNameDel(step.name);
  // Without its mark that it may be deleted, it may not.
  if (result == ERROR_FILE_NOT_FOUND) result = WQSP_ERR_LOG_NAME_NOT_DELETABLE;
  return Deleted(step, result, WhyTheAccessPointStays(step.name, result));
}

// The set stays while an access point that stays uses it: one whose own deletion was refused, or
// one that the deletion was to clear but another program has locked.
LONG CRegBuffer::DeleteLogDevice(const Step& step) {
  CStringList holders;
  LONG reason = ERROR_SUCCESS;
  for (const CString& logName : LogNames()) {
    const CRegKey& key = *M_Find(LogNameKey(logName));
    const CString* edited = EditedAssignment(key);
    LONG refusal = ERROR_SUCCESS;
    if (!edited) {
      // As stored: the access point's own deletion was refused. An edited assignment of the same
      // name is to a new copy.
      if (!EqualsNoCase(Text(key.m_sKey, kValueLogDevice), step.name)) continue;
      refusal = CheckLogNameLock(logName);
      if (!refusal) refusal = WQSP_ERR_LOG_NAME_NOT_DELETABLE;
    } else if (IsClearedBy(step, logName)) {
      // Whatever the user gave it since, even a new set of the same name, is a change that the
      // lock forbids.
      refusal = CheckLogNameLock(logName);
    }
    if (!refusal) continue;
    holders.push_back(logName);
    if (!reason) reason = refusal;
  }
  if (reason) return Keep(step, reason, IDS_NOT_DELETED_USED, holders);

  return Deleted(step, LogDeviceDel(step.name), IDS_NOT_DELETED_LOCKED);
}

// A missing object counts as deleted; one that the configuration keeps is told with `why`.
LONG CRegBuffer::Deleted(const Step& step, LONG result, UINT why) {
  if (result == WQSP_ERR_KEY_NOT_FOUND) return ERROR_SUCCESS;
  if (!KeepsTheObject(result)) return result;
  return Keep(step, result, why, {});
}

bool CRegBuffer::IsClearedBy(const Step& deletion, const CString& logName) const {
  return std::ranges::count(deletion.unassigned, logName) > 0 &&
         EqualsNoCase(StoredAssignment(logName), deletion.name);
}

bool CRegBuffer::IsClearedForDeletion(const CString& logName) const {
  return std::ranges::any_of(m_steps, [&](const Step& step) {
    return step.kind == Step::kDeleteLogDevice && IsClearedBy(step, logName);
  });
}

// The configuration keeps the object. It comes back into the buffer as it is stored, so that the
// user sees it again and the next save has nothing left to try, and so do the assignments that its
// deletion cleared. A new object of its name is dropped.
LONG CRegBuffer::Keep(const Step& step, LONG reason, UINT why, const CStringList& users) {
  TRACE_DETAIL("'%s' stays: its deletion was refused with %ld", step.name.c_str(), reason);
  KeptObject kept = {.name = step.name, .reason = reason, .why = why, .users = users};
  kept.notMade = DropLaterMade(step);
  const bool isLogName = step.kind == Step::kDeleteLogName;
  if (const LONG loaded = isLogName ? LoadLogName(step.name) : LoadLogDevice(step.name)) {
    return loaded;
  }
  if (!isLogName) PutBackAssignments(step, kept);
  // The user deleted it again after another new object of its name: one message says all.
  const auto earlier = std::ranges::find_if(
      m_kept, [&](const KeptObject& other) { return EqualsNoCase(other.name, kept.name); });
  if (earlier == m_kept.end()) {
    m_kept.push_back(std::move(kept));
  } else if (earlier->notMade.IsEmpty()) {
    earlier->notMade = kept.notMade;
  }
  return ERROR_SUCCESS;
}

// A new object under the kept one's name could only fail to be made, at every save. It goes with
// what the buffer holds of it, and a copy of it is made from its own source; the result is its
// name.
CString CRegBuffer::DropLaterMade(const Step& deleted) {
  const bool isLogName = deleted.kind == Step::kDeleteLogName;
  const auto made = std::ranges::find_if(m_steps, [&](const Step& step) {
    return step.kind == (isLogName ? Step::kCreateLogName : Step::kCopyLogDevice) &&
           EqualsNoCase(step.name, deleted.name);
  });
  if (made == m_steps.end()) return {};
  const CString name = made->name;
  const CString source = made->source;
  // Up to the next deletion of the name, after which it names another copy.
  for (auto later = m_steps.erase(made); later != m_steps.end(); ++later) {
    if (later->kind == Step::kCopyLogDevice && EqualsNoCase(later->source, name)) {
      later->source = source;
    }
    if (later->kind == Step::kDeleteLogDevice && EqualsNoCase(later->name, name)) break;
  }
  RegDeleteKey(isLogName ? LogNameKey(name) : LogDeviceKey(name));
  return name;
}

// The access points whose stored set the deletion cleared get it back. Those that were to use a
// dropped copy keep the set that they have in the configuration, if the buffer still holds it.
void CRegBuffer::PutBackAssignments(const Step& deleted, KeptObject& kept) {
  for (const CString& logName : LogNames()) {
    const CString* assigned = EditedAssignment(*M_Find(LogNameKey(logName)));
    if (!assigned) continue;
    if (assigned->IsEmpty() && IsClearedBy(deleted, logName)) {
      LogNameMapLogDevice(logName, deleted.name);
      if (std::ranges::count(kept.users, logName) == 0) kept.users.push_back(logName);
    } else if (!kept.notMade.IsEmpty() && EqualsNoCase(*assigned, kept.notMade)) {
      const CString stored = StoredAssignment(logName);
      LogNameMapLogDevice(logName, RegKeyExists(LogDeviceKey(stored)) ? CString() : stored);
    }
  }
}

LONG CRegBuffer::WQSP_SaveLogDevices(CString& failed) {
  return ForEach(LogDevices(), failed, [this](const CString& logDevice) {
    const LONG result = SaveKey(M_Find(LogDeviceKey(logDevice)), kLogDeviceValues, logDevice);
    return result ? result : SaveKey(M_Find(NdiKey(logDevice)), kNdiValues, logDevice);
  });
}

LONG CRegBuffer::WQSP_SaveLogNames(CString& failed) {
  return ForEach(LogNames(), failed, [this](const CString& logName) {
    CRegKey* key = M_Find(LogNameKey(logName));
    // Another program may have deleted the set, and a working link would give way to a dead one.
    if (const CString* assigned = EditedAssignment(*key); assigned && !assigned->IsEmpty()) {
      if (const LONG result = LogDeviceExists(*assigned, 0)) return result;
    }
    return SaveKey(key, kLogNameValues, logName);
  });
}

LONG CRegBuffer::StoreCopyEarly(const CString& logDevice) {
  TraceCall trace("logDevice=%s", logDevice);
  const auto isAboutIt = [&](const Step& step) {
    return step.kind != Step::kCreateLogName && step.kind != Step::kDeleteLogName &&
           EqualsNoCase(step.name, logDevice);
  };
  const auto step = std::ranges::find_if(m_steps, isAboutIt);
  if (std::ranges::count_if(m_steps, isAboutIt) != 1 || step->kind != Step::kCopyLogDevice ||
      step->storedEarly) {
    return trace.Result(ERROR_SUCCESS);
  }
  if (const LONG result = ::LogDeviceCopy(StoredSource(logDevice), step->name)) {
    return trace.Result(result);
  }
  step->storedEarly = true;
  return trace.Result(RegCopyBufferToReg(LogDeviceKey(logDevice), logDevice));
}

void CRegBuffer::RemoveAll() {
  for (const Step& step : m_steps) {
    if (step.storedEarly) LogDeviceDel(step.name);
  }
  m_steps.clear();
  m_mapKeys.clear();
}

LONG CRegBuffer::CopyTreeToReg(const CRegKey& key, const CString& toLogDevice,
                               bool markedOnly) const {
  if (const LONG result = LogDeviceExists(toLogDevice, 0); result != WQSP_ERR_KEY_EXISTS) {
    if (result != ERROR_SUCCESS) return result;
  }
  if (const LONG result = WriteValues(key, kLogDeviceValues, toLogDevice, markedOnly)) {
    return result;
  }
  for (const CString& name : key.m_subKeys) {
    const CRegKey& subKey = *M_Find(key.m_sKey + '\\' + name);
    const LONG result = EqualsNoCase(name, kSubKeyNdi)
                            ? WriteValues(subKey, kNdiValues, toLogDevice, markedOnly)
                            : CopyTreeToReg(subKey, sKeyConcat(toLogDevice, name), markedOnly);
    if (result != ERROR_SUCCESS) return result;
  }
  return ERROR_SUCCESS;
}

LONG CRegBuffer::RegCopyBufferToReg(const CString& sFromKey, const CString& toLogDevice) const {
  TraceCall trace("sFromKey=%s toLogDevice=%s", sFromKey, toLogDevice);
  const CRegKey* key = M_Find(sFromKey);
  return trace.Result(key ? CopyTreeToReg(*key, toLogDevice, false) : WQSP_ERR_KEY_NOT_FOUND);
}

LONG CRegBuffer::RegCopyModifiedBufferToReg(const CString& sFromKey,
                                            const CString& toLogDevice) const {
  TraceCall trace("sFromKey=%s toLogDevice=%s", sFromKey, toLogDevice);
  const CRegKey* key = M_Find(sFromKey);
  if (!key) return trace.Result(WQSP_ERR_KEY_NOT_FOUND);
  LogDeviceSetNdiValue(toLogDevice, kValueIsDefault, kFalse);
  return trace.Result(CopyTreeToReg(*key, toLogDevice, true));
}
