// The save: it brings the configuration to the edit buffer's final state, and keeps what it may not
// change.
//
// It decides first and writes then. Its decisions rest on the configuration as it is at the save,
// on the locks of other programs and on the buffer's final state, never on the order of the user's
// steps; and objects are told apart by what they are, the stored one of a name or a new one of the
// buffer, never by a name that another object may carry by then.
// - Nothing that another program has locked changes: a locked set keeps its existence and values,
//   a locked access point its existence and its set. An access point that is communicating, or
//   whose deletion the configuration refuses, keeps its set too.
// - A stored set stays while such an access point has it, or when its deletion is refused.
// - A new copy or access point is not made under a name that stays taken.
// - An access point ends on the set that the user gave it, where that can be stored; else on the
//   set that the configuration gives it at the save, if that stays; else on none. One that the
//   deletion of the set that it had at the load cleared gets that set back if the set stays, and
//   has none otherwise; and so has any other access point of the configuration, loaded or not,
//   whose set the user deleted.
// - Objects that another program deleted keep none of the user's changes.
// - All else is stored. A deletion, copy or write that the configuration refuses as it is tried
//   changes the rest of the plan by the same rules.
// The user is told what stays and why, and the buffer is read again to show what is stored.
//
// The save may stop at any write: a key that cannot be written, a server that has ended. So the
// order of the writes keeps the configuration sound at each of them: no access point leads to a
// set that does not exist. Access points are deleted first; copies are made, each with its own
// marks at once, before any access point is given them, and new access points with theirs; each
// set that goes is left by its access points just before it is deleted, unless another program
// has locked it, and given back to them at once if it stays after all; the assignments come last.
// What a stopped save has written is what the buffer then holds as stored, and the next save does
// the rest.
#include <algorithm>
#include <functional>

#include "base/change_date.h"
#include "base/names.h"
#include "base/trace.h"
#include "config/creations.h"
#include "config/lists.h"
#include "config/locks.h"
#include "config/open_connections.h"
#include "config/temp_sets.h"
#include "panel/messages.h"
#include "panel/q9RegBuf.h"
#include "panel/q9RegBuf_values.h"
#include "q9ixatdx/strings.hpp"
#include "q9ixatdx/values.hpp"

namespace {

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

// The set that an access point has or is to have: the one that the configuration holds under the
// name, or the buffer's new copy of that name. The empty name is none.
struct Target {
  CString name;
  bool isNew = false;

  bool operator==(const Target& other) const {
    return isNew == other.isNew && EqualsNoCase(name, other.name);
  }
};

// Whether the key has marked values, or deleted ones, besides those named in `skip`, and besides
// the panel's own when only the user's count.
bool HasMarks(const CRegKey* key, bool byTheUser, std::initializer_list<const char*> skip = {}) {
  if (!key) return false;
  const auto counts = [&](const char* name) {
    return !IsOneOf(name, skip) && !(byTheUser && IsBoardState(name));
  };
  return std::ranges::any_of(key->m_deletedValues, counts) ||
         std::ranges::any_of(key->m_entries, [&](const CRegEntry& entry) {
           return entry.m_bModified && counts(entry.m_sParameter);
         });
}

const CRegEntry* AssignmentEntry(const CRegKey& logName) {
  const auto found = std::ranges::find_if(logName.m_entries, [](const CRegEntry& entry) {
    return EqualsNoCase(entry.m_sParameter, kValueLogDevice);
  });
  return found == logName.m_entries.end() ? nullptr : &*found;
}

CString Listed(const CStringList& names) {
  CString text;
  for (const CString& name : names) text += (text.IsEmpty() ? "" : ", ") + name;
  return text;
}

// A new copy can have the name of the stored set that it was to replace.
CString Shown(const CString& logDevice, bool isNew = false) {
  if (logDevice.IsEmpty()) return sLoadResString(IDS_NONE);
  return FormatResString(isNew ? IDS_NEW_QUOTED : IDS_QUOTED, logDevice);
}

CString KeptText(const KeptObject& kept) {
  CString text = FormatResString(kept.why, kept.name, std::to_string(kept.reason));
  if (!kept.users.empty()) text += FormatResString(IDS_KEPT_BY, Listed(kept.users));
  if (!kept.notMade.IsEmpty()) text += FormatResString(IDS_NOT_MADE, kept.notMade);
  return text;
}

CString UnmetText(const UnmetAssignment& unmet) {
  return FormatResString(unmet.why,
                         {unmet.logName, Shown(unmet.now), Shown(unmet.given, unmet.givenIsNew),
                          std::to_string(unmet.reason)});
}

}  // namespace

// One save: what it has found out, decided and done. The buffer's objects keep what they were until
// Commit, so that every decision sees the same picture.
class CRegBuffer::Save {
 public:
  explicit Save(CRegBuffer& buffer) : m_buffer(buffer) {}
  LONG Run(CString& failed);
  // Makes the buffer hold as stored what this save has made, and forget what it has deleted.
  void Commit(bool succeeded);

 private:
  using Phase = LONG (Save::*)(CString& failed);
  using KeptIndex = std::map<CString, size_t, LessNoCase>;

  // Why an access point keeps its stored set whatever the buffer gave it
  struct Pin {
    LONG reason;
    UINT why;
  };

  // ---- The buffer ----
  CStringList Objects(const char* family, bool stored) const;
  const CRegKey& Key(const CString& sKey) const { return *m_buffer.M_Find(sKey); }
  bool IsDeletedByUser(const CString& logDevice) const;
  Target Given(const CRegKey& logName) const;
  static bool Changes(const CRegKey& logName);

  // ---- The plan ----
  bool IsKept(const CString& logDevice) const { return m_keptSets.contains(logDevice); }
  bool Stays(const CString& logDevice) const {
    return !IsDeletedByUser(logDevice) || IsKept(logDevice);
  }
  bool IsStorable(const Target& target) const;
  Target Final(const CString& logName);
  bool IsWritten(const CString& logName) const;
  // The set that the configuration gave the access point at the save, as the decisions take it.
  // The first read of each sets `failed` when it fails: the save cannot tell then whether a set
  // that it deletes is left to the access point.
  LONG ReadStoredSet(const CString& logName, CString& failed);
  const CString& StoredSet(const CString& logName);
  // The set that it has now, after what this save has written
  const CString& HeldNow(const CString& logName);
  void Keep(KeptIndex& index, const CString& name, LONG reason, UINT why);
  // A new object that is not made, under the name of a kept one or refused; the result is why.
  LONG Drop(const CString& name, const KeptIndex& keptUnderName, LONG reason, UINT why);
  void DropCopy(const CString& logDevice, LONG reason, UINT why);
  void DropLogName(const CString& logName, LONG reason, UINT why);
  // SaveKey, noting whether anything of the user's was written
  LONG Write(CRegKey* key, const ValueStore& store, const CString& object,
             std::initializer_list<const char*> skip = {});

  // ---- The phases, in their order ----
  LONG DeleteLogNames(CString& failed);
  LONG PinAccessPoints(CString& failed);
  LONG FindOrphans(CString& failed);
  LONG PinIfHeld(const CString& logName);
  LONG MakeCopiesUnderFreeNames(CString& failed);
  LONG CopySourcesThatAreToGo(CString& failed);
  LONG DeleteLogDevices(CString& failed);
  LONG MakeRemainingCopies(CString& failed);
  LONG CreateLogNames(CString& failed);
  LONG WriteLogDevices(CString& failed);
  LONG FindTargets(CString& failed);
  LONG Tell(CString& failed);
  LONG WriteLogNames(CString& failed);

  LONG MakeCopy(const CString& logDevice);
  // Whether an object that the save has just made stays: its own values could be written, or it
  // could not be taken back. Only then does it count as something saved.
  bool StaysMade(LONG written, LONG (*takeBack)(const char*), const CString& name);
  // The access points that have the set leave it, or get it back; `left` names them.
  LONG LeaveSet(const CString& logDevice, CStringList& left, CString& failed);
  LONG GiveBack(const CString& logDevice, const CStringList& left, CString& failed);
  // Writes the access point's set, unless it has that already.
  // `byTheUser`: the write counts as something saved.
  LONG Assign(const CString& logName, const Target& target, bool byTheUser);
  // Whether a write that found no object met one that another program has deleted since the
  // load: the user's changes of it are then told and dropped. `exists` asks the configuration.
  bool IsDeletedMeanwhile(LONG result, const CString& object, const std::function<LONG()>& exists);
  void TellLost(const CString& object);
  LONG Exists(const CString& logDevice);
  void CommitAssignments(bool succeeded);
  // Records in the buffer a value that the configuration holds as it is now.
  void Holds(CRegKey& key, const char* parameter, const CString& value);
  // Records the set of an access point that does not end on what the user gave it: like a whole
  // save, the save leaves its network type as it is.
  void Settle(CRegKey& key, const CString& logDevice);
  static void KeepNetType(CRegKey& key);
  // The result of a change; a success counts as something saved.
  LONG Wrote(LONG result) {
    if (result == ERROR_SUCCESS) m_buffer.m_bSavedAnything = true;
    return result;
  }

  CRegBuffer& m_buffer;
  std::map<CString, CString, LessNoCase> m_storedSets;  // of access points, read when needed
  std::map<CString, Pin, LessNoCase> m_pins;
  KeptIndex m_keptSets;
  KeptIndex m_keptLogNames;                             // whose deletion was refused
  std::map<CString, LONG, LessNoCase> m_droppedCopies;  // and why
  NameSet m_madeCopies;
  NameSet m_madeLogNames;
  // Stored access points that the buffer left alone, whose set in the configuration the user
  // deleted; and those of them that the buffer never loaded, made by another program since
  NameSet m_orphans;
  NameSet m_unloaded;
  std::map<CString, CString, LessNoCase> m_held;  // sets that this save has given access points
  // Those that have left a set for its deletion and have not been given their final set yet
  std::map<CString, CString, LessNoCase> m_leaving;
  NameSet m_absent;  // deleted by another program, as the read of their sets found
  NameSet m_deletedLogNames;
  NameSet m_deletedLogDevices;
  CStringList m_waitingCopies;  // for the deletion of a stored set of their name
  std::map<CString, LONG, LessNoCase> m_exists;
};

// ---- The buffer ----

// The access points or sets of the buffer that are stored objects, or the new ones. A new copy
// stored early counts as stored: the configuration holds it.
CStringList CRegBuffer::Save::Objects(const char* family, bool stored) const {
  CStringList names = m_buffer.SubKeys(family);
  std::erase_if(names, [&](const CString& name) {
    return IsStoredObject(Key(sKeyConcat(family, name))) != stored;
  });
  return names;
}

// One of the configuration's sets that this buffer stands for, and holds no longer
bool CRegBuffer::Save::IsDeletedByUser(const CString& logDevice) const {
  if (!m_buffer.m_storedLogDevices.contains(logDevice)) return false;
  const CRegKey* key = m_buffer.M_Find(LogDeviceKey(logDevice));
  return !key || !IsStoredObject(*key);
}

Target CRegBuffer::Save::Given(const CRegKey& logName) const {
  if (logName.m_bCleared) return {logName.m_sLoadedLogDevice};
  const CString name = m_buffer.Text(logName.m_sKey, kValueLogDevice);
  const CRegKey* set = name.IsEmpty() ? nullptr : m_buffer.M_Find(LogDeviceKey(name));
  if (!set) return {name};
  return {LastPathPart(set->m_sKey), !IsStoredObject(*set)};
}

bool CRegBuffer::Save::Changes(const CRegKey& logName) {
  const CRegEntry* entry = AssignmentEntry(logName);
  return logName.m_bCleared || (entry && entry->m_bModified);
}

// ---- The plan ----

bool CRegBuffer::Save::IsStorable(const Target& target) const {
  if (target.name.IsEmpty()) return true;
  if (target.isNew) return m_madeCopies.contains(target.name);
  const auto exists = m_exists.find(target.name);
  return Stays(target.name) && exists != m_exists.end() &&
         (exists->second == ERROR_SUCCESS || exists->second == WQSP_ERR_KEY_EXISTS);
}

// One that the deletion of its set cleared has what the page shows, none, unless that set stays.
Target CRegBuffer::Save::Final(const CString& logName) {
  const Target stored = {StoredSet(logName)};
  if (m_pins.contains(logName)) return stored;
  if (m_orphans.contains(logName)) return IsKept(stored.name) ? stored : Target{};
  const CRegKey& key = Key(LogNameKey(logName));
  const Target given = Given(key);
  if (IsStorable(given)) return given;
  return IsStorable(stored) && !key.m_bCleared ? stored : Target{};
}

// The access points whose values the save writes: the stored ones and those it has made
bool CRegBuffer::Save::IsWritten(const CString& logName) const {
  return IsStoredObject(Key(LogNameKey(logName))) || m_madeLogNames.contains(logName);
}

LONG CRegBuffer::Save::ReadStoredSet(const CString& logName, CString& failed) {
  if (m_storedSets.contains(logName)) return ERROR_SUCCESS;
  CString logDevice;
  const LONG result = WQSP_LogNameGetValue(logName, kValueLogDevice, logDevice);
  // Without the value, or without the access point, which another program may have deleted, it
  // has none.
  if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND &&
      result != WQSP_ERR_KEY_NOT_FOUND) {
    failed = logName;
    return result;
  }
  if (result == WQSP_ERR_KEY_NOT_FOUND) m_absent.insert(logName);
  CString& stored = m_storedSets[logName] = result ? CString() : logDevice;
  // An earlier save that stopped may have taken it off a set that it was to delete. This one
  // decides as that one did, from the set that it had.
  const auto left = m_buffer.m_leftLogDevices.find(logName);
  if (left != m_buffer.m_leftLogDevices.end() && stored.IsEmpty()) {
    m_held[logName] = "";
    m_leaving[logName] = stored = left->second;
  }
  return ERROR_SUCCESS;
}

// Every access point whose set the save may read has been read by PinAccessPoints.
const CString& CRegBuffer::Save::StoredSet(const CString& logName) {
  CString failed;
  ReadStoredSet(logName, failed);
  return m_storedSets[logName];
}

const CString& CRegBuffer::Save::HeldNow(const CString& logName) {
  const CString& stored = StoredSet(logName);
  const auto held = m_held.find(logName);
  return held == m_held.end() ? stored : held->second;
}

LONG CRegBuffer::Save::Assign(const CString& logName, const Target& target, bool byTheUser) {
  if (target == Target{HeldNow(logName)}) return ERROR_SUCCESS;
  const LONG result = ::LogNameSetValue(logName, kValueLogDevice, target.name);
  if (result != ERROR_SUCCESS) return result;
  m_held[logName] = target.name;
  if (byTheUser) m_buffer.m_bSavedAnything = true;
  return ERROR_SUCCESS;
}

void CRegBuffer::Save::Keep(KeptIndex& index, const CString& name, LONG reason, UINT why) {
  TRACE_DETAIL("'%s' stays: %ld", name.c_str(), reason);
  if (index.try_emplace(name, m_buffer.m_kept.size()).second) {
    m_buffer.m_kept.push_back({.name = name, .reason = reason, .why = why});
  }
}

// A new object of a kept one's name is told with it; the configuration would answer that the name
// is taken.
LONG CRegBuffer::Save::Drop(const CString& name, const KeptIndex& keptUnderName, LONG reason,
                            UINT why) {
  TRACE_DETAIL("'%s' is not made: %ld", name.c_str(), reason);
  if (const auto kept = keptUnderName.find(name); kept != keptUnderName.end()) {
    m_buffer.m_kept[kept->second].notMade = name;
    return WQSP_ERR_KEY_EXISTS;
  }
  m_buffer.m_kept.push_back({.name = name, .reason = reason, .why = why});
  return reason;
}

void CRegBuffer::Save::DropCopy(const CString& logDevice, LONG reason, UINT why) {
  m_droppedCopies[logDevice] = Drop(logDevice, m_keptSets, reason, why);
}

void CRegBuffer::Save::DropLogName(const CString& logName, LONG reason, UINT why) {
  Drop(logName, m_keptLogNames, reason, why);
}

LONG CRegBuffer::Save::Write(CRegKey* key, const ValueStore& store, const CString& object,
                             std::initializer_list<const char*> skip) {
  const bool hasMarks = HasMarks(key, true, skip);
  const LONG result = SaveKey(key, store, object, skip);
  if (hasMarks && result == ERROR_SUCCESS) m_buffer.m_bSavedAnything = true;
  return result;
}

// ---- The phases ----

LONG CRegBuffer::Save::Run(CString& failed) {
  for (const Phase phase :
       {&Save::DeleteLogNames, &Save::PinAccessPoints, &Save::MakeCopiesUnderFreeNames,
        &Save::CopySourcesThatAreToGo, &Save::DeleteLogDevices, &Save::MakeRemainingCopies,
        &Save::CreateLogNames, &Save::WriteLogDevices, &Save::FindTargets, &Save::Tell,
        &Save::WriteLogNames}) {
    if (const LONG result = (this->*phase)(failed)) return result;
  }
  return ERROR_SUCCESS;
}

// They depend on nothing else, and an access point that stays keeps its set.
LONG CRegBuffer::Save::DeleteLogNames(CString& failed) {
  for (const CString& logName : m_buffer.m_storedLogNames) {
    const CRegKey* key = m_buffer.M_Find(LogNameKey(logName));
    if (key && IsStoredObject(*key)) continue;
    LONG result = LogNameDel(logName);
    // Without its mark that it may be deleted, it may not.
    if (result == ERROR_FILE_NOT_FOUND) result = WQSP_ERR_LOG_NAME_NOT_DELETABLE;
    if (Wrote(result) == ERROR_SUCCESS || result == WQSP_ERR_KEY_NOT_FOUND) {
      m_deletedLogNames.insert(logName);
    } else if (KeepsTheObject(result)) {
      Keep(m_keptLogNames, logName, result, WhyTheAccessPointStays(logName, result));
      // It has no key in the buffer, so the pin's words are never shown.
      m_pins[logName] = {result, IDS_ASSIGNMENT_LOCKED};
    } else {
      failed = logName;
      return result;
    }
  }
  return ERROR_SUCCESS;
}

// An access point that is to change its set, but is locked or communicating, keeps the stored
// one, and that set stays.
LONG CRegBuffer::Save::PinAccessPoints(CString& failed) {
  for (const CString& logName : Objects(kKeyLogNames, true)) {
    const CRegKey& key = Key(LogNameKey(logName));
    if (!Changes(key)) continue;
    if (const LONG result = ReadStoredSet(logName, failed)) return result;
    const CString& stored = StoredSet(logName);
    if (Given(key) == Target{stored} && !IsDeletedByUser(stored)) continue;

    if (const LONG result = PinIfHeld(logName)) {
      failed = logName;
      return result;
    }
  }
  if (const LONG result = FindOrphans(failed)) return result;
  for (const auto& [logName, pin] : m_pins) {
    if (const LONG result = ReadStoredSet(logName, failed)) return result;
    const CString& stored = StoredSet(logName);
    if (IsDeletedByUser(stored)) Keep(m_keptSets, stored, pin.reason, IDS_NOT_DELETED_USED);
  }
  return ERROR_SUCCESS;
}

// Another program may have given an access point that the buffer left alone a set that the user
// deletes, or made one since the load. Only a save that deletes a set reads them, and it has then
// read the set of every access point of the configuration, as the deletions need.
LONG CRegBuffer::Save::FindOrphans(CString& failed) {
  if (!std::ranges::any_of(m_buffer.m_storedLogDevices,
                           [&](const CString& logDevice) { return IsDeletedByUser(logDevice); })) {
    return ERROR_SUCCESS;
  }
  CStringList unloaded;
  if (const LONG result = ListLogNames(unloaded, ListEnd::kNoMoreItems)) {
    failed = kKeyLogNames;
    return result;
  }
  std::erase_if(unloaded, [&](const CString& logName) {
    return m_buffer.m_storedLogNames.contains(logName);
  });
  CStringList candidates = Objects(kKeyLogNames, true);
  std::erase_if(candidates,
                [&](const CString& logName) { return Changes(Key(LogNameKey(logName))); });
  candidates.insert(candidates.end(), unloaded.begin(), unloaded.end());
  for (const CString& logName : candidates) {
    if (const LONG result = ReadStoredSet(logName, failed)) return result;
    if (!IsDeletedByUser(StoredSet(logName))) continue;
    if (const LONG result = PinIfHeld(logName)) {
      failed = logName;
      return result;
    }
    if (!m_pins.contains(logName)) m_orphans.insert(logName);
  }
  for (const CString& logName : unloaded) {
    if (m_orphans.contains(logName) || m_pins.contains(logName)) m_unloaded.insert(logName);
  }
  // The page shows what the configuration holds, also these.
  if (!m_unloaded.empty()) m_buffer.m_bReadAgain = true;
  return ERROR_SUCCESS;
}

// Pins an access point that another program has locked, or that is communicating. The result is
// the error of a lock that could not be read.
LONG CRegBuffer::Save::PinIfHeld(const CString& logName) {
  const LONG lock = CheckLogNameLock(logName);
  if (lock == WQSP_ERR_LOG_NAME_LOCKED) {
    m_pins[logName] = {lock, IDS_ASSIGNMENT_LOCKED};
  } else if (lock != ERROR_SUCCESS) {
    return lock;
  } else if (OpenConnectionsOfLogName(logName) > 0) {
    m_pins[logName] = {WQSP_ERR_LOG_NAME_NOT_DELETABLE, IDS_ASSIGNMENT_IN_USE};
  }
  return ERROR_SUCCESS;
}

bool CRegBuffer::Save::StaysMade(LONG written, LONG (*takeBack)(const char*), const CString& name) {
  const bool stays = written == ERROR_SUCCESS || takeBack(name) != ERROR_SUCCESS;
  if (stays) m_buffer.m_bSavedAnything = true;
  return stays;
}

// The copy is made in one request, so that the save knows whether it exists, and its NDI values
// follow at once: among them are the marks that make it the user's, without which it would stand
// in the configuration as its source's, perhaps one that may not be deleted. A copy that cannot
// have them is taken back. A temporary copy of its source holds the source as the first save that
// made it found it, also where that save stopped after the source had gone.
LONG CRegBuffer::Save::MakeCopy(const CString& logDevice) {
  CString source = Key(LogDeviceKey(logDevice)).m_sCopyOf;
  if (const auto copy = m_buffer.m_sourceCopies.find(source);
      copy != m_buffer.m_sourceCopies.end() && !copy->second.Name().IsEmpty()) {
    source = copy->second.Name();
  }
  const LONG result = CopyBareLogDevice(source, logDevice);
  if (result == ERROR_SUCCESS) {
    m_buffer.LogDeviceDelSubValue(logDevice, kValueCopyFromLogDevice);
    const LONG marked = Write(m_buffer.M_Find(NdiKey(logDevice)), kNdiValues, logDevice);
    if (StaysMade(marked, DeleteBareLogDevice, logDevice)) m_madeCopies.insert(logDevice);
    return marked;
  }
  if (result == WQSP_ERR_KEY_EXISTS) {
    DropCopy(logDevice, result, IDS_NOT_MADE_TAKEN);
  } else if (result == WQSP_ERR_KEY_NOT_FOUND) {
    DropCopy(logDevice, result, IDS_NOT_MADE_NO_SOURCE);
  } else {
    return result;
  }
  return ERROR_SUCCESS;
}

// Copies go before the deletions, since the source of a copy may be among the sets that the user
// deleted. A copy under the name of such a set waits for its deletion.
LONG CRegBuffer::Save::MakeCopiesUnderFreeNames(CString& failed) {
  for (const CString& logDevice : Objects(kKeyLogDevices, false)) {
    if (IsKept(logDevice)) {
      DropCopy(logDevice, WQSP_ERR_KEY_EXISTS, IDS_NOT_MADE_TAKEN);
    } else if (IsDeletedByUser(logDevice)) {
      m_waitingCopies.push_back(logDevice);
    } else if (const LONG result = MakeCopy(logDevice)) {
      failed = logDevice;
      return result;
    }
  }
  return ERROR_SUCCESS;
}

// A waiting copy of a set that is to go is made from a temporary copy of it.
LONG CRegBuffer::Save::CopySourcesThatAreToGo(CString& failed) {
  for (const CString& logDevice : m_waitingCopies) {
    const CString& source = Key(LogDeviceKey(logDevice)).m_sCopyOf;
    if (Stays(source)) continue;
    TempLogDevice& copy = m_buffer.m_sourceCopies[source];
    if (!copy.Name().IsEmpty()) continue;
    const LONG result = copy.CopyFrom(source);
    if (result != ERROR_SUCCESS && result != WQSP_ERR_KEY_NOT_FOUND) {
      failed = logDevice;
      return result;
    }
  }
  return ERROR_SUCCESS;
}

// A set goes once no access point has it. One that another program has locked stays, and its
// access points need not leave it; if it stays after all, by a lock taken since, they get it back
// at once, and the assignments at the end move them on as the plan says.
LONG CRegBuffer::Save::DeleteLogDevices(CString& failed) {
  for (const CString& logDevice : m_buffer.m_storedLogDevices) {
    if (!IsDeletedByUser(logDevice) || IsKept(logDevice)) continue;
    CStringList left;
    CString stopped = logDevice;
    LONG result = CheckLogDeviceLock(logDevice);
    if (result == ERROR_SUCCESS) result = LeaveSet(logDevice, left, stopped);
    if (result == ERROR_SUCCESS) {
      result = Wrote(LogDeviceDel(logDevice));
      if (result == ERROR_SUCCESS || result == WQSP_ERR_KEY_NOT_FOUND) {
        m_deletedLogDevices.insert(logDevice);
        continue;
      }
      stopped = logDevice;
    }
    if (KeepsTheObject(result)) {
      Keep(m_keptSets, logDevice, result, IDS_NOT_DELETED_LOCKED);
      result = ERROR_SUCCESS;
    }
    CString notBack;
    const LONG back = GiveBack(logDevice, left, notBack);
    if (result) {
      failed = stopped;
      return result;
    }
    if (back) {
      failed = notBack;
      return back;
    }
  }
  return ERROR_SUCCESS;
}

// Every access point whose set is to go, as the plan takes its set. Pinned ones keep it, so it
// never comes here.
LONG CRegBuffer::Save::LeaveSet(const CString& logDevice, CStringList& left, CString& failed) {
  for (const auto& [logName, stored] : m_storedSets) {
    if (!EqualsNoCase(stored, logDevice) || m_deletedLogNames.contains(logName)) continue;
    const LONG result = Assign(logName, {}, false);
    // Another program may have deleted it since.
    if (result == WQSP_ERR_KEY_NOT_FOUND) continue;
    if (result) {
      failed = logName;
      return result;
    }
    left.push_back(logName);
    m_leaving[logName] = logDevice;
  }
  return ERROR_SUCCESS;
}

LONG CRegBuffer::Save::GiveBack(const CString& logDevice, const CStringList& left,
                                CString& failed) {
  for (const CString& logName : left) {
    const LONG result = Assign(logName, {logDevice}, false);
    // Another program may have deleted it since.
    if (result != ERROR_SUCCESS && result != WQSP_ERR_KEY_NOT_FOUND) {
      failed = logName;
      return result;
    }
    m_leaving.erase(logName);
  }
  return ERROR_SUCCESS;
}

LONG CRegBuffer::Save::MakeRemainingCopies(CString& failed) {
  for (const CString& logDevice : m_waitingCopies) {
    if (IsKept(logDevice)) {
      DropCopy(logDevice, WQSP_ERR_KEY_EXISTS, IDS_NOT_MADE_TAKEN);
      continue;
    }
    if (const LONG result = MakeCopy(logDevice)) {
      failed = logDevice;
      return result;
    }
  }
  m_buffer.m_sourceCopies.clear();
  return ERROR_SUCCESS;
}

LONG CRegBuffer::Save::CreateLogNames(CString& failed) {
  for (const CString& logName : Objects(kKeyLogNames, false)) {
    if (m_keptLogNames.contains(logName)) {
      DropLogName(logName, WQSP_ERR_KEY_EXISTS, IDS_NOT_MADE_TAKEN);
      continue;
    }
    // Made in one request, so that the save knows whether it exists; its own values follow at once,
    // among them the mark that it may be deleted, without which it could never be deleted. One that
    // cannot have them is taken back.
    LONG result = CreateBareLogName(logName);
    if (result == WQSP_ERR_KEY_EXISTS) {
      DropLogName(logName, result, IDS_NOT_MADE_TAKEN);
      continue;
    }
    if (result == ERROR_SUCCESS) {
      result = Write(m_buffer.M_Find(LogNameKey(logName)), kLogNameValues, logName,
                     {kValueLogDevice, kValueCpType});
      if (StaysMade(result, DeleteBareLogName, logName)) {
        m_madeLogNames.insert(logName);
        m_storedSets[logName] = "";
      }
    }
    if (result != ERROR_SUCCESS) {
      failed = logName;
      return result;
    }
  }
  return ERROR_SUCCESS;
}

// The values of a set that another program has locked stay as they are, the board state that the
// panel refreshes among them; those of a set that another program has deleted are lost.
LONG CRegBuffer::Save::WriteLogDevices(CString& failed) {
  for (const CString& logDevice : m_buffer.LogDevices()) {
    CRegKey* key = m_buffer.M_Find(LogDeviceKey(logDevice));
    CRegKey* ndi = m_buffer.M_Find(NdiKey(logDevice));
    const bool isMade = m_madeCopies.contains(logDevice);
    if ((!IsStoredObject(*key) && !isMade) || (!HasMarks(key, false) && !HasMarks(ndi, false))) {
      continue;
    }
    LONG result = isMade ? ERROR_SUCCESS : CheckLogDeviceLock(logDevice);
    if (!result) result = Write(key, kLogDeviceValues, logDevice);
    if (!result) result = Write(ndi, kNdiValues, logDevice);
    // Also a lock that another program has taken since the test, which a deletion of a value
    // refuses, as it tests the lock again. The other writes test none.
    if (KeepsTheObject(result)) {
      // The board state that the panel refreshes is no edit of the user's, and needs no word.
      if (HasMarks(key, true) || HasMarks(ndi, true)) {
        m_buffer.m_kept.push_back(
            {.name = logDevice, .reason = result, .why = IDS_VALUES_KEPT_LOCKED});
      }
      continue;
    }
    if (!isMade &&
        IsDeletedMeanwhile(result, logDevice, [&] { return LogDeviceExists(logDevice, 0); })) {
      continue;
    }
    if (result) {
      failed = logDevice;
      return result;
    }
  }
  return ERROR_SUCCESS;
}

bool CRegBuffer::Save::IsDeletedMeanwhile(LONG result, const CString& object,
                                          const std::function<LONG()>& exists) {
  if (result != WQSP_ERR_KEY_NOT_FOUND || exists() != WQSP_ERR_KEY_NOT_FOUND) return false;
  TellLost(object);
  return true;
}

void CRegBuffer::Save::TellLost(const CString& object) {
  m_buffer.m_kept.push_back(
      {.name = object, .reason = WQSP_ERR_KEY_NOT_FOUND, .why = IDS_VALUES_LOST_DELETED});
}

// Another program may have deleted a set that an access point is to have, or had.
LONG CRegBuffer::Save::Exists(const CString& logDevice) {
  if (logDevice.IsEmpty() || m_exists.contains(logDevice)) return ERROR_SUCCESS;
  const LONG result = LogDeviceExists(logDevice, 0);
  m_exists[logDevice] = result;
  const bool isAnswer = result == WQSP_ERR_KEY_NOT_FOUND || result == WQSP_ERR_KEY_EXISTS;
  return isAnswer ? ERROR_SUCCESS : result;
}

LONG CRegBuffer::Save::FindTargets(CString& failed) {
  for (const CString& logName : m_buffer.LogNames()) {
    const CRegKey& key = Key(LogNameKey(logName));
    if (!IsWritten(logName) || !Changes(key) || m_pins.contains(logName)) continue;
    const Target given = Given(key);
    LONG result = given.isNew || !Stays(given.name) ? ERROR_SUCCESS : Exists(given.name);
    if (!result && !IsStorable(given) && Stays(StoredSet(logName))) {
      result = Exists(StoredSet(logName));
    }
    if (result) {
      failed = logName;
      return result;
    }
  }
  return ERROR_SUCCESS;
}

// Each kept set names the access points that keep it although the page showed otherwise, and each
// access point that does not end on the set that the user gave it is told. This needs the marks
// that the writing of the access points clears.
// Every new copy that is not made has been dropped by now, with its reason.
// One that another program has deleted keeps nothing, and the user's changes of it are lost.
LONG CRegBuffer::Save::Tell(CString&) {
  for (const CString& logName : m_buffer.LogNames()) {
    if (!IsWritten(logName)) continue;
    const CRegKey& key = Key(LogNameKey(logName));
    if (m_absent.contains(logName)) {
      if (Changes(key) || HasMarks(&key, true)) TellLost(logName);
      continue;
    }
    const bool isOrphan = m_orphans.contains(logName);
    if (!Changes(key) && !isOrphan && !m_pins.contains(logName)) continue;
    const Target final = Final(logName);
    if (IsKept(final.name) && !final.isNew) {
      m_buffer.m_kept[m_keptSets.at(final.name)].users.push_back(logName);
    }
    const Target given = Given(key);
    // The page showed the set as it was loaded, not as another program has made it.
    if (!Changes(key) || key.m_bCleared || final == given) continue;
    UnmetAssignment unmet = {
        logName,    given.name, final.name, WQSP_ERR_KEY_NOT_FOUND, IDS_ASSIGNMENT_MISSING,
        given.isNew};
    if (const auto pin = m_pins.find(logName); pin != m_pins.end()) {
      unmet.reason = pin->second.reason;
      unmet.why = pin->second.why;
    } else if (given.isNew) {
      unmet.reason = m_droppedCopies.at(given.name);
      unmet.why = IDS_ASSIGNMENT_NOT_STORED;
    }
    m_buffer.m_unmet.push_back(unmet);
  }
  for (const auto& [logName, index] : m_keptLogNames) {
    const CString& stored = StoredSet(logName);
    if (IsKept(stored)) m_buffer.m_kept[m_keptSets.at(stored)].users.push_back(logName);
  }
  // Those that the buffer never loaded have been given their sets with the deletions.
  for (const CString& logName : m_unloaded) {
    if (m_absent.contains(logName)) continue;
    const Target final = Final(logName);
    if (IsKept(final.name)) m_buffer.m_kept[m_keptSets.at(final.name)].users.push_back(logName);
  }
  return ERROR_SUCCESS;
}

// Assignments go last, so that no program is ever led to a set that is only half written. An
// access point that does not end on what the buffer gives it keeps its stored set, or gets none.
LONG CRegBuffer::Save::WriteLogNames(CString& failed) {
  for (const CString& logName : m_buffer.LogNames()) {
    if (!IsWritten(logName) || m_absent.contains(logName)) continue;
    CRegKey* key = m_buffer.M_Find(LogNameKey(logName));
    const bool isOrphan = m_orphans.contains(logName);
    const bool assigns = Changes(*key);
    const Target final = assigns || isOrphan ? Final(logName) : Target{};
    LONG result = ERROR_SUCCESS;
    if (!isOrphan && (!assigns || (final == Given(*key) && !key->m_bCleared))) {
      result = Write(key, kLogNameValues, logName);
      if (!result && assigns) m_held[logName] = final.name;
    } else {
      // The page shows an orphan on the set that it had at the load, and must learn otherwise.
      if (isOrphan && final.name.IsEmpty()) m_buffer.m_bReadAgain = true;
      result = Write(key, kLogNameValues, logName, {kValueLogDevice, kValueCpType});
      if (!result) result = Assign(logName, final, !isOrphan);
    }
    if (!m_madeLogNames.contains(logName) &&
        IsDeletedMeanwhile(result, logName, [&] { return LogNameExists(logName); })) {
      continue;
    }
    if (result) {
      failed = logName;
      return result;
    }
    m_leaving.erase(logName);
  }
  return ERROR_SUCCESS;
}

void CRegBuffer::Save::Commit(bool succeeded) {
  // Whether the buffer holds an object as stored follows from what was written under its name: one
  // that the save made is stored, also where the stored object of its name went before it; one
  // that it deleted is not.
  for (const CString& logDevice : m_deletedLogDevices) {
    if (m_madeCopies.contains(logDevice)) continue;
    m_buffer.m_storedLogDevices.erase(logDevice);
    m_buffer.m_earlyLogDevices.erase(logDevice);
  }
  for (const CString& logName : m_deletedLogNames) {
    if (!m_madeLogNames.contains(logName)) m_buffer.m_storedLogNames.erase(logName);
  }
  for (const CString& logDevice : m_madeCopies) m_buffer.MarkStored(LogDeviceKey(logDevice));
  for (const CString& logName : m_madeLogNames) m_buffer.MarkStored(LogNameKey(logName));
  CommitAssignments(succeeded);
  // Once the save has written any of the user's changes, among them perhaps the assignment of an
  // early copy, that copy is saved for good, and Cancel must not take it away.
  if (!succeeded && !m_buffer.m_bSavedAnything) return;
  for (const CString& logDevice : NameSet(m_buffer.m_earlyLogDevices)) {
    const CRegKey* key = m_buffer.M_Find(LogDeviceKey(logDevice));
    if (key && key->m_bStoredEarly) m_buffer.MarkStored(key->m_sKey);
  }
}

// The buffer learns which set each access point has now, so that a save that stopped is followed
// by one that does only what is left.
void CRegBuffer::Save::CommitAssignments(bool succeeded) {
  for (const CString& logName : m_buffer.LogNames()) {
    CRegKey& key = *m_buffer.M_Find(LogNameKey(logName));
    if (!IsStoredObject(key)) continue;
    // A set that has gone cannot be given back; a new set of its name is another. So it is to
    // end on none, which the buffer shows, and keeps its network type, as a whole save would
    // leave it.
    if (key.m_bCleared && m_deletedLogDevices.contains(key.m_sLoadedLogDevice)) {
      key.m_bCleared = false;
      key.m_sLoadedLogDevice.Empty();
      KeepNetType(key);
    }
    if (!m_storedSets.contains(logName)) continue;
    const CString now = HeldNow(logName);
    if (m_madeLogNames.contains(logName)) key.m_sLoadedLogDevice = now;
    if (!Changes(key)) {
      // Only an orphan, which the buffer leaves alone, has been moved.
      if (!m_held.contains(logName)) continue;
      Settle(key, now);
      key.m_sLoadedLogDevice = now;
    } else if (!key.m_bCleared && Given(key) == Target{now} && !m_leaving.contains(logName)) {
      // What the user gave it is stored; one that is still leaving a set keeps its change, since
      // the next save decides for it from that set.
      Holds(key, kValueLogDevice, now);
    }
  }
  // An access point that a stopped save has taken off a set that is still there, and not moved on
  // as the plan says, keeps its claim on that set; the next save decides as this one did.
  if (succeeded) {
    m_buffer.m_leftLogDevices.clear();
    return;
  }
  for (const auto& [logName, stored] : m_storedSets) {
    const auto leaving = m_leaving.find(logName);
    if (leaving != m_leaving.end() && !m_deletedLogDevices.contains(leaving->second)) {
      m_buffer.m_leftLogDevices[logName] = leaving->second;
    } else {
      m_buffer.m_leftLogDevices.erase(logName);
    }
  }
}

void CRegBuffer::Save::Settle(CRegKey& key, const CString& logDevice) {
  Holds(key, kValueLogDevice, logDevice);
  KeepNetType(key);
}

void CRegBuffer::Save::KeepNetType(CRegKey& key) {
  for (CRegEntry& entry : key.m_entries) {
    if (EqualsNoCase(entry.m_sParameter, kValueCpType)) entry.m_bModified = false;
  }
}

void CRegBuffer::Save::Holds(CRegKey& key, const char* parameter, const CString& value) {
  const bool modified = key.m_bModified;
  m_buffer.RegSetValue(key.m_sKey, parameter, value, false);
  key.m_bModified = modified;
  for (CRegEntry& entry : key.m_entries) {
    if (EqualsNoCase(entry.m_sParameter, parameter)) entry.m_bModified = false;
  }
}

// ---- The buffer's side ----

BOOL CRegBuffer::HasRegistryChanged() const {
  return WQSP_RegHasChanged(m_sLoadTime, kKeyRoot, FALSE);
}

SaveResult CRegBuffer::WQSP_RegistryWrite(CWnd* owner) {
  TraceCall trace("edited=%d readOnly=%d", m_bEdited, m_bReadOnly);
  if (!m_bEdited || m_bReadOnly) return SaveResult::kSaved;

  // The user's answer covers what other programs changed until now. The save itself stamps no
  // change, so a later save asks only about what they change after this one.
  const CString asked = WQSP_CurrentDateTimeCreate();
  if (HasRegistryChanged()) {
    const int answer = ShowMessage(owner, IDS_ASK_OVERWRITE, IDS_WARNING,
                                   MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDS_ASK_OVERWRITE);
    if (answer != IDYES) return answer == IDNO ? SaveResult::kDeclined : SaveResult::kCancelled;
  }
  CString failed;
  const LONG result = RegistryWrite(failed);
  if (m_sLoadTime < asked) m_sLoadTime = asked;
  if (!IsLoaded()) {
    ShowMessage(owner, FormatResString(IDS_LOAD_FAILED, m_lLoadResult), IDS_ERROR,
                MB_OK | MB_ICONHAND);
    return SaveResult::kFailed;
  }

  // One message says all that stays, and whether anything else was saved.
  CString text;
  for (const KeptObject& kept : m_kept) text += KeptText(kept) + "\n\n";
  for (const UnmetAssignment& unmet : m_unmet) text += UnmetText(unmet) + "\n\n";
  if (result == ERROR_SUCCESS) {
    if (text.IsEmpty()) return SaveResult::kSaved;
    ShowMessage(owner, text + sLoadResString(m_bSavedAnything ? IDS_REST_SAVED : IDS_NOTHING_SAVED),
                IDS_WARNING, MB_OK | MB_ICONEXCLAMATION);
    return SaveResult::kPartlySaved;
  }
  const UINT failure = m_bSavedAnything ? IDS_SAVE_FAILED : IDS_SAVE_FAILED_NOTHING;
  ShowMessage(owner, text + FormatResString(failure, failed, std::to_string(result)), IDS_ERROR,
              MB_OK | MB_ICONHAND);
  return SaveResult::kFailed;
}

bool CRegBuffer::KeptChangesOf(const CString& logDevice) const {
  return std::ranges::any_of(m_kept, [&](const KeptObject& kept) {
    return EqualsNoCase(kept.name, logDevice) &&
           (kept.why == IDS_VALUES_KEPT_LOCKED || kept.why == IDS_VALUES_LOST_DELETED);
  });
}

LONG CRegBuffer::RegistryWrite(CString& failed) {
  TraceCall trace("");
  failed.Empty();
  m_kept.clear();
  m_unmet.clear();
  m_bSavedAnything = m_bReadAgain = false;
  if (m_bReadOnly) return trace.Result(ERROR_ACCESS_DENIED);

  Save save(*this);
  const LONG result = save.Run(failed);
  save.Commit(result == ERROR_SUCCESS);
  if (result != ERROR_SUCCESS) return trace.Result(result);

  if (KeptAnything() || m_bReadAgain) return trace.Result(WQSP_RegistryRead());
  // All is stored as the buffer holds it now, also what the save wrote in its own words.
  for (const char* family : {kKeyLogNames, kKeyLogDevices}) {
    for (const CString& name : SubKeys(family)) MarkStored(sKeyConcat(family, name));
  }
  for (auto& [path, key] : m_mapKeys) {
    key.m_bModified = false;
    key.m_deletedValues.clear();
    for (CRegEntry& entry : key.m_entries) entry.m_bModified = false;
  }
  m_bEdited = false;
  return trace.Result(ERROR_SUCCESS);
}
