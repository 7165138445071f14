// The plausibility check, which repairs the configuration, and the replication set, which it
// sweeps.
#include <string_view>

#include "base/multi_sz_list.h"
#include "base/names.h"
#include "base/q9reg.h"
#include "base/trace.h"
#include "config/lists.h"
#include "config/temp_sets.h"
#include "config/values.h"
#include "pipe/connection.h"
#include "q9ixatdx/maintenance.hpp"
#include "q9ixatdx/routed_registry.hpp"
#include "q9ixatdx/strings.hpp"
#include "services/q9ixaSS_board_model.h"
#include "services/q9ixaSS_definitions.h"
#include "services/q9ixaSS_mapping.h"
#include "services/q9ixadlg_reports.h"

namespace {

constexpr char kValueOnceMapped[] = "OnceMapped";
constexpr DWORD kListCapacity = 4096;
constexpr int kInfFolders = 20;

CStringList BoardDefinitions() {
  char run[kListCapacity] = {};
  DWORD length = sizeof run;
  const LONG result = WithMailSlot(
      [&](CQ9IxaMailSlot& slot) { return slot.SendTemplateGetList(kFolderBoards, run, &length); });
  if (result == ERROR_SUCCESS) return CMultiSzList(run, length).m_list;

  CStringList definitions;
  for (CString name; !WQSP_RegGetEnumKey(kKeyBoardDefinitions, definitions.size(), &name);) {
    definitions.push_back(name);
  }
  return definitions;
}

void NumberBoards(const CString& deviceId) {
  CString alias;
  if (WQSP_GetBoardAttribute(deviceId, kValueAlias, &alias) != ERROR_SUCCESS) return;
  CString number;
  DWORD index = 0;
  while (WQSP_BoardGetEnum(deviceId, index, nullptr, &number, TRUE, nullptr) == ERROR_SUCCESS) {
    ++index;
  }
}

void CheckAssignment(const CString& logName) {
  const CString set = RegText(sKeyConcat(kKeyLogNames, logName), kValueLogDevice);
  if (set.IsEmpty()) return;
  if (IsLogDeviceMissing(set)) {
    TRACE_DETAIL("'%s' pointed to the missing set '%s'", logName.c_str(), set.c_str());
    LogNameSetLogDevice(logName, "");
    return;
  }
  ReportUnseenAssignment(logName, set);
}

// A missing value reads as empty. False when it is not known what the value holds.
bool ReadLogNameValue(const CString& logName, const char* name, CString& value) {
  const LONG result = WQSP_LogNameGetValue(logName, name, value);
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

bool AssignOnlyFittingSet(const CString& logName, CStringList sets) {
  CString netType;
  WQSP_LogNameGetValue(logName, kValueDefaultNetType, netType);
  std::erase_if(sets, [&](const CString& set) { return !FitsNetType(set, netType); });
  return sets.size() == 1 && LogNameSetLogDevice(logName, sets[0]) == ERROR_SUCCESS;
}

// The mark keeps us from assigning an access point again that the user has cleared.
void MapOnce(const CString& logName, const CStringList& sets) {
  CString onceMapped;
  CString assigned;
  if (!ReadLogNameValue(logName, kValueOnceMapped, onceMapped) || IsTrue(onceMapped)) return;
  if (!ReadLogNameValue(logName, kValueLogDevice, assigned)) return;
  if (!assigned.IsEmpty() || AssignOnlyFittingSet(logName, sets)) {
    LogNameSetValue(logName, kValueOnceMapped, kTrue);
  }
}

// We may run with raised rights in a folder that the user can change, so a junction is never
// followed. While we hold the folder, nobody can put one in its place.
bool DeleteFirstInfFile(const CString& folder) {
  const UniqueHandle held(CreateFileA(folder, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
  if (!held || (GetFileAttributesA(folder) & FILE_ATTRIBUTE_REPARSE_POINT)) return false;

  WIN32_FIND_DATAA found;
  const Owned<HANDLE, FindClose> search(FindFirstFileA(folder + "\\*.inf", &found));
  if (!search) return false;
  const CString file = folder + '\\' + found.cFileName;
  SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(file);
  return true;
}

// Installing a driver leaves its INF file in a numbered folder.
void DeleteInfFolders() {
  char temp[MAX_PATH];
  const DWORD length = GetTempPathA(sizeof temp, temp);
  if (length == 0 || length >= sizeof temp) return;
  for (int number = 0; number < kInfFolders; ++number) {
    const CString folder = Format("%sINF_%i", temp, number);
    if (DeleteFirstInfFile(folder)) RemoveDirectoryA(folder);
  }
}

void DeleteTemporarySets(const CStringList& sets) {
  for (const CString& set : sets) {
    if (std::string_view(set.c_str()).starts_with(kTempLogDevicePrefix)) LogDeviceDelTemp(set);
  }
}

}  // namespace

LONG WQSP_Plausibilitaet(int bCorrect) {
  TraceCall trace("bCorrect=%d", bCorrect);

  TRACE_DETAIL("a board for every parameter set");
  CStringList sets;
  ListLogDevices(sets, ListEnd::kAnyRefusal, kListCapacity);
  for (const CString& set : sets) {
    if (LacksBoard(set)) TRACE_DETAIL("the set '%s' has no board", set.c_str());
  }

  TRACE_DETAIL("a number for every board");
  for (const CString& deviceId : BoardDefinitions()) NumberBoards(deviceId);

  TRACE_DETAIL("the assignments of the access points");
  CStringList logNames;
  ListLogNames(logNames, ListEnd::kAnyRefusal, kListCapacity);
  for (const CString& logName : logNames) CheckAssignment(logName);
  if (!bCorrect) return trace.Result(ERROR_SUCCESS);

  TRACE_DETAIL("correcting the assignments");
  for (const CString& logName : logNames) MapOnce(logName, sets);

  TRACE_DETAIL("deleting temporary files and sets");
  DeleteInfFolders();
  DeleteTemporarySets(sets);

  TRACE_DETAIL("nothing else to correct");
  return trace.Result(ERROR_SUCCESS);
}

LONG Plausibilitaet(int bCorrect) { return WQSP_Plausibilitaet(bCorrect); }

LONG WQSP_ReplicateEntry(const char* lpszEntryName, const char* lpszEntryValue) {
  TraceCall trace("lpszEntryName=%s lpszEntryValue=%s", lpszEntryName, lpszEntryValue);
  const CString key = KeyOfSet(kReplicationLogDevice);
  if (LogDeviceExists(kReplicationLogDevice, 0) != ERROR_SUCCESS) {
    TRACE_DETAIL("create Repl-Key=%s", key.c_str());
    WQSP_RegCreateKey(key);
  }
  return trace.Result(WQSP_RegSetValue(key, lpszEntryName, lpszEntryValue));
}
