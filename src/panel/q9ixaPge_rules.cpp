#include "panel/q9ixaPge_rules.h"

#include <algorithm>

#include "base/caller_buffer.h"
#include "base/names.h"
#include "base/resource_ids.h"
#include "config/temp_sets.h"
#include "q9ixatdx/strings.hpp"
#include "q9ixatdx/values.hpp"
#include "services/q9ixaSS_language.h"

namespace {

constexpr char kValueLastActive[] = "LAST_ACTIVE_DEVICE";
constexpr char kAssignmentArrow[] = "      --> ";
constexpr char kFallbackLanguage[] = "de";
constexpr char kForbiddenInNames[] = "\\\t/";

constexpr UINT kJapaneseCodePage = 932;
constexpr BYTE kFirstKatakana = 0xA1;
constexpr BYTE kLastKatakana = 0xDF;

bool Exists(const CRegBuffer& buffer, const CString& key) {
  return buffer.RegKeyExists(key) == ERROR_SUCCESS;
}

bool IsValidName(const CString& name, UINT reservedTextId) {
  return name.GetLength() <= kMaxNameLength && name.FindOneOf(kForbiddenInNames) < 0 &&
         !EqualsNoCase(name, sLoadResString(reservedTextId));
}

bool ContainsLeadByte(std::string_view text, UINT codePage) {
  return std::ranges::any_of(text, [&](BYTE byte) { return IsDBCSLeadByteEx(codePage, byte); });
}

bool Containskatakana(std::string_view text, UINT codePage) {
  return codePage == kJapaneseCodePage && std::ranges::any_of(text, [](BYTE byte) {
           return byte >= kFirstKatakana && byte <= kLastKatakana;
         });
}

}  // namespace

// ---- Access points ----

CStringList VisibleLogNames(const CRegBuffer& buffer) {
  CStringList names = buffer.LogNames();
  std::erase_if(names, [&](const CString& name) {
    return IsTrue(buffer.Text(LogNameKey(name), kValueHidden));
  });
  return names;
}

CString LogNameOrFallback(const CRegBuffer& buffer, const CString& logName) {
  const CStringList names = VisibleLogNames(buffer);
  for (const char* wanted : {logName.c_str(), kDefaultLogName}) {
    for (const CString& name : names) {
      if (EqualsNoCase(name, wanted)) return name;
    }
  }
  return names.empty() ? CString() : names.front();
}

CString LogNameAlias(const CRegBuffer& buffer, const CString& logName) {
  CString alias = logName;
  buffer.LogNameGetValue(logName, kValueAlias, &alias);
  return alias;
}

CString LogNameText(const CRegBuffer& buffer, const CString& logName) {
  const CString alias = LogNameAlias(buffer, logName);
  const CString logDevice = AssignedLogDevice(buffer, logName);
  return logDevice.IsEmpty() ? alias : alias + kAssignmentArrow + logDevice;
}

CString AssignedLogDevice(const CRegBuffer& buffer, const CString& logName) {
  return buffer.Text(LogNameKey(logName), kValueLogDevice);
}

void ClearBrokenLinks(CRegBuffer& buffer) {
  for (const CString& logName : VisibleLogNames(buffer)) {
    const CString logDevice = AssignedLogDevice(buffer, logName);
    if (!logDevice.IsEmpty() && !Exists(buffer, LogDeviceKey(logDevice))) {
      buffer.LogNameMapLogDevice(logName, "");
    }
  }
}

std::vector<AccessPath> AccessPaths(const CRegBuffer& buffer) {
  std::vector<AccessPath> paths;
  for (const CString& logName : buffer.LogNames()) {
    const CString logDevice = AssignedLogDevice(buffer, logName);
    if (!logDevice.IsEmpty()) paths.push_back({logName, logDevice});
  }
  return paths;
}

CString ChangedAccessPaths(const CRegBuffer& buffer, const std::vector<AccessPath>& before) {
  CString lines;
  for (const auto& [logName, logDevice] : before) {
    if (!Exists(buffer, LogNameKey(logName)) || !Exists(buffer, LogDeviceKey(logDevice))) continue;
    const CString now = AssignedLogDevice(buffer, logName);
    if (EqualsNoCase(now, logDevice)) continue;
    const CString shown = now.IsEmpty() ? sLoadResString(IDS_NONE) : now;
    lines += Format("  %s => %s\n", LogNameAlias(buffer, logName).c_str(), shown.c_str());
  }
  return lines;
}

// ---- Parameter sets ----

CString LogDeviceText(const CRegBuffer& buffer, const CString& logDevice) {
  if (logDevice.IsEmpty()) return sLoadResString(IDS_NONE);
  const bool active = IsTrue(buffer.Text(NdiKey(logDevice), kValueLastActive));
  return active ? logDevice + sLoadResString(IDS_ACTIVE) : logDevice;
}

bool ReadStoredDescription(const CRegBuffer& buffer, const CString& logDevice, CString& text) {
  CString languageName;
  CString langExt;
  WQSP_GetLanguage(languageName, langExt);
  g_sLangExt = langExt;
  CString language = kFallbackLanguage;
  ConvertZOLMAToOsLanguage(langExt, &language);

  // The name of an unsaved copy may still belong to a set that the user has deleted.
  if (buffer.IsUnsavedCopy(logDevice)) return false;
  return ReadText(text, [&](char* place, DWORD* size) {
           return LogDeviceGetValueLang(logDevice, kValueDescText, language, place, size);
         }) == ERROR_SUCCESS;
}

bool HasProjectValues(const CRegBuffer& buffer, const CString& logDevice) {
  const CString subnet = buffer.Text(LogDeviceKey(logDevice), kValueSubnetNumber);
  return !subnet.IsEmpty() && subnet != kNoSubnet;
}

LogDeviceButtons ButtonsFor(const CRegBuffer& buffer, const CString& logDevice,
                            const CQ9IxaAcc& rights) {
  const bool mayChange = rights.CanChangeConfiguration();
  const bool lacksRights = !mayChange || rights.CurrentConfigurationNeedsLift;
  LogDeviceButtons buttons = {.lift = lacksRights && rights.CanBeLifted()};
  if (logDevice.IsEmpty()) return buttons;

  const CString ndi = NdiKey(logDevice);
  // A set that does not say whether it may be deleted can be deleted, but not copied.
  CString deletable;
  const bool isRegular = buffer.RegGetValue(ndi, kValueEnableDelete, &deletable) == ERROR_SUCCESS;

  buttons.properties = !buffer.Text(ndi, kValuePropSheet).IsEmpty();
  buttons.diagnosis = !buffer.Text(ndi, kValueDiagnosis).IsEmpty();
  buttons.copy = !lacksRights && isRegular && !IsTrue(buffer.Text(ndi, kValueDisableCopy));
  buttons.remove = mayChange && !EqualsNoCase(deletable, kFalse);
  buttons.standard = isRegular && EqualsNoCase(buffer.Text(ndi, kValueIsDefault), kFalse);
  return buttons;
}

// ---- Names that the user types ----

bool IsBlank(const CString& text) {
  CString rest = text;
  rest.TrimLeft();
  return rest.IsEmpty();
}

bool IsValidLogName(const CString& name) { return IsValidName(name, IDS_ADD_DELETE); }

// A temporary set would be swept away by the next repair of the configuration.
bool IsValidLogDeviceName(const CString& name) {
  return IsValidName(name, IDS_NONE) && !IsTempLogDevice(name) &&
         !ContainsNoCase(name, sLoadResString(IDS_ACTIVE));
}

bool IsSingleByteText(const CString& text, UINT codePage) {
  return !ContainsLeadByte(text.c_str(), codePage) && !Containskatakana(text.c_str(), codePage);
}
