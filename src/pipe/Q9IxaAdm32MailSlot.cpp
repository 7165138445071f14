#include "pipe/Q9IxaAdm32MailSlot.h"

#include "base/q9reg.h"
#include "base/safe_search.h"
#include "base/trace.h"
#include "pipe/endpoints.h"
#include "pipe/exchange.h"

namespace {

constexpr ServerTraits kServer = {.pipeName = kElevationPipe,
                                  .program = kElevationServer,
                                  .format = MessageFormat::kAnsi,
                                  .shareMode = 0,
                                  .busyTimeout = 6'000,
                                  .startPause = 0,
                                  .reportsEventError = true};

constexpr char kKeySharedTools[] = R"(SOFTWARE\VORMANT\Shared Tools\Q9RTK)";
constexpr char kValuePath[] = "Path";

}  // namespace

CQ9IxaAdm32MailSlot::CQ9IxaAdm32MailSlot(HICON icon) : PipeClient(kServer, icon) {}

LONG CQ9IxaAdm32MailSlot::get_shared_tools_path(char (&path)[MAX_PATH]) {
  CString folder;
  if (const LONG error = Q9RegGetValue(kKeySharedTools, kValuePath, folder)) return error;
  return CopyFolder(folder, path);
}

// This program gets raised rights, so it never comes from a folder that PATH merely happens to
// name.
PipeClient::Program CQ9IxaAdm32MailSlot::Locate(const char* file) const {
  char registered[MAX_PATH];
  if (get_shared_tools_path(registered) == ERROR_SUCCESS) {
    const CString path = FindInFolder(registered, file);
    if (!path.IsEmpty()) return {path, registered};
  }
  return {FindInFolder(OwnFolder(), file), OwnFolder()};
}

LONG CQ9IxaAdm32MailSlot::SendPing() { return PipeExchange(*this, nullptr, ReqPing).Take(); }

LONG CQ9IxaAdm32MailSlot::SendRunOnlinePanel(const char* logName, const char* netType, DWORD mode,
                                             const char* commandLine) {
  return PipeExchange(*this, nullptr, ReqRunOnlinePanel)
      .Put(logName, netType, mode, commandLine)
      .Take();
}

LONG CQ9IxaAdm32MailSlot::SendRunEpromPanel() {
  return PipeExchange(*this, nullptr, ReqRunEpromPanel).Take();
}

LONG CQ9IxaAdm32MailSlot::SendWQSP_KonvertirungVersion() {
  return PipeExchange(*this, nullptr, ReqKonvertirungVersion).Take();
}

LONG CQ9IxaAdm32MailSlot::SendWQSP_KonvertirungSetup() {
  return PipeExchange(*this, nullptr, ReqKonvertirungSetup).Take();
}

LONG WQSP_GetAdmMailSlot() {
  TraceCall trace("");
  if (g_pAdmMailSlot) return trace.Result(ERROR_SUCCESS);

  auto slot = std::make_unique<CQ9IxaAdm32MailSlot>(LibraryIcon());
  if (const LONG failure = ConnectAndPing(*slot)) return trace.Result(failure);
  g_pAdmMailSlot = std::move(slot);
  return trace.Result(ERROR_SUCCESS);
}
