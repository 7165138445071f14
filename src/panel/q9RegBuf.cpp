// The edit buffer's keys and values.
#include "panel/q9RegBuf.h"

#include <algorithm>

#include "base/names.h"
#include "base/trace.h"
#include "q9ixatdx/results.h"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_language.h"

namespace {

constexpr char kSubKeyXk[] = "XK";

// What RegGetValueCount answers when it is given no place for the count.
constexpr LONG kNoCountPointer = 8001;

CString ParentOf(const CString& path) { return path.Left(path.ReverseFind('\\')); }

// The added backslash keeps siblings out: "Root2" begins with "Root" but is not below it.
bool IsAtOrBelow(const CString& path, const CString& top) {
  return EqualsNoCase(path, top) || StartsWithNoCase(path, top + '\\');
}

auto M_FindPara(auto& key, const CString& parameter) {
  return std::ranges::find_if(key.m_entries, [&](const CRegEntry& entry) {
    return EqualsNoCase(entry.m_sParameter, parameter);
  });
}

// Does not look for an entry of that name, so callers search with M_FindPara first. The reference
// holds only until the key's entries change again.
CRegEntry& M_AddPara(CRegKey& key, const CString& parameter) {
  return key.m_entries.emplace_back(CRegEntry{parameter, {}});
}

}  // namespace

// The pointer stays good while other keys are added, since a std::map does not move its elements;
// erasing the key ends it. RegCopyKeyInBuffer relies on this.
CRegKey* CRegBuffer::M_Find(const CString& sKey) {
  const auto found = m_mapKeys.find(sKey);
  return found == m_mapKeys.end() ? nullptr : &found->second;
}

const CRegKey* CRegBuffer::M_Find(const CString& sKey) const {
  const auto found = m_mapKeys.find(sKey);
  return found == m_mapKeys.end() ? nullptr : &found->second;
}

// Works from the top down: for "Root\A\B" it makes what is missing of Root, A and B in that order
// and lists each new name in its parent. The path must be at or below the root, which RegCreateKey
// checks, because the recursion ends there.
LONG CRegBuffer::M_CreateKey(const CString& sKey, bool bModify) {
  if (M_Find(sKey)) return WQSP_ERR_KEY_EXISTS;
  if (!EqualsNoCase(sKey, m_sRootKey)) {
    const CString parent = ParentOf(sKey);
    // WQSP_ERR_KEY_EXISTS is a normal answer here and can be ignored: the parent is then already
    // in place.
    M_CreateKey(parent, bModify);
    M_Find(parent)->m_subKeys.push_back(LastPathPart(sKey));
  }
  CRegKey& key = m_mapKeys[sKey];
  key.m_sKey = sKey;
  key.m_bModified = bModify;
  m_bEdited = true;
  return ERROR_SUCCESS;
}

// Acts only on direct children of the access points' key and of the sets' key; other paths are
// ignored. For an access point it also notes the present set in m_sLoadedLogDevice.
void CRegBuffer::MarkStored(const CString& sKey) {
  CRegKey* key = M_Find(sKey);
  const CString parent = ParentOf(sKey);
  const bool isLogName = EqualsNoCase(parent, kKeyLogNames);
  if (!key || (!isLogName && !EqualsNoCase(parent, kKeyLogDevices))) return;

  const CString name = LastPathPart(sKey);
  (isLogName ? m_storedLogNames : m_storedLogDevices).insert(name);
  m_earlyLogDevices.erase(name);
  key->m_bNew = key->m_bStoredEarly = key->m_bCleared = false;
  key->m_sCopyOf.Empty();
  key->m_sLoadedLogDevice = isLogName ? Text(sKey, kValueLogDevice) : CString();
}

// Returns a copy, which lets RegDeleteKey walk the names while each nested call takes its own out
// of the original list.
CStringList CRegBuffer::SubKeys(const CString& sKey) const {
  const CRegKey* key = M_Find(sKey);
  return key ? key->m_subKeys : CStringList();
}

LONG CRegBuffer::RegKeyExists(const CString& sKey) const {
  return M_Find(sKey) ? ERROR_SUCCESS : WQSP_ERR_KEY_NOT_FOUND;
}

BOOL CRegBuffer::RegIsKeyModified(const CString& sKey) const {
  const CRegKey* key = M_Find(sKey);
  return key && key->m_bModified;
}

LONG CRegBuffer::RegCreateKey(const CString& sKey, bool bModify) {
  TraceCall trace("sKey=%s bModify=%d", sKey, bModify);
  // m_sRootKey starts as kNotLoaded, so registry paths are refused here before a load.
  if (!IsAtOrBelow(sKey, m_sRootKey)) return trace.Result(WQSP_ERR_OUTSIDE_ROOT);
  return trace.Result(M_CreateKey(sKey, bModify));
}

void CRegBuffer::RegCreateXkKeys() {
  for (const char* parent : {kKeyRoot, kKeyLogNames}) {
    RegCreateKeyInRoot(sKeyConcat(parent, kSubKeyXk), true);
  }
}

LONG CRegBuffer::RegDeleteKey(const CString& sKey) {
  TraceCall trace("sKey=%s", sKey);
  if (!M_Find(sKey)) return trace.Result(WQSP_ERR_KEY_NOT_FOUND);

  for (const CString& subKey : SubKeys(sKey)) RegDeleteKey(sKey + '\\' + subKey);
  // The root has no parent in the buffer, so the pointer can be null.
  if (CRegKey* parent = M_Find(ParentOf(sKey))) {
    const CString name = LastPathPart(sKey);
    std::erase_if(parent->m_subKeys, [&](const CString& each) { return EqualsNoCase(each, name); });
  }
  m_mapKeys.erase(sKey);
  m_bEdited = true;
  return trace.Result(ERROR_SUCCESS);
}

// The target must not exist yet, or creating it gives WQSP_ERR_KEY_EXISTS; missing keys above it
// are made.
LONG CRegBuffer::RegCopyKeyInBuffer(const CString& sFromKey, const CString& sToKey) {
  TraceCall trace("sFromKey=%s sToKey=%s", sFromKey, sToKey);
  const CRegKey* from = M_Find(sFromKey);
  if (!from) return trace.Result(WQSP_ERR_KEY_NOT_FOUND);
  // A copy inside its own source would never end.
  if (StartsWithNoCase(sToKey, sFromKey + '\\')) return trace.Result(ERROR_INVALID_PARAMETER);
  if (const LONG result = RegCreateKeyInRoot(sToKey, true)) return trace.Result(result);

  CRegKey& to = *M_Find(sToKey);
  to.m_entries = from->m_entries;
  to.m_deletedValues = from->m_deletedValues;
  // Under the new name all values count as not yet written, whatever their marks in the source
  // were.
  for (CRegEntry& entry : to.m_entries) entry.m_bModified = true;
  // Below a key that was just created, no copy can fail.
  for (const CString& subKey : from->m_subKeys) {
    RegCopyKeyInBuffer(sFromKey + '\\' + subKey, sToKey + '\\' + subKey);
  }
  return trace.Result(ERROR_SUCCESS);
}

// Positions follow m_subKeys, so a deletion moves the later names down by one, and a loop that
// deletes while counting up would skip some.
LONG CRegBuffer::RegEnumKey(const CString& sKey, int iValue, CString* psSubKey) const {
  const CRegKey* key = M_Find(sKey);
  if (!key || iValue < 0 || iValue >= std::ssize(key->m_subKeys)) return WQSP_ERR_NO_MORE_ITEMS;
  *psSubKey = key->m_subKeys[iValue];
  return ERROR_SUCCESS;
}

// Setting "ABC" over "Abc" succeeds but keeps "Abc" and marks no change. A real change sets
// m_bEdited even when bModify is false.
LONG CRegBuffer::RegSetValue(const CString& sKey, const CString& sParameter, const CString& sValue,
                             bool bModify) {
  TraceCall trace("sKey=%s %s=%s bModify=%d", sKey, sParameter, sValue, bModify);
  CRegKey* key = M_Find(sKey);
  if (!key) return trace.Result(WQSP_ERR_KEY_NOT_FOUND);
  if (!bModify) key->m_bModified = false;

  const auto found = M_FindPara(*key, sParameter);
  const bool isNew = found == key->m_entries.end();
  if (isNew || !EqualsNoCase(found->m_sValue, sValue)) {
    CRegEntry& entry = isNew ? M_AddPara(*key, sParameter) : *found;
    entry.m_sValue = sValue;
    if (bModify) key->m_bModified = entry.m_bModified = true;
    m_bEdited = true;
  }
  return trace.Result(ERROR_SUCCESS);
}

LONG CRegBuffer::RegGetValue(const CString& sKey, const CString& sParameter,
                             CString* psValue) const {
  const CRegKey* key = M_Find(sKey);
  if (!key) return WQSP_ERR_KEY_NOT_FOUND;
  const auto found = M_FindPara(*key, sParameter);
  if (found == key->m_entries.end()) return WQSP_ERR_VALUE_NOT_FOUND;
  *psValue = found->m_sValue;
  return ERROR_SUCCESS;
}

// With the letter "a", "Text" is sought as "Texta" and then as "Text". Any failure of the first
// try, even a missing key, leads to the second, whose result is returned.
LONG CRegBuffer::RegQueryValue(const CString& sKey, const CString& sParameter,
                               CString* psValue) const {
  if (RegGetValue(sKey, sParameter + g_sLangExt.Text(), psValue) == ERROR_SUCCESS) {
    return ERROR_SUCCESS;
  }
  return RegGetValue(sKey, sParameter, psValue);
}

// Relies on RegGetValue leaving its output untouched on failure. A missing value and a stored
// empty one therefore look the same.
CString CRegBuffer::Text(const CString& sKey, const CString& sParameter) const {
  CString text;
  RegGetValue(sKey, sParameter, &text);
  return text;
}

LONG CRegBuffer::RegEnumValue(const CString& sKey, int iValue, CString* psParameter,
                              CString* psValue, const CRegEntry** ppEntry) const {
  const CRegKey* key = M_Find(sKey);
  if (!key) return WQSP_ERR_KEY_NOT_FOUND;
  if (iValue < 0 || iValue >= std::ssize(key->m_entries)) return WQSP_ERR_NO_MORE_ITEMS;

  const CRegEntry& entry = key->m_entries[iValue];
  *psParameter = entry.m_sParameter;
  *psValue = entry.m_sValue;
  // Points into the key's vector, so adding or deleting a value of this key can invalidate it.
  if (ppEntry) *ppEntry = &entry;
  return ERROR_SUCCESS;
}

LONG CRegBuffer::RegGetValueCount(const CString& sKey, int* pCount) const {
  const CRegKey* key = M_Find(sKey);
  if (!key) return WQSP_ERR_KEY_NOT_FOUND;
  if (!pCount) return kNoCountPointer;
  *pCount = std::ssize(key->m_entries);
  return ERROR_SUCCESS;
}

LONG CRegBuffer::RegDeleteValue(const CString& sKey, const CString& sParameter) {
  TraceCall trace("sKey=%s sParameter=%s", sKey, sParameter);
  CRegKey* key = M_Find(sKey);
  if (!key) return trace.Result(WQSP_ERR_KEY_NOT_FOUND);

  // Noted before the search, so that a name the buffer never held reaches the save too. The key
  // itself is marked modified only if an entry was removed.
  key->m_deletedValues.push_back(sParameter);
  if (const auto found = M_FindPara(*key, sParameter); found != key->m_entries.end()) {
    key->m_entries.erase(found);
    key->m_bModified = true;
  }
  m_bEdited = true;
  return trace.Result(ERROR_SUCCESS);
}
