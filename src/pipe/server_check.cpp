#include "pipe/server_check.h"

#include "base/Compatib.h"
#include "base/safe_search.h"
#include "base/shared_security.h"
#include "framework/handle.h"

namespace {

constexpr DWORD kMaxPathLength = 32'767;

CString ProgramOf(HANDLE process) {
  CString path;
  DWORD size = kMaxPathLength;
  const bool known = QueryFullProcessImageNameA(process, 0, path.GetBuffer(size), &size);
  path.ReleaseBuffer();
  return known ? path : CString();
}

}  // namespace

ServerFacts FactsOfServer(HANDLE pipe) {
  ULONG id = 0;
  if (!GetNamedPipeServerProcessId(pipe, &id)) return {};
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!process) return {};

  UniqueHandle token;
  const bool hasToken = OpenProcessToken(process.Get(), TOKEN_QUERY, token.Put());
  return {.program = ProgramOf(process.Get()),
          .account = hasToken ? AccountOf(token.Get()) : CString(),
          .isAdministrator = IsAdmin(process.Get()) != FALSE};
}

bool MayServe(const ServerFacts& server, const char* expectedProgram,
              const CString& clientAccount) {
  if (IsSameFile(server.program, expectedProgram)) return true;
  if (server.isAdministrator || server.account == kLocalSystem) return true;
  return !server.account.IsEmpty() && server.account == clientAccount;
}
