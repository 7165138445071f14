#include "services/q9ixaSS_libraries.h"

#include "base/resource_ids.h"
#include "base/resource_text.h"
#include "base/safe_search.h"
#include "base/trace.h"
#include "framework/text.h"
#include "q9ixatdx/strings.hpp"
#include "services/message.h"

namespace {

constexpr char kEntrySeparators[] = ", ;";
constexpr char kProgramExtension[] = ".exe";

void ReportCannotStart(const CString& file, UINT captionId) {
  ShowServiceMessage(FormatResString(IDS_CANNOT_START_FILE, file), captionId, MB_ICONERROR | MB_OK,
                     IDS_CANNOT_START_FILE);
}

// The command line without its arguments, as far as those can be told.
CString ProgramOf(const CString& commandLine) {
  const int extension = commandLine.Find(kProgramExtension);
  return extension < 0 ? commandLine : commandLine.Left(extension) + kProgramExtension;
}

}  // namespace

std::optional<EntryName> EntryName::Parse(const CString& value) {
  const int separator = value.FindOneOf(kEntrySeparators);
  if (separator < 0) return {};
  return EntryName{value.Left(separator), value.Mid(separator + 1)};
}

LONG WQSP_DllLoad(const char* lpszLibrary, HINSTANCE* library, UINT captionId) {
  TraceCall trace("lpszLibrary=%s", lpszLibrary);
  const HINSTANCE loaded = IsEmpty(lpszLibrary) ? nullptr : LoadLibrarySafely(lpszLibrary).Detach();
  if (library) *library = loaded;
  if (loaded) return trace.Result(ERROR_SUCCESS);

  TRACE_ERROR("not loaded, error %lu", GetLastError());
  if (captionId != 0) ReportCannotStart(lpszLibrary, captionId);
  return trace.Result(WQSP_ERR_CANT_FIND_DLL);
}

LONG WQSP_LogDeviceCallDLL(HWND owner, const char* lpszLibrary, const char* lpszEntry,
                           const char* lpszLogDevice, const char* lpszCaption) {
  TraceCall trace("lpszLibrary=%s lpszEntry=%s lpszLogDevice=%s", lpszLibrary, lpszEntry,
                  lpszLogDevice);
  const CString caption = FormatResString(IDS_PROPERTIES_CAPTION, lpszCaption);
  const LoadedEntry<Q9_PROPERTY_ENTRY> entry({lpszLibrary, lpszEntry});
  return trace.Result(entry ? entry(owner, lpszLogDevice, caption) : WQSP_ERR_CANT_START_DLL);
}

LONG WQSP_DLL_AddPage(const char* lpszLibrary, const char* lpszEntry, CPropertySheet* sheet) {
  TraceCall trace("lpszLibrary=%s lpszEntry=%s", lpszLibrary, lpszEntry);
  LoadedEntry<Q9_PAGE_ENTRY> entry({lpszLibrary, lpszEntry}, IDS_ERROR);
  if (!entry) return trace.Result(entry.Result());
  // The pages that it adds live in the library.
  entry.KeepLoaded();
  return trace.Result(entry(sheet));
}

LONG WQSP_ExeStart(const char* lpszCommandLine, DWORD creationFlags, PROCESS_INFORMATION* process) {
  TraceCall trace("lpszCommandLine=%s creationFlags=0x%lx", lpszCommandLine, creationFlags);
  if (!lpszCommandLine || !process) return trace.Result(ERROR_INVALID_PARAMETER);

  CString commandLine = lpszCommandLine;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  if (CreateProcessA(nullptr, commandLine.GetBuffer(0), nullptr, nullptr, TRUE, creationFlags,
                     nullptr, nullptr, &startup, process)) {
    return trace.Result(ERROR_SUCCESS);
  }
  TRACE_ERROR("not started, error %lu", GetLastError());
  ReportCannotStart(ProgramOf(lpszCommandLine), IDS_ERROR);
  return trace.Result(WQSP_ERR_CANT_START_PROGRAM);
}
