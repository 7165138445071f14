#include "pipe/Q9IxaMailSlot.h"

#include "base/names.h"
#include "base/q9reg.h"
#include "base/safe_search.h"
#include "framework/once.h"
#include "pipe/endpoints.h"

namespace {

constexpr ServerTraits kServer = {.pipeName = kConfigurationPipe, .program = kConfigurationServer};

constexpr char kPipeMutexName[] = "Q9RTK_IXAAPI_64_WOW_MUTEX";
constexpr char kListMutexName[] = "LISTQ9RTK_IXAAPI_64_WOW_MUTEX_LIST";
constexpr char kCreationMutexPrefix[] = "Q9IXAPIPE_MTX__INI_";

constexpr char kProductFolderVariable[] = "%Keldaro_BVX%";
constexpr char kProductSubFolder[] = R"(\Automation\Keldaro BVX)";
constexpr char kProgramsSubFolder[] = R"(\bin)";
constexpr DWORD kMaxVariableSize = 32767;

Once<PipeMutex> g_creationMutex;

PipeMutex& CreationMutex() {
  return g_creationMutex.Get([] { return PipeMutex::OfProcess(kCreationMutexPrefix); });
}

LONG GetProductFolder(CString& folder) {
  const DWORD size = ExpandEnvironmentStringsA(
      kProductFolderVariable, folder.GetBuffer(kMaxVariableSize), kMaxVariableSize);
  folder.ReleaseBuffer();
  if (size > 0 && size <= kMaxVariableSize && !EqualsNoCase(folder, kProductFolderVariable)) {
    return ERROR_SUCCESS;
  }
  const LONG result = Q9RegGetValue(kKeySharedFolder, kValueSharedPath, folder);
  folder += kProductSubFolder;
  return result;
}

}  // namespace

CQ9IxaMailSlot::CQ9IxaMailSlot(HICON icon)
    : PipeClient(kServer, icon),
      m_pipeMutex(PipeMutex::OfMachine(kPipeMutexName)),
      m_listMutex(PipeMutex::OfMachine(kListMutexName)) {}

LONG CQ9IxaMailSlot::LockIni() { return CreationMutex().Lock(); }
LONG CQ9IxaMailSlot::UnlockIni() { return CreationMutex().Unlock(); }

LONG CQ9IxaMailSlot::get_common_file_path(char (&path)[MAX_PATH]) {
  CString folder;
  if (const LONG error = GetProductFolder(folder)) return error;
  return CopyFolder(folder + kProgramsSubFolder, path);
}

PipeClient::Program CQ9IxaMailSlot::Locate(const char* file) const { return {FindProgram(file)}; }
