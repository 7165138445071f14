// From the edit buffer into the configuration, one set at a time, for a board's libraries; and the
// copies that are stored for them before the save.
#include "base/names.h"
#include "base/trace.h"
#include "panel/q9RegBuf.h"
#include "panel/q9RegBuf_values.h"
#include "q9ixatdx/strings.hpp"
#include "q9ixatdx/values.hpp"

namespace {

// Lock marks belong to the programs that set them, and ours may be stale.
bool IsNeverWritten(const char* name) {
  return IsOneOf(name, {kValueLockedByApplication, kValueLockedByThread, kValueCopyFromLogDevice});
}

}  // namespace

bool IsBoardState(const char* name) {
  return IsOneOf(name, {kValueIsDeactivated, kValueLocation, kValueHardwareId});
}

LONG WriteValues(const CRegKey& key, const ValueStore& store, const char* object, bool markedOnly,
                 std::initializer_list<const char*> skip) {
  for (const CString& name : key.m_deletedValues) {
    if (IsOneOf(name, skip)) continue;
    const LONG result = store.remove(object, name);
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) return result;
  }
  for (const CRegEntry& entry : key.m_entries) {
    if ((markedOnly && !entry.m_bModified) || IsNeverWritten(entry.m_sParameter) ||
        IsOneOf(entry.m_sParameter, skip)) {
      continue;
    }
    const LONG result = store.set(object, entry.m_sParameter, entry.m_sValue);
    if (result == WQSP_ERR_KEY_NOT_FOUND && IsBoardState(entry.m_sParameter)) continue;
    if (result != ERROR_SUCCESS) return result;
  }
  return ERROR_SUCCESS;
}

LONG SaveKey(CRegKey* key, const ValueStore& store, const char* object,
             std::initializer_list<const char*> skip) {
  if (!key) return ERROR_SUCCESS;
  if (const LONG result = WriteValues(*key, store, object, true, skip)) return result;
  // What was passed over keeps its marks, for the next save to try.
  std::erase_if(key->m_deletedValues, [&](const CString& name) { return !IsOneOf(name, skip); });
  bool isLeft = !key->m_deletedValues.empty();
  for (CRegEntry& entry : key->m_entries) {
    if (!IsOneOf(entry.m_sParameter, skip)) entry.m_bModified = false;
    isLeft |= entry.m_bModified;
  }
  key->m_bModified = isLeft;
  return ERROR_SUCCESS;
}

LONG CRegBuffer::StoreCopyEarly(const CString& logDevice) {
  TraceCall trace("logDevice=%s", logDevice);
  CRegKey* key = M_Find(LogDeviceKey(logDevice));
  // Under the name of a set that the user has deleted, the configuration holds that set still.
  if (!key || IsStoredObject(*key) || m_storedLogDevices.contains(logDevice)) {
    return trace.Result(ERROR_SUCCESS);
  }
  const CString name = LastPathPart(key->m_sKey);
  if (const LONG result = ::LogDeviceCopy(key->m_sCopyOf, name)) return trace.Result(result);
  key->m_bStoredEarly = true;
  m_storedLogDevices.insert(name);
  m_earlyLogDevices.insert(name);
  return trace.Result(RegCopyBufferToReg(key->m_sKey, name));
}

void CRegBuffer::RemoveAll() {
  for (const CString& logDevice : m_earlyLogDevices) LogDeviceDel(logDevice);
  // A save that stopped may have taken access points off a set for a deletion that never came:
  // they get it back, where they have none still and the set is there.
  for (const auto& [logName, logDevice] : m_leftLogDevices) {
    CString now;
    const LONG read = WQSP_LogNameGetValue(logName, kValueLogDevice, now);
    const LONG exists = LogDeviceExists(logDevice, 0);
    if ((read == ERROR_SUCCESS || read == ERROR_FILE_NOT_FOUND) && now.IsEmpty() &&
        (exists == ERROR_SUCCESS || exists == WQSP_ERR_KEY_EXISTS)) {
      ::LogNameSetValue(logName, kValueLogDevice, logDevice);
    }
  }
  m_earlyLogDevices.clear();
  m_storedLogDevices.clear();
  m_storedLogNames.clear();
  m_leftLogDevices.clear();
  m_sourceCopies.clear();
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
