#include "server/listener.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include "base/shared_security.h"
#include "framework/text.h"
#include "pipe/endpoints.h"
#include "server/dispatch.h"

namespace {

// A client that finds no free instance gives up at once, so a crowd must find enough of them.
constexpr int kFreeInstances = 32;
constexpr DWORD kRetryPause = 100;

// The server is the whole machine's, whichever user happened to start it: users may connect, and
// rights are checked for each request. But only the server's own account, LocalSystem and the
// administrators may add instances of the pipe, since a client takes whichever instance is free,
// and only they may change who that is. No one may come over the network.
constexpr DWORD kClientRights = FILE_GENERIC_READ | FILE_WRITE_DATA;
constexpr char kPipeAccess[] = "D:(D;;GA;;;NU)(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;%s)(A;;0x%lx;;;WD)";

const CString& PipeAccess() {
  static const CString access = [] {
    UniqueHandle token;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put());
    const CString own = AccountOf(token.Get());
    return own.IsEmpty() ? CString() : Format(kPipeAccess, own.c_str(), kClientRights);
  }();
  return access;
}

// A client trusts a server of another user only when it can read the server's program. Failing
// that, such clients refuse this server, and all others go on as before.
void LetClientsSeeWhoServes() {
  PACL processAccess = nullptr;
  UniqueLocal descriptor, users;
  if (GetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                      nullptr, &processAccess, nullptr, descriptor.Put()) != ERROR_SUCCESS ||
      !ConvertStringSidToSidA("AU", users.Put())) {
    return;
  }
  EXPLICIT_ACCESS_A query = {.grfAccessPermissions = PROCESS_QUERY_LIMITED_INFORMATION,
                             .grfAccessMode = GRANT_ACCESS,
                             .grfInheritance = NO_INHERITANCE,
                             .Trustee = {}};
  BuildTrusteeWithSidA(&query.Trustee, users.Get());
  UniqueLocal widened;
  if (SetEntriesInAclA(1, &query, processAccess, reinterpret_cast<PACL*>(widened.Put())) ==
      ERROR_SUCCESS) {
    SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                    nullptr, static_cast<PACL>(widened.Get()), nullptr);
  }
}

UniqueHandle CreateInstance(DWORD flags = 0) {
  UniqueLocal descriptor;
  // An empty text would make a descriptor without an access list, which lets everyone do anything.
  // Whatever failed before must not pass for the reason: a stale 5 would say that the pipe is
  // another's.
  if (PipeAccess().IsEmpty() || !ConvertStringSecurityDescriptorToSecurityDescriptorA(
                                    PipeAccess(), SDDL_REVISION_1, descriptor.Put(), nullptr)) {
    SetLastError(ERROR_INVALID_SECURITY_DESCR);
    return {};
  }
  SECURITY_ATTRIBUTES security = {sizeof security, descriptor.Get(), FALSE};
  return UniqueHandle(CreateNamedPipeA(
      kConfigurationPipe, PIPE_ACCESS_DUPLEX | flags,
      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
      PIPE_UNLIMITED_INSTANCES, kMaxMessageSize, kMaxMessageSize, 0, &security));
}

template <void (*Work)(UniqueHandle)>
DWORD WINAPI RunOnThread(void* handle) {
  Work(UniqueHandle(handle));
  return 0;
}

// Hands the pipe over to a new thread that runs `Work`. After a failure it is still the caller's.
template <void (*Work)(UniqueHandle)>
bool StartThread(UniqueHandle* pipe) {
  const UniqueHandle thread(CreateThread(nullptr, 0, RunOnThread<Work>, pipe->Get(), 0, nullptr));
  if (thread) pipe->Detach();
  return static_cast<bool>(thread);
}

enum class Received { kMessage, kOversized, kNothingMore };

// Of an oversized message only the beginning is kept, but all of it is taken from the pipe.
Received Receive(HANDLE pipe, MessageReader* request) {
  const std::span<BYTE> buffer = request->ReceiveBuffer();
  DWORD length = 0;
  bool whole = ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &length, nullptr);
  request->StartReading(length);
  if (whole) return Received::kMessage;

  while (!whole && GetLastError() == ERROR_MORE_DATA) {
    BYTE rest[kMaxMessageSize];
    whole = ReadFile(pipe, rest, sizeof rest, &length, nullptr);
  }
  return whole ? Received::kOversized : Received::kNothingMore;
}

bool Send(HANDLE pipe, const Reply& reply) {
  MessageWriter message;
  reply.WriteTo(&message);
  const std::span<const BYTE> bytes = message.Written();
  DWORD written = 0;
  return WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// No lock is held while reading or writing, so a client that stalls holds up only this thread.
void Serve(UniqueHandle pipe) {
  MessageReader request;
  Received received = Receive(pipe.Get(), &request);
  if (received == Received::kNothingMore) return;

  Client client(pipe.Get());
  for (; received != Received::kNothingMore; received = Receive(pipe.Get(), &request)) {
    const Reply reply = received == Received::kMessage ? Answer(&request, &client)
                                                       : RefusalOf(request.ReceiveBuffer().front());
    if (!Send(pipe.Get(), reply)) break;
  }
  Forget(&client);
}

void Accept(UniqueHandle pipe) {
  for (;;) {
    // Its failures need no handling: the client came early, or has gone already and the read says
    // so.
    ConnectNamedPipe(pipe.Get(), nullptr);
    UniqueHandle next = CreateInstance();
    while (!StartThread<Serve>(&pipe)) Sleep(kRetryPause);
    for (; !next; next = CreateInstance()) Sleep(kRetryPause);
    pipe = std::move(next);
  }
}

}  // namespace

Listening StartListening() {
  LetClientsSeeWhoServes();
  for (int count = 0; count < kFreeInstances; ++count) {
    UniqueHandle pipe = CreateInstance(count == 0 ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    if (count == 0 && !pipe) return FirstInstanceFailed(GetLastError());
    if (!pipe || !StartThread<Accept>(&pipe)) {
      return count > 0 ? Listening::kStarted : Listening::kFailed;
    }
  }
  return Listening::kStarted;
}
