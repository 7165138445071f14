// The edit buffer's access points and parameter sets, by name.
#include <algorithm>
#include <ranges>

#include "base/names.h"
#include "base/trace.h"
#include "panel/q9RegBuf.h"
#include "q9ixatdx/results.h"
#include "q9ixatdx/strings.hpp"

namespace {

// Any other name would address the whole family, or a subkey of another object.
bool IsObjectName(const CString& name) { return !name.IsEmpty() && name.Find('\\') < 0; }

// An unusable name gives an empty key, which callers such as LogNameDelete and LoadLogName test
// for: "A" gives the path of A below the family, while "" and "A\B" give an empty string.
CString KeyBelow(const char* family, const CString& name) {
  return IsObjectName(name) ? sKeyConcat(family, name) : CString();
}

}  // namespace

CString LogNameKey(const CString& logName) { return KeyBelow(kKeyLogNames, logName); }
CString LogDeviceKey(const CString& logDevice) { return KeyBelow(kKeyLogDevices, logDevice); }

CString NdiKey(const CString& logDevice) {
  return IsObjectName(logDevice) ? sKeyConcat(kKeyLogDevices, logDevice, kSubKeyNdi) : CString();
}

// False also means that the buffer has no such key, so it does not prove that the object exists.
bool CRegBuffer::IsNew(const CString& sKey) const {
  const CRegKey* key = M_Find(sKey);
  return key && key->m_bNew;
}

// ---- Access points ----

CStringList CRegBuffer::LogNames() const { return SubKeys(kKeyLogNames); }

LONG CRegBuffer::LogNameGetEnum(int iValue, CString* psName) const {
  return RegEnumKey(kKeyLogNames, iValue, psName);
}

// The mark set at the end matters to the save: CreateLogNames writes it right after making the
// access point, which could not be deleted later without it.
LONG CRegBuffer::LogNameCreate(const CString& logName) {
  TraceCall trace("logName=%s", logName);
  if (!IsObjectName(logName)) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG result = RegCreateKeyInRoot(LogNameKey(logName), true)) {
    return trace.Result(result);
  }
  return trace.Result(LogNameSetValue(logName, kValueEnableDelete, kTrue));
}

// This changes the buffer alone. The name stays in m_storedLogNames, where DeleteLogNames finds it
// without a stored key and deletes the access point from the configuration.
LONG CRegBuffer::LogNameDelete(const CString& logName) {
  TraceCall trace("logName=%s", logName);
  const CString key = LogNameKey(logName);
  return trace.Result(key.IsEmpty() ? ERROR_INVALID_PARAMETER : RegDeleteKey(key));
}

LONG CRegBuffer::LogNameGetValue(const CString& logName, const CString& parameter,
                                 CString* psValue) const {
  return RegGetValue(LogNameKey(logName), parameter, psValue);
}

LONG CRegBuffer::LogNameQueryValue(const CString& logName, const CString& parameter,
                                   CString* psValue) const {
  return RegQueryValue(LogNameKey(logName), parameter, psValue);
}

// The true marks the value as an edit, which SaveKey then writes; the load passes false for what
// the configuration holds already.
LONG CRegBuffer::LogNameSetValue(const CString& logName, const CString& parameter,
                                 const CString& value) {
  return RegSetValue(LogNameKey(logName), parameter, value, true);
}

LONG CRegBuffer::LogNameGetLogDevice(const CString& logName, CString* psValue) const {
  return LogNameGetValue(logName, kValueLogDevice, psValue);
}

// An empty logDevice takes the set away. Whether the set exists is not tested here; the save
// decides that in IsStorable.
LONG CRegBuffer::LogNameMapLogDevice(const CString& logName, const CString& logDevice) {
  TraceCall trace("logName=%s logDevice=%s", logName, logDevice);
  if (const LONG result = LogNameSetValue(logName, kValueLogDevice, logDevice)) {
    return trace.Result(result);
  }
  // A new assignment ends the claim on a set whose deletion cleared this access point. With the
  // flag still set, Given would answer m_sLoadedLogDevice instead of the set just assigned.
  M_Find(LogNameKey(logName))->m_bCleared = false;
  // The network type follows the set. If the set yields none, the access point keeps the one it
  // had, and the assignment still counts as done.
  if (CString netTypes; LogDeviceGetValue(logDevice, kValueCpType, &netTypes) == ERROR_SUCCESS) {
    LogNameSetValue(logName, kValueCpType, netTypes);
  }
  return trace.Result(ERROR_SUCCESS);
}

// ---- Parameter sets ----

CStringList CRegBuffer::LogDevices() const { return SubKeys(kKeyLogDevices); }

LONG CRegBuffer::LogDeviceGetEnum(int iValue, CString* psName) const {
  return RegEnumKey(kKeyLogDevices, iValue, psName);
}

LONG CRegBuffer::LogDeviceCopy(const CString& from, const CString& to) {
  TraceCall trace("from=%s to=%s", from, to);
  if (!IsObjectName(from) || !IsObjectName(to)) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG result = RegCopyKeyInBuffer(LogDeviceKey(from), LogDeviceKey(to))) {
    return trace.Result(result);
  }
  const CRegKey& source = *M_Find(LogDeviceKey(from));
  // m_sCopyOf must name a set that the configuration holds, since MakeCopy and StoreCopyEarly copy
  // from it there. If B is an unsaved copy of stored A, a copy C of B gets A as its source, not B.
  M_Find(LogDeviceKey(to))->m_sCopyOf =
      IsStoredObject(source) ? LastPathPart(source.m_sKey) : source.m_sCopyOf;

  // These describe the source, not the copy. WriteValues never sets them, but it does remove them
  // if they are among the deleted values.
  for (const char* name :
       {kValueLockedByApplication, kValueLockedByThread, kValueCopyFromLogDevice}) {
    LogDeviceDelSubValue(to, name);
  }
  // The source's translations would hide the copy's own description.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // All 26 names are tried, from suffix A to Z; the results are ignored, so a missing
    // translation stops nothing.
    LogDeviceDelSubValue(to, CString(kValueDescText) + letter);
  }
  // The copy is the user's own, even where its source is hidden or belongs to an installed board.
  LogDeviceSetSubValue(to, kValueHidden, kFalse);
  return trace.Result(LogDeviceSetSubValue(to, kValueEnableDelete, kTrue));
}

// An access point that had the stored set when the buffer was loaded gets it back if the save
// keeps the set.
LONG CRegBuffer::LogDeviceDelete(const CString& logDevice) {
  TraceCall trace("logDevice=%s", logDevice);
  const CString sKey = LogDeviceKey(logDevice);
  if (sKey.IsEmpty()) return trace.Result(ERROR_INVALID_PARAMETER);
  const CRegKey* set = M_Find(sKey);
  if (!set) return trace.Result(WQSP_ERR_KEY_NOT_FOUND);
  // Taken before RegDeleteKey, after which the set's key must no longer be used.
  const bool isStored = IsStoredObject(*set);

  for (const CString& logName : LogNames()) {
    CRegKey& key = *M_Find(LogNameKey(logName));
    if (!EqualsNoCase(Text(key.m_sKey, kValueLogDevice), logDevice)) continue;
    LogNameMapLogDevice(logName, "");
    // This must follow LogNameMapLogDevice, which resets the flag. An access point loaded with A
    // and moved to B by the user gets no claim when B is deleted, because its loaded set is A.
    key.m_bCleared = isStored && !key.m_bNew && EqualsNoCase(key.m_sLoadedLogDevice, logDevice);
  }
  return trace.Result(RegDeleteKey(sKey));
}

// Gives the name under which the configuration can be asked about a set: a stored set's own name,
// the source of an unsaved copy, or the name unchanged if the buffer does not know it.
CString CRegBuffer::StoredSource(const CString& logDevice) const {
  const CRegKey* key = M_Find(LogDeviceKey(logDevice));
  return key && !IsStoredObject(*key) ? key->m_sCopyOf : logDevice;
}

LONG CRegBuffer::LogDeviceGetValue(const CString& logDevice, const CString& parameter,
                                   CString* psValue) const {
  return RegGetValue(LogDeviceKey(logDevice), parameter, psValue);
}

LONG CRegBuffer::LogDeviceQueryValue(const CString& logDevice, const CString& parameter,
                                     CString* psValue) const {
  return RegQueryValue(LogDeviceKey(logDevice), parameter, psValue);
}

// The sizes include the terminating zero, so a nameSize of 8 keeps at most 7 characters, and
// longer text is cut without an error. Every failure is reported as the end of the list, also for
// a set that is not there.
LONG CRegBuffer::LogDeviceGetEnumValue(const CString& logDevice, int iValue, char* name,
                                       DWORD nameSize, char* value, DWORD valueSize) const {
  CString parameter;
  CString text;
  if (RegEnumValue(LogDeviceKey(logDevice), iValue, &parameter, &text) != ERROR_SUCCESS) {
    return WQSP_ERR_NO_MORE_ITEMS;
  }
  lstrcpynA(name, parameter, nameSize);
  lstrcpynA(value, text, valueSize);
  return ERROR_SUCCESS;
}

LONG CRegBuffer::LogDeviceSetValue(const CString& logDevice, const CString& parameter,
                                   const CString& value) {
  return RegSetValue(LogDeviceKey(logDevice), parameter, value, true);
}

// The SubValue methods work on the NDI subkey, which the save writes through kNdiValues, apart
// from the set's own values in kLogDeviceValues.
LONG CRegBuffer::LogDeviceGetSubValue(const CString& logDevice, const CString& parameter,
                                      CString* psValue) const {
  return RegGetValue(NdiKey(logDevice), parameter, psValue);
}

LONG CRegBuffer::LogDeviceQuerySubValue(const CString& logDevice, const CString& parameter,
                                        CString* psValue) const {
  return RegQueryValue(NdiKey(logDevice), parameter, psValue);
}

LONG CRegBuffer::LogDeviceSetSubValue(const CString& logDevice, const CString& parameter,
                                      const CString& value) {
  return RegSetValue(NdiKey(logDevice), parameter, value, true);
}

LONG CRegBuffer::LogDeviceDelSubValue(const CString& logDevice, const CString& parameter) {
  return RegDeleteValue(NdiKey(logDevice), parameter);
}
