// CRegBuffer: the panel's working copy of all access points and parameter sets.
//
// It holds registry-style keys, named by their full paths. Paths and names compare without case and
// keep the spelling they were made with. Each access point and set knows whether it is one that the
// configuration holds or one made in the buffer, so that a name that the user gives a new object
// never passes for the stored object that had it. The user's edits reach the configuration only
// with a save, which brings the configuration to the buffer's final state: whatever else another
// program has changed in the meantime stays as it is. Two things are stored before: a new copy
// that a board's library is to see (StoreCopyEarly), which RemoveAll deletes again until a save
// has kept it; and the page's release of a stored set from its project when the user gives it an
// access point, which Cancel does not take back.
//
// There is no lock; one thread at a time may use the buffer.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <vector>

#include "config/temp_sets.h"
#include "framework/text.h"

class CWnd;

// The NDI value by which an unsaved copy names its source. It is never stored.
inline constexpr char kValueCopyFromLogDevice[] = "CopyFromLogDevice";

// The keys of an object. An empty name gives the empty path, which names no key.
CString LogNameKey(const CString& logName);
CString LogDeviceKey(const CString& logDevice);
CString NdiKey(const CString& logDevice);

struct CRegEntry {
  CString m_sParameter;
  CString m_sValue;
  bool m_bModified = false;  // edited and not yet written
};

struct CRegKey {
  CString m_sKey;
  bool m_bModified = false;
  std::vector<CRegEntry> m_entries;
  CStringList m_subKeys;        // their names, oldest first
  CStringList m_deletedValues;  // names that the next save deletes

  // Of the key of an access point or a set:
  bool m_bNew = true;           // made in the buffer; the load and the save that stores it clear it
  bool m_bStoredEarly = false;  // a new copy that StoreCopyEarly has stored, though not saved yet
  CString m_sCopyOf;            // of a new copy: the stored set that it descends from
  // Of an access point: its set as last loaded or saved, and whether the deletion of that set
  // cleared the assignment. Such an access point gets the set back if the set stays.
  CString m_sLoadedLogDevice;
  bool m_bCleared = false;
};

enum class SaveResult {
  kSaved,        // or there was nothing to save
  kPartlySaved,  // all but what KeptObjects and UnmetAssignments say; the user has been told
  kDeclined,     // No to the overwrite question
  kCancelled,    // Cancel in that question
  kFailed,       // the user has been told
};

// An object that stays as the configuration holds it, although the user deleted or changed it, or
// that keeps its name from a new object of the user's; and why.
struct KeptObject {
  CString name;
  LONG reason;
  UINT why;                // the text that says so
  CStringList users = {};  // the access points that keep a set, which the page showed otherwise
  CString notMade = {};    // a new object of its name, which the save has dropped
};

// An access point that does not end on the set that the user gave it.
struct UnmetAssignment {
  CString logName;
  CString given;  // the set's name, empty for none
  CString now;    // likewise
  LONG reason;
  UINT why;
  bool givenIsNew = false;  // a new copy of the buffer, which may have a stored set's name
};

class CRegBuffer {
 public:
  CRegBuffer() = default;
  CRegBuffer(const CRegBuffer&) = delete;
  CRegBuffer& operator=(const CRegBuffer&) = delete;
  ~CRegBuffer() { RemoveAll(); }

  // ---- Loading and saving ----

  // Drops all edits and loads the configuration, without its temporary sets. A failure leaves the
  // buffer empty and not loaded, so that it takes no edit and writes nothing.
  LONG WQSP_RegistryRead();
  bool IsLoaded() const { return m_lLoadResult == ERROR_SUCCESS; }
  LONG LoadResult() const { return m_lLoadResult; }

  // Adds a tree straight from the registry, without the hidden sets.
  void RegistryRead(const CString& sKey);

  // Saves the edits, if there are any and the buffer is not read-only. Asks first when the
  // configuration has changed since the load, and reports a failure, after which the edits stay.
  // `owner` may be null.
  SaveResult WQSP_RegistryWrite(CWnd* owner);

  // The save without any window. It stops at the first failure and names the object in `failed`;
  // what was not written stays in the buffer for the next save. What another program's lock, a
  // communicating access point or the configuration's refusal keeps is no failure: it is told in
  // KeptObjects and UnmetAssignments, all else is saved, and the buffer is read again.
  LONG RegistryWrite(CString& failed);
  // Those of the last save
  const std::vector<KeptObject>& KeptObjects() const { return m_kept; }
  const std::vector<UnmetAssignment>& UnmetAssignments() const { return m_unmet; }
  bool KeptAnything() const { return !m_kept.empty() || !m_unmet.empty(); }
  // Whether the last save had to leave the user's changes of this set unstored
  bool KeptChangesOf(const CString& logDevice) const;
  // Whether the last save changed anything in the configuration
  bool SavedAnything() const { return m_bSavedAnything; }

  BOOL HasRegistryChanged() const;

  // Drops all keys and edits, and deletes the sets that only StoreCopyEarly has stored. Access
  // points that a stopped save took off a set that is still there get it back.
  void RemoveAll();

  bool m_bEdited = false;    // changed since the last load or save
  bool m_bReadOnly = false;  // for a user who may not change the configuration

  // ---- Keys and values ----
  // The results are WQSP_ERR_KEY_NOT_FOUND, WQSP_ERR_VALUE_NOT_FOUND, WQSP_ERR_KEY_EXISTS,
  // WQSP_ERR_OUTSIDE_ROOT and WQSP_ERR_NO_MORE_ITEMS. A failure leaves the outputs untouched.

  LONG RegKeyExists(const CString& sKey) const;
  BOOL RegIsKeyModified(const CString& sKey) const;
  // Creates the missing keys above it too.
  LONG RegCreateKey(const CString& sKey, bool bModify);
  LONG RegCreateKeyInRoot(const CString& sKey, bool bModify) { return RegCreateKey(sKey, bModify); }
  LONG RegDeleteKey(const CString& sKey);
  LONG RegCopyKeyInBuffer(const CString& sFromKey, const CString& sToKey);
  LONG RegEnumKey(const CString& sKey, int iValue, CString* psSubKey) const;
  // Creates the key "XK" below the root and below the access points' key.
  void RegCreateXkKeys();

  // A text that differs from the stored one only in case counts as unchanged.
  LONG RegSetValue(const CString& sKey, const CString& sParameter, const CString& sValue,
                   bool bModify);
  LONG RegGetValue(const CString& sKey, const CString& sParameter, CString* psValue) const;
  // Tries the name with the current language's letter first.
  LONG RegQueryValue(const CString& sKey, const CString& sParameter, CString* psValue) const;
  LONG RegEnumValue(const CString& sKey, int iValue, CString* psParameter, CString* psValue,
                    const CRegEntry** ppEntry = nullptr) const;
  LONG RegGetValueCount(const CString& sKey, int* pCount) const;
  // The save deletes the value even if the buffer never held it.
  LONG RegDeleteValue(const CString& sKey, const CString& sParameter);

  // The text of a value; empty when it is missing.
  CString Text(const CString& sKey, const CString& sParameter) const;

  // ---- Access points and parameter sets by name ----
  // These send no request. Creating, copying or deleting under a name that is empty or holds a
  // backslash gives ERROR_INVALID_PARAMETER.

  CStringList LogNames() const;
  LONG LogNameGetEnum(int iValue, CString* psName) const;
  LONG LogNameCreate(const CString& logName);
  LONG LogNameDelete(const CString& logName);
  bool IsUnsavedLogName(const CString& name) const { return IsNew(LogNameKey(name)); }
  LONG LogNameGetValue(const CString& logName, const CString& parameter, CString* psValue) const;
  LONG LogNameQueryValue(const CString& logName, const CString& parameter, CString* psValue) const;
  LONG LogNameSetValue(const CString& logName, const CString& parameter, const CString& value);
  LONG LogNameGetLogDevice(const CString& logName, CString* psValue) const;
  // Assigns the set and copies its network type. The empty name clears the assignment; so does the
  // deletion of the set.
  LONG LogNameMapLogDevice(const CString& logName, const CString& logDevice);

  CStringList LogDevices() const;
  LONG LogDeviceGetEnum(int iValue, CString* psName) const;
  // The copy is deletable, and has neither the lock marks nor the descriptions per language.
  LONG LogDeviceCopy(const CString& from, const CString& to);
  // Clears the assignments to the set too.
  LONG LogDeviceDelete(const CString& logDevice);
  bool IsUnsavedCopy(const CString& name) const { return IsNew(LogDeviceKey(name)); }
  LONG LogDeviceGetValue(const CString& logDevice, const CString& parameter,
                         CString* psValue) const;
  LONG LogDeviceQueryValue(const CString& logDevice, const CString& parameter,
                           CString* psValue) const;
  // Cuts both texts to their buffers.
  LONG LogDeviceGetEnumValue(const CString& logDevice, int iValue, char* name, DWORD nameSize,
                             char* value, DWORD valueSize) const;
  LONG LogDeviceSetValue(const CString& logDevice, const CString& parameter, const CString& value);

  // The same for the NDI values
  LONG LogDeviceGetSubValue(const CString& logDevice, const CString& parameter,
                            CString* psValue) const;
  LONG LogDeviceQuerySubValue(const CString& logDevice, const CString& parameter,
                              CString* psValue) const;
  LONG LogDeviceSetSubValue(const CString& logDevice, const CString& parameter,
                            const CString& value);
  LONG LogDeviceDelSubValue(const CString& logDevice, const CString& parameter);

  // ---- For a board's libraries, which see only the configuration ----

  // The stored set that a set of the buffer starts from, and so the one to make its temporary set
  // of: the set itself or, for a copy that is not stored, its source.
  CString StoredSource(const CString& logDevice) const;

  // Stores an unsaved copy now, until it is saved for good or RemoveAll deletes it again. Does
  // nothing for any other set, nor while the name still belongs to a set that the user has deleted.
  LONG StoreCopyEarly(const CString& logDevice);

  // Write a set's key into the existing set `toLogDevice`: all values, or the marked ones (and
  // `is_default` false). Both stop at the first failure and leave the marks as they are.
  LONG RegCopyBufferToReg(const CString& sFromKey, const CString& toLogDevice) const;
  LONG RegCopyModifiedBufferToReg(const CString& sFromKey, const CString& toLogDevice) const;

  // Merges a stored set, given by its name or by its path, into a set's key and marks what differs.
  // A failure changes nothing.
  LONG WQSP_CopyLogdevToBuffer(const CString& fromLogDevice, const CString& sToKey);
  LONG RegCopyRegToBuffer(const CString& sFromKey, const CString& sToKey);

 private:
  class Save;
  using NameSet = std::set<CString, LessNoCase>;

  CRegKey* M_Find(const CString& sKey);
  const CRegKey* M_Find(const CString& sKey) const;
  LONG M_CreateKey(const CString& sKey, bool bModify);
  CStringList SubKeys(const CString& sKey) const;
  bool IsNew(const CString& sKey) const;
  // The key of an access point or a set is now the object that the configuration holds.
  void MarkStored(const CString& sKey);
  // Whether the key is the object that the configuration holds under its name
  static bool IsStoredObject(const CRegKey& key) { return !key.m_bNew || key.m_bStoredEarly; }

  LONG WQSP_LoadLogNames();
  LONG WQSP_LoadLogDevices();
  LONG LoadLogName(const CString& logName);
  LONG LoadLogDevice(const CString& logDevice);
  void SetValues(const CString& sKey, const CStringList& namesAndTexts, bool bModify);
  LONG CopyTreeToReg(const CRegKey& key, const CString& toLogDevice, bool markedOnly) const;

  std::map<CString, CRegKey, LessNoCase> m_mapKeys;
  // The objects in the configuration that the buffer stands for: those loaded, and those that it
  // has stored since. One of them that has no stored key in the buffer is deleted by the save.
  NameSet m_storedLogNames;
  NameSet m_storedLogDevices;
  NameSet m_earlyLogDevices;  // stored by StoreCopyEarly, and not yet saved for good
  // Access points that a save which stopped part-way took off a set for its deletion, before it
  // gave them their final set, where that set is still there; and that set. The next save decides
  // for them as if they had it still.
  std::map<CString, CString, LessNoCase> m_leftLogDevices;
  // Temporary copies of stored sets that a save deletes while copies of them are still to be made.
  // They outlive a save that stops, which may have deleted the set already.
  std::map<CString, TempLogDevice, LessNoCase> m_sourceCopies;
  std::vector<KeptObject> m_kept;
  std::vector<UnmetAssignment> m_unmet;
  bool m_bSavedAnything = false;
  bool m_bReadAgain = false;  // the last save changed what the buffer holds as stored
  CString m_sRootKey = kNotLoaded;
  CString
      m_sLoadTime;  // of the load, or of the last question of a save: changes before it are seen
  LONG m_lLoadResult = ERROR_NOT_READY;

  static constexpr char kNotLoaded[] = "***REGISTRY NOT LOADED***";
};
