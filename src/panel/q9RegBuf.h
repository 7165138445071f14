// CRegBuffer: the panel's working copy of all access points and parameter sets.
//
// It holds registry-style keys, named by their full paths. Paths and names compare without case and
// keep the spelling they were made with. Nothing reaches the configuration before a save, which
// repeats the user's creations, copies and deletions and then writes the marked values: whatever
// else another program has changed in the meantime stays as it is.
//
// There is no lock; one thread at a time may use the buffer.
#pragma once

#include <windows.h>

#include <deque>
#include <map>
#include <vector>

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
};

enum class SaveResult {
  kSaved,        // or there was nothing to save
  kPartlySaved,  // all but the deletions of KeptObjects; the user has been told
  kDeclined,     // No to the overwrite question
  kCancelled,    // Cancel in that question
  kFailed,       // the user has been told
};

// An object whose deletion the configuration refused, and why. It stays, and the buffer holds it
// again, with the assignments that its deletion had cleared.
struct KeptObject {
  CString name;
  LONG reason;
  UINT why;              // the text that says so
  CStringList users;     // the access points that keep it, their own or put back
  CString notMade = {};  // a new object of its name, which the save has dropped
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
  // what was not written stays marked for the next save. A deletion that the configuration refuses
  // for the object's sake (it, or an access point that uses the set, is locked; it is
  // communicating; it is not deletable) is no failure: the object joins KeptObjects and the save
  // goes on.
  LONG RegistryWrite(CString& failed);
  // Those of the last save
  const std::vector<KeptObject>& KeptObjects() const { return m_kept; }

  BOOL HasRegistryChanged() const;

  // Drops all keys and edits, and deletes the sets that only StoreCopyEarly has stored.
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
  bool IsUnsavedLogName(const CString& name) const { return HasStep(Step::kCreateLogName, name); }
  LONG LogNameGetValue(const CString& logName, const CString& parameter, CString* psValue) const;
  LONG LogNameQueryValue(const CString& logName, const CString& parameter, CString* psValue) const;
  LONG LogNameSetValue(const CString& logName, const CString& parameter, const CString& value);
  LONG LogNameGetLogDevice(const CString& logName, CString* psValue) const;
  // Assigns the set and copies its network type. The empty name clears the assignment.
  LONG LogNameMapLogDevice(const CString& logName, const CString& logDevice);

  CStringList LogDevices() const;
  LONG LogDeviceGetEnum(int iValue, CString* psName) const;
  // The copy is deletable, and has neither the lock marks nor the descriptions per language.
  LONG LogDeviceCopy(const CString& from, const CString& to);
  // Clears the assignments to the set too.
  LONG LogDeviceDelete(const CString& logDevice);
  bool IsUnsavedCopy(const CString& name) const { return HasStep(Step::kCopyLogDevice, name); }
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
  // One of the user's changes to the list of objects, which the save has yet to repeat.
  struct Step {
    enum Kind { kCreateLogName, kDeleteLogName, kCopyLogDevice, kDeleteLogDevice };

    Kind kind;
    CString name;
    CString source = {};  // of a copy
    bool storedEarly = false;
    CStringList unassigned = {};  // by a set's deletion: the access points that used it
  };

  CRegKey* M_Find(const CString& sKey);
  const CRegKey* M_Find(const CString& sKey) const;
  LONG M_CreateKey(const CString& sKey, bool bModify);
  CStringList SubKeys(const CString& sKey) const;

  bool HasStep(Step::Kind kind, const CString& name) const;
  LONG DeleteObject(const CString& sKey, Step::Kind made, Step::Kind deleted,
                    const CStringList& unassigned = {});
  // Whether a deletion of the access point's stored set cleared its assignment.
  bool IsClearedForDeletion(const CString& logName) const;
  bool IsClearedBy(const Step& deletion, const CString& logName) const;

  LONG WQSP_LoadLogNames();
  LONG WQSP_LoadLogDevices();
  LONG LoadLogName(const CString& logName);
  LONG LoadLogDevice(const CString& logDevice);
  void SetValues(const CString& sKey, const CStringList& namesAndTexts, bool bModify);

  LONG CheckAssignmentLocks(CString& failed);
  LONG RepeatSteps(CString& failed);
  LONG Repeat(const Step& step);
  LONG DeleteLogName(const Step& step);
  LONG DeleteLogDevice(const Step& step);
  LONG Deleted(const Step& step, LONG result, UINT why);
  LONG Keep(const Step& step, LONG reason, UINT why, const CStringList& users);
  CString DropLaterMade(const Step& deleted);
  void PutBackAssignments(const Step& deleted, KeptObject& kept);
  LONG WQSP_SaveLogDevices(CString& failed);
  LONG WQSP_SaveLogNames(CString& failed);
  LONG CopyTreeToReg(const CRegKey& key, const CString& toLogDevice, bool markedOnly) const;

  std::map<CString, CRegKey, LessNoCase> m_mapKeys;
  std::deque<Step> m_steps;
  std::vector<KeptObject> m_kept;
  CString m_sRootKey = kNotLoaded;
  CString m_sLoadTime;
  LONG m_lLoadResult = ERROR_NOT_READY;

  static constexpr char kNotLoaded[] = "***REGISTRY NOT LOADED***";
};
