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

CString KeyBelow(const char* family, const CString& name) {
  return IsObjectName(name) ? sKeyConcat(family, name) : CString();
}

}  // namespace

CString LogNameKey(const CString& logName) { return KeyBelow(kKeyLogNames, logName); }
CString LogDeviceKey(const CString& logDevice) { return KeyBelow(kKeyLogDevices, logDevice); }

CString NdiKey(const CString& logDevice) {
  return IsObjectName(logDevice) ? sKeyConcat(kKeyLogDevices, logDevice, kSubKeyNdi) : CString();
}

bool CRegBuffer::HasStep(Step::Kind kind, const CString& name) const {
  return std::ranges::any_of(m_steps, [&](const Step& step) {
    return step.kind == kind && EqualsNoCase(step.name, name);
  });
}

LONG CRegBuffer::DeleteObject(const CString& sKey, Step::Kind made, Step::Kind deleted,
                              const CStringList& unassigned) {
  if (sKey.IsEmpty()) return ERROR_INVALID_PARAMETER;
  if (const LONG result = RegDeleteKey(sKey)) return result;

  // An object that was never stored needs no request, unless a later copy is made of it. This is
  // also the user's way out when its name has been taken by another program.
  const CString name = LastPathPart(sKey);
  for (auto step = m_steps.end(); step != m_steps.begin();) {
    --step;
    if (step->kind != made) continue;
    if (EqualsNoCase(step->source, name)) break;
    if (!EqualsNoCase(step->name, name)) continue;
    if (step->storedEarly) break;
    m_steps.erase(step);
    return ERROR_SUCCESS;
  }
  m_steps.push_back({deleted, name, {}, false, unassigned});
  return ERROR_SUCCESS;
}

// ---- Access points ----

CStringList CRegBuffer::LogNames() const { return SubKeys(kKeyLogNames); }

LONG CRegBuffer::LogNameGetEnum(int iValue, CString* psName) const {
  return RegEnumKey(kKeyLogNames, iValue, psName);
}

LONG CRegBuffer::LogNameCreate(const CString& logName) {
  TraceCall trace("logName=%s", logName);
  if (!IsObjectName(logName)) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG result = RegCreateKeyInRoot(LogNameKey(logName), true)) {
    return trace.Result(result);
  }
  m_steps.push_back({Step::kCreateLogName, logName});
  return trace.Result(LogNameSetValue(logName, kValueEnableDelete, kTrue));
}

LONG CRegBuffer::LogNameDelete(const CString& logName) {
  TraceCall trace("logName=%s", logName);
  return trace.Result(
      DeleteObject(LogNameKey(logName), Step::kCreateLogName, Step::kDeleteLogName));
}

LONG CRegBuffer::LogNameGetValue(const CString& logName, const CString& parameter,
                                 CString* psValue) const {
  return RegGetValue(LogNameKey(logName), parameter, psValue);
}

LONG CRegBuffer::LogNameQueryValue(const CString& logName, const CString& parameter,
                                   CString* psValue) const {
  return RegQueryValue(LogNameKey(logName), parameter, psValue);
}

LONG CRegBuffer::LogNameSetValue(const CString& logName, const CString& parameter,
                                 const CString& value) {
  return RegSetValue(LogNameKey(logName), parameter, value, true);
}

LONG CRegBuffer::LogNameGetLogDevice(const CString& logName, CString* psValue) const {
  return LogNameGetValue(logName, kValueLogDevice, psValue);
}

LONG CRegBuffer::LogNameMapLogDevice(const CString& logName, const CString& logDevice) {
  TraceCall trace("logName=%s logDevice=%s", logName, logDevice);
  if (const LONG result = LogNameSetValue(logName, kValueLogDevice, logDevice)) {
    return trace.Result(result);
  }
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
  m_steps.push_back({Step::kCopyLogDevice, to, from});

  for (const char* name :
       {kValueLockedByApplication, kValueLockedByThread, kValueCopyFromLogDevice}) {
    LogDeviceDelSubValue(to, name);
  }
  // The source's translations would hide the copy's own description.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    LogDeviceDelSubValue(to, CString(kValueDescText) + letter);
  }
  return trace.Result(LogDeviceSetSubValue(to, kValueEnableDelete, kTrue));
}

// The step remembers the access points, so that the save can give them the set back if the
// configuration keeps it.
LONG CRegBuffer::LogDeviceDelete(const CString& logDevice) {
  TraceCall trace("logDevice=%s", logDevice);
  CStringList users;
  for (const CString& logName : LogNames()) {
    if (EqualsNoCase(Text(LogNameKey(logName), kValueLogDevice), logDevice)) {
      users.push_back(logName);
    }
  }
  const LONG result =
      DeleteObject(LogDeviceKey(logDevice), Step::kCopyLogDevice, Step::kDeleteLogDevice, users);
  if (result != ERROR_SUCCESS) return trace.Result(result);
  for (const CString& logName : users) LogNameMapLogDevice(logName, "");
  return trace.Result(ERROR_SUCCESS);
}

CString CRegBuffer::StoredSource(const CString& logDevice) const {
  CString source = logDevice;
  for (const Step& step : m_steps | std::views::reverse) {
    if (step.kind != Step::kCopyLogDevice || !EqualsNoCase(step.name, source)) continue;
    if (step.storedEarly) break;
    source = step.source;
  }
  return source;
}

LONG CRegBuffer::LogDeviceGetValue(const CString& logDevice, const CString& parameter,
                                   CString* psValue) const {
  return RegGetValue(LogDeviceKey(logDevice), parameter, psValue);
}

LONG CRegBuffer::LogDeviceQueryValue(const CString& logDevice, const CString& parameter,
                                     CString* psValue) const {
  return RegQueryValue(LogDeviceKey(logDevice), parameter, psValue);
}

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
