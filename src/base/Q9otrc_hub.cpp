#include "base/Q9otrc_hub.h"

#include <shlobj.h>

#include "base/Q9otrc_settings.h"
#include "base/names.h"
#include "framework/handle.h"
#include "framework/module.h"

namespace {

constexpr char kLibraryPath[] = R"(\Vormant\Automation\TrcHub\bin\Q9TrcHubX.dll)";
constexpr char kSettingsPath[] = R"(\q9rtk\meta\trace\Settings\)";
constexpr char kSettingsFile[] = "Q9kqw_TraceSettings.xml";
constexpr char kMetaInfoFile[] = "Q9kqw_TraceMetaInfo.xml";
constexpr char kVersion[] = "1.0.0.0";
constexpr DWORD kCommandSettingsChanged = 2;
constexpr wchar_t kFileWriter[] = L"Q9kqw_TraceWriterFile";

constexpr char kEventSource[] = "Q9otrc.c";
constexpr WORD kEventCategory = 1;
constexpr int kLongestEventText = 255;
constexpr DWORD kEventNoLibrary = 0xC0001400;
constexpr DWORD kEventNoFunction = 0xC0001401;
constexpr DWORD kEventCallFailed = 0x80001402;

struct HubRecord {
  BYTE kind[2] = {0x00, 0x47};
  WORD length = 0;
  char line[TraceLineBuffer::kCapacity];
};

struct Hub {
  UniqueLibrary library;
  HubTraceOpenA* open = nullptr;
  HubTraceWrite* write = nullptr;
  HubTraceCommand* command = nullptr;
  HubTraceClose* close = nullptr;
  HANDLE handle = nullptr;
};

Hub g_hub;
bool g_isUsable = true;
bool g_failureReported = false;

void Q9TRC_ReportEvent(WORD type, DWORD eventId, CStringList texts) {
  const Owned<HANDLE, DeregisterEventSource> log(RegisterEventSourceA(nullptr, kEventSource));
  if (!log) return;
  std::vector<const char*> strings;
  for (CString& text : texts) strings.push_back(text = text.Left(kLongestEventText));
  ReportEventA(log.Get(), type, kEventCategory, eventId, nullptr, static_cast<WORD>(strings.size()),
               0, strings.data(), nullptr);
}

void GiveUp(DWORD eventId, const char* missing) {
  g_isUsable = false;
  Q9TRC_ReportEvent(EVENTLOG_ERROR_TYPE, eventId, {missing});
}

// Once only, or a broken hub would flood the event log.
void ReportFailedCall(const char* function, std::string_view line) {
  if (std::exchange(g_failureReported, true)) return;
  Q9TRC_ReportEvent(EVENTLOG_ERROR_TYPE, kEventCallFailed, {function, std::string(line)});
}

template <class Function>
void Bind(Function*& entry, const char* name) {
  entry = FindEntry<Function>(g_hub.library.Get(), name);
  if (!entry) GiveUp(kEventNoFunction, name);
}

CString CommonFilesFolder() {
  char folder[MAX_PATH] = {};
  SHGetSpecialFolderPathA(nullptr, folder, CSIDL_PROGRAM_FILES_COMMON, FALSE);
  return folder;
}

// A shared path that is missing, empty or no text leaves the common folder: the settings would
// otherwise be looked for from the root of the current drive.
CString SettingsFolder() {
  const std::optional<CString> shared = Q9TRC_RegGetString(kKeySharedFolder, kValueSharedPath);
  return (shared && !shared->IsEmpty() ? *shared : CommonFilesFolder() + R"(\Vormant)") +
         kSettingsPath;
}

}  // namespace

void Q9TRC_HubLoad() {
  if (!g_isUsable || g_hub.library) return;
  const CString folder = CommonFilesFolder();
  // Without its folder the path would lead to the root of the current drive.
  if (!folder.IsEmpty()) g_hub.library.Reset(LoadLibraryA(folder + kLibraryPath));
  if (!g_hub.library) return GiveUp(kEventNoLibrary, folder + kLibraryPath);

  Bind(g_hub.open, "TraceOpenA");
  Bind(g_hub.write, "TraceWrite");
  Bind(g_hub.command, "TraceCommand");
  Bind(g_hub.close, "TraceClose");
  if (!g_isUsable) g_hub = {};
}

void Q9TRC_HubWrite(std::string_view line) {
  if (!g_hub.library) return;
  if (!g_hub.handle &&
      g_hub.open(kMetaInfoFile, kSettingsFile, SettingsFolder(), 0, kVersion, &g_hub.handle) != 0) {
    g_hub.handle = nullptr;
    ReportFailedCall("TraceOpenA", line);
  }
  if (!g_hub.handle) return;

  HubRecord record;
  record.length = static_cast<WORD>(line.copy(record.line, sizeof record.line));
  if (g_hub.write(g_hub.handle, 0, 0, 1, &record, offsetof(HubRecord, line) + record.length) != 0) {
    ReportFailedCall("TraceWrite", line);
  }
}

void Q9TRC_HubSettingsChanged() {
  if (g_hub.library) g_hub.command(g_hub.handle, kCommandSettingsChanged, kFileWriter);
}

void Q9TRC_HubUnload() {
  if (g_hub.handle) g_hub.close(g_hub.handle);
  g_hub = {};
}
