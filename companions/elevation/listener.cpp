#include "elevation/listener.h"

#include <windows.h>

#include <objbase.h>

#include "elevation/raised_panel.h"
#include "framework/handle.h"
#include "pipe/codec.h"
#include "pipe/endpoints.h"
#include "pipe/requests.h"

namespace {

constexpr DWORD kRetryPause = 100;

// The default security of a pipe lets only its owner, the user who started the server, and
// administrators write to it: nobody else can have a consent request put before this user.
UniqueHandle CreateInstance(DWORD flags = 0) {
  return UniqueHandle(CreateNamedPipeA(
      kElevationPipe, PIPE_ACCESS_DUPLEX | flags,
      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
      PIPE_UNLIMITED_INSTANCES, kMaxAnsiMessageSize, kMaxAnsiMessageSize, 0, nullptr));
}

LONG Answer(MessageReader& request) {
  BYTE code = ReqNone;
  if (request.GetByte(code)) return ERROR_INVALID_PARAMETER;
  switch (code) {
    case ReqPing:
      return ERROR_SUCCESS;
    case ReqRunOnlinePanel: {
      PanelRequest panel;
      const LONG error = ReadPanelRequest(request, panel);
      return error ? error : StartRaisedPanel(panel);
    }
    default:
      return ERROR_NOT_SUPPORTED;
  }
}

enum class Received { kMessage, kOversized, kNothingMore };

// Of an oversized message nothing is kept, but all of it is taken from the pipe.
Received Receive(HANDLE pipe, MessageReader& request) {
  const std::span<BYTE> buffer = request.ReceiveBuffer();
  DWORD length = 0;
  bool whole = ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &length, nullptr);
  request.StartReading(length);
  if (whole) return Received::kMessage;
  while (!whole && GetLastError() == ERROR_MORE_DATA) {
    BYTE rest[kMaxAnsiMessageSize];
    whole = ReadFile(pipe, rest, sizeof rest, &length, nullptr);
  }
  return whole ? Received::kOversized : Received::kNothingMore;
}

bool Reply(HANDLE pipe, LONG status) {
  MessageWriter reply(MessageFormat::kAnsi);
  reply.PutByte(kReplyMarker);
  reply.PutDword(static_cast<DWORD>(status));
  const std::span<const BYTE> bytes = reply.Written();
  DWORD written = 0;
  return WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

DWORD WINAPI Serve(void* handle) {
  const UniqueHandle pipe(handle);
  // The shell may hand the start to extensions that need it.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  MessageReader request(MessageFormat::kAnsi);
  for (Received received; (received = Receive(pipe.Get(), request)) != Received::kNothingMore;) {
    const LONG status = received == Received::kMessage ? Answer(request) : ERROR_BUFFER_OVERFLOW;
    if (!Reply(pipe.Get(), status)) break;
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}

// A spare instance waits beside the one being connected, so that two panels that come at once
// both find one.
DWORD WINAPI Accept(void* handle) {
  UniqueHandle pipe(handle);
  UniqueHandle spare = CreateInstance();
  for (;;) {
    // Its failures need no handling: the client came early, or has gone already and the read says
    // so.
    ConnectNamedPipe(pipe.Get(), nullptr);
    while (!UniqueHandle(CreateThread(nullptr, 0, Serve, pipe.Get(), 0, nullptr))) {
      Sleep(kRetryPause);
    }
    pipe.Detach();
    for (; !spare; spare = CreateInstance()) Sleep(kRetryPause);
    pipe = std::move(spare);
    spare = CreateInstance();
  }
}

}  // namespace

Listening Listen() {
  UniqueHandle pipe = CreateInstance(FILE_FLAG_FIRST_PIPE_INSTANCE);
  if (!pipe) return FirstInstanceFailed(GetLastError());
  const UniqueHandle thread(CreateThread(nullptr, 0, Accept, pipe.Get(), 0, nullptr));
  if (thread) pipe.Detach();
  return thread ? Listening::kStarted : Listening::kFailed;
}
