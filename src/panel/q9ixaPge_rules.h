// What the Access Path page and its dialogs show and allow. Nothing here needs a window.
#pragma once

#include <vector>

#include "panel/q9RegBuf.h"
#include "services/q9ixaacc.h"

// NDI values of a parameter set
inline constexpr char kValueDiagnosis[] = "Diagnosis";
inline constexpr char kValueDisableCopy[] = "DisableCopy";

// The longest name that the registry stores, and the longest text that can be read back.
inline constexpr int kMaxNameLength = 255;
inline constexpr int kMaxDescriptionLength = MAX_PATH - 1;

// ---- Access points ----

// All that are not hidden, in the buffer's order.
CStringList VisibleLogNames(const CRegBuffer& buffer);

// The access point if it is visible, or else the default one, or the first. Empty without any.
CString LogNameOrFallback(const CRegBuffer& buffer, const CString& logName);

// The access point's alias, or else its name.
CString LogNameAlias(const CRegBuffer& buffer, const CString& logName);
// The alias, followed by an arrow and the set if one is assigned.
CString LogNameText(const CRegBuffer& buffer, const CString& logName);
// Empty when the access point has no set.
CString AssignedLogDevice(const CRegBuffer& buffer, const CString& logName);

// Clears the assignments of visible access points whose set is gone.
void ClearBrokenLinks(CRegBuffer& buffer);

struct AccessPath {
  CString logName;
  CString logDevice;
};

std::vector<AccessPath> AccessPaths(const CRegBuffer& buffer);
// A line for each of the earlier paths that leads elsewhere now, though both its ends still exist.
CString ChangedAccessPaths(const CRegBuffer& buffer, const std::vector<AccessPath>& before);

// ---- Parameter sets ----

struct LogDeviceFilter {
  // The settings that other programs have left. They name a definition only for an access point
  // that the user cannot change.
  static LogDeviceFilter FromSettings(const CString& netType, bool logNameIsFixed);

  CString netType = {};     // the whole CP_TYPE; empty for any
  CString definition = {};  // a part of the name of the set's default definition; empty for any
  bool onlyTimeSync = false;
  bool onlyReadyBoards = false;
};

struct ListedLogDevice {
  CString name;
  bool deactivated = false;
};

// The sets that pass the filter, in the buffer's order. On the way it brings their board's state,
// location and hardware id up to date in the buffer.
std::vector<ListedLogDevice> ListedLogDevices(CRegBuffer& buffer, const LogDeviceFilter& filter);

// False for a set that is not in the buffer, and for that of a deactivated board while only ready
// boards are shown. The empty name, which stands for no set, can always be selected.
bool CanSelectLogDevice(CRegBuffer& buffer, const CString& logDevice);

// The set's name, marked if it was the last active one; "<None>" for the empty name.
CString LogDeviceText(const CRegBuffer& buffer, const CString& logDevice);

// The stored description in the current language. False when there is none, or when the set is a
// copy that is not saved yet.
bool ReadStoredDescription(const CRegBuffer& buffer, const CString& logDevice, CString& text);

// Whether the set's values were set from a project.
bool HasProjectValues(const CRegBuffer& buffer, const CString& logDevice);
inline constexpr char kValueSubnetNumber[] = "LOC_SUBNET_NB";
inline constexpr char kNoSubnet[] = "0";

struct LogDeviceButtons {
  bool properties = false;
  bool diagnosis = false;  // shown; the others are enabled
  bool copy = false;
  bool remove = false;
  bool standard = false;
  bool lift = false;  // Copy gives way to the offer to raise the rights

  bool operator==(const LogDeviceButtons&) const = default;
};

// `logDevice` is the selected set; empty when there is none.
LogDeviceButtons ButtonsFor(const CRegBuffer& buffer, const CString& logDevice,
                            const CQ9IxaAcc& rights);

// ---- Names that the user types ----

bool IsBlank(const CString& text);
bool IsValidLogName(const CString& name);
bool IsValidLogDeviceName(const CString& name);

// False for a text with double-byte characters or half-width katakana.
bool IsSingleByteText(const CString& text, UINT codePage = GetACP());
