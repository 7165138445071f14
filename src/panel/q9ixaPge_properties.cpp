// The Properties button of the Access Path page: a board's own library edits a working copy of the
// selected set, and the page takes the copy back when the library says OK.
#include <optional>
#include <utility>
#include <vector>

#include "base/names.h"
#include "base/trace.h"
#include "config/open_connections.h"
#include "panel/library_threads.h"
#include "panel/messages.h"
#include "panel/q9ixaPge.h"
#include "panel/q9ixatdx.h"
#include "q9ixatdx/registry.hpp"
#include "q9ixatdx/routed_registry.hpp"
#include "q9ixatdx/strings.hpp"
#include "q9ixatdx/values.hpp"
#include "services/Compatib_boards.h"
#include "services/q9ixaSS_definitions.h"
#include "services/q9ixaSS_libraries.h"
#include "services/running_mode.h"

namespace {

// The answer of a property library whose changes are to be kept
constexpr LONG kLibraryOk = IDOK;

constexpr char kValueNoOpenConnectionWarnings[] = "NoOCWarnings";
constexpr char kValueNeedsRestart[] = "NeedsRestart";
constexpr char kValueRegister[] = "WQSP_Register#";
constexpr char kUserDefinedBusParam[] = "3";
constexpr char kNoRegister[] = "0";

// A remote-access adapter's edits also reach the set through which the adapter is reached.
constexpr char kRemoteAdapterSet[] = "*_/RX Adapter-V612";
constexpr const char* kRemoteAdapterValues[] = {"Device", "L4_Timeout", "ComRate", "ComDriverName"};

using Values = std::vector<std::pair<CString, CString>>;

bool WarnsOfOpenConnections(const CString& logDevice, const CString& deviceId) {
  CString noWarnings;
  Q9RegGetValue(NdiKey(logDevice), kValueNoOpenConnectionWarnings, noWarnings);
  return !WQSP_Is27x3ProfibusBoard(deviceId) && !IsTrue(noWarnings);
}

bool NeedsRestart(const CString& deviceId) {
  CString needsRestart;
  return WQSP_GetBoardAttribute(deviceId, kValueNeedsRestart, &needsRestart) == ERROR_SUCCESS &&
         IsTrue(needsRestart);
}

// Where the library, and any program that it starts, finds the name of the set that it edits.
void PublishEditedSet(const CString& name) {
  if (Q9BRegKeyExists(HKEY_CURRENT_USER, kKeyWqsp, KEY_READ) != ERROR_SUCCESS) {
    Q9BRegCreateKey(HKEY_CURRENT_USER, kKeyWqsp);
  }
  Q9BRegSetValue(HKEY_CURRENT_USER, kKeyWqsp, kValueCurrentTempLogDevice, name);
}

// What the library has asked to spread over all sets of its board.
Values ReplicatedValues() {
  Values values;
  const CString key = LogDeviceKey(kReplicationLogDevice);
  if (WQSP_RegKeyExists(key, KEY_READ) != ERROR_SUCCESS) return values;
  CString name;
  CString value;
  for (DWORD index = 0; WQSP_RegGetEnumValue(key, index, &name, &value) == ERROR_SUCCESS; ++index) {
    values.emplace_back(name, value);
  }
  return values;
}

// Another board's values, or those of a library that was cancelled, must not be spread.
void DeleteReplication() { TempLogDevice(kReplicationLogDevice).Delete(); }

}  // namespace

void CPropPageDevice::OnButtonProperties() {
  const CString logDevice = SelectedLogDevice();
  TraceCall trace("logDevice=%s", logDevice);
  const ScopeExit focus([this] { m_btnProperties.SetFocus(); });
  const auto entry = EntryName::Parse(m_regBuffer.Text(NdiKey(logDevice), kValuePropSheet));
  if (logDevice.IsEmpty() || !entry) return;

  if (m_pUac->CanChangeConfiguration()) {
    EditWorkingCopy(logDevice, *entry);
    return;
  }
  // The library sees the set itself, and the server refuses what it would write.
  ShowReadOnlyNote(this, m_bReadOnlyWarning);
  const LONG answer = CallPropertyLibrary(*entry, logDevice, logDevice);
  if (answer == WQSP_ERR_CANT_START_DLL) {
    ReportMissingLibrary(*entry);
  } else {
    CarryRegisterOver(logDevice, logDevice);
  }
}

void CPropPageDevice::EditWorkingCopy(const CString& logDevice, const EntryName& entry) {
  const CString deviceId = m_regBuffer.Text(LogDeviceKey(logDevice), kValueDeviceId);
  CopyMarks marks = {.logDevice = logDevice};
  std::optional<bool> releasesProject;  // asked only about a set that is not in use
  CString text;
  CString caption;
  if (HasConfigurationOpenConnections(logDevice, &text, &caption)) {
    marks.onlyLook = true;
    if (WarnsOfOpenConnections(logDevice, deviceId)) {
      nMessageBox(this, text, caption, MB_OK | MB_ICONEXCLAMATION, 0, theApp.m_sLangExt[0]);
    }
  } else if (!IsConfigurationLockedByXdbParameters(logDevice, &text, &caption) &&
             IsConfigurationLockedApplication(logDevice, &text, &caption)) {
    releasesProject = nMessageBox(this, text, caption, MB_YESNO | MB_ICONEXCLAMATION,
                                  IDS_ASK_CHANGE_PROJECT_VALUES, theApp.m_sLangExt[0]) == IDYES;
  }

  TempLogDevice temp;
  if (const LONG result =
          CopyIntoTempLogDevice(m_regBuffer, logDevice, temp, CopiedValues::kEdited)) {
    ShowFailure(this, IDS_NO_TEMP_SET, result);
    return;
  }
  if (WQSP_Is48x3EthernetBoard(deviceId) && !m_pUac->CanInstallDrivers()) {
    marks.onlyLook = true;
    ShowReadOnlyNote(this, m_bReadOnlyWarning);
  }
  if (releasesProject == true) {
    LogDeviceSetValue(temp.Name(), kValueSubnetNumber, kNoSubnet);
    LogDeviceSetValue(temp.Name(), kValueBusParam, kUserDefinedBusParam);
  } else if (releasesProject == false) {
    marks.onlyLook = true;
  } else if (!g_bUpdateMode && g_bReadOnly) {
    marks.onlyLook = true;
    ShowReadOnlyNote(this, m_bReadOnlyWarning);
  }
  MarkWorkingCopy(temp.Name(), marks);

  DeleteReplication();
  const ScopeExit replicated(DeleteReplication);
  LONG answer = 0;
  bool keptObjects = false;
  {
    ChangeWatcher watcher(temp.Name());
    std::optional<FlushServer> flush;
    if (NeedsRestart(deviceId)) flush.emplace(m_regBuffer, temp.Name(), marks);
    answer = CallPropertyLibrary(entry, temp.Name(), logDevice);
    // The buffer is the page's again only once no flush can be running.
    if (flush) {
      flush->Stop();
      keptObjects = flush->KeptObjects();
    }
    watcher.Stop();
    TRACE_DETAIL("answer %ld after %d changes", answer, watcher.Changes());
  }

  if (answer == kLibraryOk) {
    TakeChanges(temp.Name(), logDevice, deviceId);
  } else if (answer == WQSP_ERR_CANT_START_DLL) {
    ReportMissingLibrary(entry);
  } else {
    CarryRegisterOver(temp.Name(), logDevice);
  }
  // A flush brought back what the configuration would not delete.
  if (keptObjects) DlgAktualisiere();
}

BOOL CPropPageDevice::HasConfigurationOpenConnections(const CString& strLogdevice, CString* pText,
                                                      CString* pCaption) const {
  *pText = sLoadResString(IDS_PROPERTIES_IN_USE);
  *pCaption = sLoadResString(IDS_WARNING);
  return OpenConnectionsOfLogDevice(strLogdevice) > 0;
}

// This panel keeps no set for the values of a configuration database.
BOOL CPropPageDevice::IsConfigurationLockedByXdbParameters(const CString& /*strLogdevice*/,
                                                           CString* pText,
                                                           CString* pCaption) const {
  *pText = sLoadResString(IDS_LOCKED_BY_DATABASE);
  *pCaption = sLoadResString(IDS_WARNING);
  return FALSE;
}

BOOL CPropPageDevice::IsConfigurationLockedApplication(const CString& strLogdevice, CString* pText,
                                                       CString* pCaption) const {
  *pText = sLoadResString(IDS_ASK_CHANGE_PROJECT_VALUES);
  *pCaption = sLoadResString(IDS_WARNING);
  return HasProjectValues(m_regBuffer, strLogdevice);
}

LONG CPropPageDevice::CallPropertyLibrary(const EntryName& entry, const CString& edited,
                                          const CString& logDevice) {
  PublishEditedSet(edited);
  return WQSP_LogDeviceCallDLL(m_pOwner ? m_pOwner->m_hWnd : nullptr, entry.library, entry.function,
                               edited, logDevice);
}

void CPropPageDevice::ReportMissingLibrary(const EntryName& entry) {
  ShowMessage(this, FormatResString(IDS_CANNOT_START_FILE, entry.library), IDS_ERROR,
              MB_OK | MB_ICONHAND, IDS_CANNOT_START_FILE);
}

// The library may count its runs in the set, also when it has changed nothing.
void CPropPageDevice::CarryRegisterOver(const CString& edited, const CString& logDevice) {
  CString count = kNoRegister;
  WQSP_LogDeviceGetNdi(edited, kValueRegister, &count);
  m_regBuffer.LogDeviceSetSubValue(logDevice, kValueRegister, count);
}

void CPropPageDevice::TakeChanges(const CString& temp, const CString& logDevice,
                                  const CString& deviceId) {
  TraceCall trace("temp=%s logDevice=%s", temp, logDevice);
  TakeWorkingCopy(m_regBuffer, temp, logDevice);

  const CString adapterKey = LogDeviceKey(kRemoteAdapterSet);
  if (EqualsNoCase(deviceId, kDeviceRemoteAdapter) &&
      Q9RegKeyExists(adapterKey, KEY_READ) == ERROR_SUCCESS) {
    m_regBuffer.WQSP_CopyLogdevToBuffer(temp, adapterKey);
    for (const char* name : kRemoteAdapterValues) {
      CString value;
      if (m_regBuffer.RegGetValue(LogDeviceKey(logDevice), name, &value) == ERROR_SUCCESS) {
        m_regBuffer.RegSetValue(adapterKey, name, value, true);
      }
    }
  }

  const Values replicated = ReplicatedValues();
  CString board;
  if (!replicated.empty() && WQSP_LogDeviceGetValue(temp, kValueDeviceId, &board) == 0 &&
      !board.IsEmpty()) {
    for (const CString& each : m_regBuffer.LogDevices()) {
      if (!EqualsNoCase(m_regBuffer.Text(LogDeviceKey(each), kValueDeviceId), board)) continue;
      for (const auto& [name, value] : replicated) m_regBuffer.LogDeviceSetValue(each, name, value);
    }
  }
  LogDeviceEnableButtons(logDevice);
}
