#include "pipe/pipe_client.h"

#include <shellapi.h>

#include "base/resource_ids.h"
#include "base/shared_security.h"
#include "base/trace.h"
#include "framework/module.h"
#include "framework/text.h"
#include "pipe/endpoints.h"
#include "pipe/exchange.h"
#include "pipe/server_check.h"

namespace {

constexpr DWORD kOwnStartTimeout = 3'000;
constexpr DWORD kOtherStartTimeout = 20'000;

// All that a client does with the pipe. GENERIC_WRITE would take the right to create instances of
// it too, which the configuration server keeps to itself.
constexpr DWORD kPipeRights = FILE_GENERIC_READ | FILE_WRITE_DATA;

// Grants everything to everyone: client and server may run as different users.
class OpenSecurity {
 public:
  OpenSecurity() {
    InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&m_descriptor, TRUE, nullptr, FALSE);
  }
  SECURITY_ATTRIBUTES* Get() { return &m_attributes; }

 private:
  SECURITY_DESCRIPTOR m_descriptor;
  SECURITY_ATTRIBUTES m_attributes = {sizeof m_attributes, &m_descriptor, TRUE};
};

LONG StartHidden(const CString& path, const CString& workingFolder) {
  if (path.IsEmpty()) return ERROR_FILE_NOT_FOUND;
  SHELLEXECUTEINFOA start = {};
  start.cbSize = sizeof start;
  start.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  start.lpFile = path;
  start.lpDirectory = workingFolder.IsEmpty() ? nullptr : workingFolder.c_str();
  start.nShow = SW_HIDE;
  return ShellExecuteExA(&start) ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

PipeClient::PipeClient(const ServerTraits& server, HICON icon)
    : MessageWriter(server.format),
      MessageReader(server.format),
      m_server(server),
      m_pipeName(server.pipeName),
      m_icon(icon) {}

LONG PipeClient::CopyFolder(const char* folder, char (&path)[MAX_PATH]) {
  DWORD size = sizeof path;
  return CopyToCaller(folder, path, &size) ? ERROR_BUFFER_OVERFLOW : ERROR_SUCCESS;
}

LONG PipeClient::Initialize() {
  TraceCall trace("pipe=%s", m_pipeName);
  const LONG pipeError = get_pipe();
  // Whoever holds the pipe in the server's place keeps it: a server that we started could not
  // have it.
  if (!pipeError || m_refusedServer) return trace.Result(pipeError);

  const LONG eventResult = get_event();
  const ScopeExit closeEvent([this] { close_event(); });
  if (!m_startEvent) return trace.Result(m_server.reportsEventError ? eventResult : pipeError);

  const bool startIsOurs = eventResult != ERROR_ALREADY_EXISTS;
  if (startIsOurs) start_q9ixasrv(m_server.program);
  WaitForSingleObject(m_startEvent.Get(), startIsOurs ? kOwnStartTimeout : kOtherStartTimeout);
  return trace.Result(get_pipe());
}

BOOL PipeClient::Close() {
  m_connected = false;
  const UniqueHandle pipe = std::move(m_pipe);
  return pipe && DisconnectNamedPipe(pipe.Get());
}

LONG PipeClient::SetPipeName(const char* name) {
  const CString pipeName = name;
  if (pipeName.GetLength() >= MAX_PATH) return ERROR_BUFFER_OVERFLOW;
  m_pipeName = pipeName;
  return ERROR_SUCCESS;
}

LONG PipeClient::get_pipe() {
  if (m_pipe) return ERROR_SUCCESS;
  OpenSecurity security;
  m_refusedServer = false;
  while (!m_pipe) {
    m_pipe.Reset(CreateFileA(m_pipeName, kPipeRights, m_server.shareMode, security.Get(),
                             OPEN_EXISTING, 0, nullptr));
    if (m_pipe) break;
    const LONG error = GetLastError();
    if (error != ERROR_PIPE_BUSY || m_server.busyTimeout == 0) return error;
    if (!WaitNamedPipeA(m_pipeName, m_server.busyTimeout)) return WQSP_ERR_NO_FREE_PIPE;
  }
  if (const LONG refused = CheckServer()) return refused;
  m_connected = true;
  return ERROR_SUCCESS;
}

// Before the first request: until it has read one, a server cannot act in the client's name.
LONG PipeClient::CheckServer() {
  UniqueHandle process;
  const ServerFacts server = FactsOfServer(m_pipe.Get(), &process);
  if (MayServe(server, Locate(m_server.program).path, FactsOfCaller())) return ERROR_SUCCESS;

  // The image as it is: a look-alike of the code page would make it read as ours.
  const CString image = ToAnsi(server.image, WC_NO_BEST_FIT_CHARS);
  TRACE_ERROR("refused the server of %s: process %lu, %s, run by %s", m_pipeName.c_str(),
              server.processId, image.IsEmpty() ? "an unknown program" : image.c_str(),
              server.owner.IsEmpty() ? "an unknown account" : AccountName(server.owner).c_str());
  m_pipe.Reset();
  m_refusedServer = true;
  return ERROR_ACCESS_DENIED;
}

LONG PipeClient::get_event() {
  OpenSecurity security;
  close_event();
  m_startEvent.Reset(CreateEventA(security.Get(), TRUE, FALSE, kServerStartEvent));
  const LONG result = GetLastError();
  return m_startEvent && result != ERROR_ALREADY_EXISTS ? ERROR_SUCCESS : result;
}

LONG PipeClient::start_q9ixasrv(const char* file) {
  const Program program = Locate(file);
  if (const LONG error = StartHidden(program.path, program.workingFolder)) {
    TRACE_ERROR("cannot start %s, error %ld", file, error);
  }
  Sleep(m_server.startPause);
  return ERROR_SUCCESS;
}

void PipeClient::ResetBuffers() {
  Clear();
  StartReading(0);
}

LONG PipeClient::Send() {
  if (!m_pipe) return ERROR_INVALID_HANDLE;
  const std::span request = Written();
  DWORD written = 0;
  if (!WriteFile(m_pipe.Get(), request.data(), request.size(), &written, nullptr)) {
    return CloseAfterFailure();
  }
  return ERROR_SUCCESS;
}

LONG PipeClient::Receive() {
  StartReading(0);
  if (!m_pipe) return ERROR_INVALID_HANDLE;
  const std::span buffer = ReceiveBuffer();
  DWORD length = 0;
  if (!ReadFile(m_pipe.Get(), buffer.data(), buffer.size(), &length, nullptr)) {
    return CloseAfterFailure();
  }
  if (length == buffer.size()) DropRestOfReply();
  StartReading(length);
  return ERROR_SUCCESS;
}

LONG PipeClient::SendAndReceive() {
  LONG status = ERROR_SUCCESS;
  const LONG failure = PipeExchange::Transact(*this, kPlainReply, status);
  return failure ? failure : status;
}

LONG PipeClient::CloseAfterFailure() {
  const LONG error = GetLastError();
  TRACE_ERROR("lost %s, error %ld", m_pipeName.c_str(), error);
  Close();
  return error;
}

// What an oversized reply leaves in the pipe would pass for the reply to the next request.
void PipeClient::DropRestOfReply() {
  BYTE rest[kMaxMessageSize];
  DWORD count = 0;
  while (PeekNamedPipe(m_pipe.Get(), nullptr, 0, nullptr, &count, nullptr) && count > 0) {
    if (!ReadFile(m_pipe.Get(), rest, sizeof rest, &count, nullptr)) return;
  }
}

HICON LibraryIcon() { return LoadIconA(ResourceModule(), MAKEINTRESOURCEA(IDI_PANEL)); }
