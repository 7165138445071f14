#include "pipe/Q9ixaAdmMailSlot.h"

#include "base/safe_search.h"
#include "framework/once.h"
#include "pipe/Q9IxaMailSlot.h"
#include "pipe/endpoints.h"

namespace {

constexpr ServerTraits kServer = {.pipeName = kAdminPipe, .program = kAdminServer};

constexpr char kPipeMutexPrefix[] = "Q9IXAADMPIPE_MTX_";
constexpr char kListMutexPrefix[] = "Q9IXAADMPIPE_MTX__LIST_";
constexpr char kCreationMutexPrefix[] = "Q9IXAADMPIPE_MTX__INI_";

Once<PipeMutex> g_creationMutex;

PipeMutex& CreationMutex() {
  return g_creationMutex.Get([] { return PipeMutex::OfProcess(kCreationMutexPrefix); });
}

}  // namespace

CQ9IxaAdmMailSlot::CQ9IxaAdmMailSlot(HICON icon)
    : PipeClient(kServer, icon),
      m_pipeMutex(PipeMutex::OfProcess(kPipeMutexPrefix)),
      m_listMutex(PipeMutex::OfProcess(kListMutexPrefix)) {}

LONG CQ9IxaAdmMailSlot::LockIni() { return CreationMutex().Lock(); }
LONG CQ9IxaAdmMailSlot::UnlockIni() { return CreationMutex().Unlock(); }

LONG CQ9IxaAdmMailSlot::get_common_file_path(char (&path)[MAX_PATH]) {
  return CQ9IxaMailSlot::get_common_file_path(path);
}

PipeClient::Program CQ9IxaAdmMailSlot::Locate(const char* file) const {
  char folder[MAX_PATH];
  if (get_common_file_path(folder) == ERROR_SUCCESS) {
    const CString path = FindInFolder(folder, file);
    if (!path.IsEmpty()) return {path, folder};
  }
  return {FindProgram(file)};
}

LONG CQ9IxaAdmMailSlot::SendPing() { return PipeExchange(*this, &m_pipeMutex, ReqPing).Take(); }

LONG CQ9IxaAdmMailSlot::SendRunOnlinePanel(const char* logName, const char* netType, DWORD mode,
                                           const char* commandLine) {
  return PipeExchange(*this, nullptr, ReqRunOnlinePanel)
      .Put(logName, netType, mode, commandLine)
      .Take();
}

LONG CQ9IxaAdmMailSlot::SendRunEpromPanel() {
  return PipeExchange(*this, nullptr, ReqRunEpromPanel).Take();
}

LONG CQ9IxaAdmMailSlot::SendWQSP_KonvertirungVersion() {
  return PipeExchange(*this, nullptr, ReqKonvertirungVersion).Take();
}

LONG CQ9IxaAdmMailSlot::SendWQSP_KonvertirungSetup() {
  return PipeExchange(*this, nullptr, ReqKonvertirungSetup).Take();
}

LONG CQ9IxaAdmMailSlot::SendInstallWdmDriver(const char* first, const char* second,
                                             const char* third, DWORD flags) {
  return PipeExchange(*this, nullptr, ReqInstallWdmDriver).Put(first, second, third, flags).Take();
}

LONG CQ9IxaAdmMailSlot::SendServiceUpdateLinks() {
  return PipeExchange(*this, nullptr, ReqServiceUpdateLinks).Take();
}
