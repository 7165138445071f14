// From the configuration into the edit buffer: the load, and the merging of a single set.
#include "base/caller_buffer.h"
#include "base/change_date.h"
#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "config/lists.h"
#include "config/temp_sets.h"
#include "panel/q9RegBuf.h"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/strings.hpp"

namespace {

// The functions below give names and texts in turn.

LONG ReadOneByOne(decltype(&LogDeviceGetEnumValue) enumerate, const char* object,
                  CStringList& values) {
  for (DWORD index = 0;; ++index) {
    char name[kTextCapacity] = {};
    char text[kTextCapacity] = {};
    DWORD nameSize = sizeof name;
    DWORD textSize = sizeof text;
    const LONG result = enumerate(object, index, name, &nameSize, text, &textSize);
    if (result == WQSP_ERR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    // A value that is too long for us stays in the configuration, where no save touches it.
    if (result == WQSP_ERR_BUFFER_TOO_SHORT) continue;
    if (result != ERROR_SUCCESS) return result;
    values.emplace_back(name, sizeof name);
    values.emplace_back(text, sizeof text);
  }
}

// A list cut short by a refusal would pass for the whole configuration.
constexpr ListEnd kEnd = ListEnd::kNoMoreItems;

// Only the single requests can pass over a value, and tell a missing object from an empty one.
LONG ReadValues(decltype(&ListLogDeviceValues) list, decltype(&LogDeviceGetEnumValue) enumerate,
                const char* object, CStringList& values) {
  if (list(object, nullptr, values, kEnd) == ERROR_SUCCESS && !values.empty()) {
    return ERROR_SUCCESS;
  }
  return ReadOneByOne(enumerate, object, values);
}

// The NDI values are a dozen a set, so one request for all of them makes the load several times
// faster. The single requests remain for a list that is refused or empty.
LONG ReadLogDevice(const char* logDevice, CStringList& values, CStringList& ndiValues) {
  const LONG result = ReadValues(ListLogDeviceValues, LogDeviceGetEnumValue, logDevice, values);
  if (result) return result;
  if (ListLogDeviceValues(logDevice, kSubKeyNdi, ndiValues, kEnd) == ERROR_SUCCESS &&
      !ndiValues.empty()) {
    return ERROR_SUCCESS;
  }
  return ReadOneByOne(LogDeviceGetEnumNdiValue, logDevice, ndiValues);
}

}  // namespace

void CRegBuffer::SetValues(const CString& sKey, const CStringList& namesAndTexts, bool bModify) {
  for (size_t i = 0; i + 1 < namesAndTexts.size(); i += 2) {
    RegSetValue(sKey, namesAndTexts[i], namesAndTexts[i + 1], bModify);
  }
}

LONG CRegBuffer::WQSP_RegistryRead() {
  TraceCall trace("");
  RemoveAll();
  m_sLoadTime = WQSP_CurrentDateTimeCreate();
  m_sRootKey = kKeyRoot;

  m_lLoadResult = WQSP_LoadLogNames();
  if (IsLoaded()) m_lLoadResult = WQSP_LoadLogDevices();
  if (!IsLoaded()) {
    // In half a configuration, every link to the other half would look broken.
    RemoveAll();
    m_sRootKey = kNotLoaded;
  }
  m_bEdited = false;
  return trace.Result(m_lLoadResult);
}

LONG CRegBuffer::WQSP_LoadLogNames() {
  CStringList names;
  if (const LONG result = ListLogNames(names, kEnd)) return result;
  for (const CString& name : names) {
    if (const LONG result = LoadLogName(name)) return result;
  }
  return ERROR_SUCCESS;
}

// Each of these passes over an object that the buffer holds already, or that has been deleted
// since it was listed.

LONG CRegBuffer::LoadLogName(const CString& logName) {
  const CString key = LogNameKey(logName);
  if (key.IsEmpty() || M_Find(key)) return ERROR_SUCCESS;

  CStringList values;
  const LONG result = ReadValues(ListLogNameValues, ::LogNameGetEnumValue, logName, values);
  if (result != ERROR_SUCCESS) return result == WQSP_ERR_KEY_NOT_FOUND ? ERROR_SUCCESS : result;
  RegCreateKey(key, false);
  SetValues(key, values, false);
  MarkStored(key);
  return ERROR_SUCCESS;
}

LONG CRegBuffer::WQSP_LoadLogDevices() {
  CStringList names;
  if (const LONG result = ListLogDevices(names, kEnd)) return result;
  std::erase_if(names, IsTempLogDevice);

  // A list that came name by name has a gap if a set was deleted meanwhile. The page clears links
  // to missing sets, so each assigned set is asked for by its name too.
  for (const CString& logName : LogNames()) {
    names.push_back(Text(LogNameKey(logName), kValueLogDevice));
  }
  for (const CString& name : names) {
    if (const LONG result = LoadLogDevice(name)) return result;
  }
  return ERROR_SUCCESS;
}

LONG CRegBuffer::LoadLogDevice(const CString& logDevice) {
  const CString key = LogDeviceKey(logDevice);
  if (key.IsEmpty() || M_Find(key)) return ERROR_SUCCESS;

  CStringList values;
  CStringList ndiValues;
  const LONG result = ReadLogDevice(logDevice, values, ndiValues);
  if (result != ERROR_SUCCESS) return result == WQSP_ERR_KEY_NOT_FOUND ? ERROR_SUCCESS : result;
  RegCreateKey(NdiKey(logDevice), false);
  SetValues(key, values, false);
  SetValues(NdiKey(logDevice), ndiValues, false);
  MarkStored(key);
  return ERROR_SUCCESS;
}

void CRegBuffer::RegistryRead(const CString& sKey) {
  TraceCall trace("sKey=%s", sKey);
  if (IsTrue(RegText(sKeyConcat(sKey, kSubKeyNdi), kValueHidden))) return;

  RegCreateKey(sKey, false);
  MarkStored(sKey);
  CString name;
  CString text;
  for (DWORD index = 0; Q9RegEnumValue(sKey, index, name, text) == ERROR_SUCCESS; ++index) {
    if (!name.IsEmpty()) RegSetValue(sKey, name, text, false);
  }
  for (const CString& subKey : RegSubKeys(sKey)) RegistryRead(sKeyConcat(sKey, subKey));
}

LONG CRegBuffer::WQSP_CopyLogdevToBuffer(const CString& fromLogDevice, const CString& sToKey) {
  TraceCall trace("fromLogDevice=%s sToKey=%s", fromLogDevice, sToKey);
  if (LogDeviceExists(fromLogDevice, 0) != ERROR_SUCCESS) {
    return trace.Result(WQSP_ERR_KEY_NOT_FOUND);
  }
  CStringList values;
  CStringList ndiValues;
  if (const LONG result = ReadLogDevice(fromLogDevice, values, ndiValues)) {
    return trace.Result(result);
  }
  SetValues(sToKey, values, true);
  SetValues(sKeyConcat(sToKey, kSubKeyNdi), ndiValues, true);
  return trace.Result(ERROR_SUCCESS);
}

LONG CRegBuffer::RegCopyRegToBuffer(const CString& sFromKey, const CString& sToKey) {
  const CString logDevice = LastPathPart(sFromKey);
  if (!EqualsNoCase(sFromKey, LogDeviceKey(logDevice))) return WQSP_ERR_KEY_NOT_FOUND;
  return WQSP_CopyLogdevToBuffer(logDevice, sToKey);
}
