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
  ServerFacts facts;
  if (!GetNamedPipeServerProcessId(pipe, &facts.processId)) return facts;
  const UniqueHandle process(
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, facts.processId));
  // A process that has ended may have handed its pipe on, and its id may name another by now.
  DWORD exitCode = 0;
  if (!process || !GetExitCodeProcess(process.Get(), &exitCode) || exitCode != STILL_ACTIVE) {
    return facts;
  }

  UniqueHandle token;
  const bool hasToken = OpenProcessToken(process.Get(), TOKEN_QUERY, token.Put());
  facts.program = ProgramOf(process.Get());
  facts.account = hasToken ? AccountOf(token.Get()) : CString();
  facts.isAdministrator = IsAdmin(process.Get()) != FALSE;
  return facts;
}

bool MayServe(const ServerFacts& server, const char* expectedProgram,
              const CString& clientAccount) {
  if (IsSameFile(server.program, expectedProgram)) return true;
  if (server.isAdministrator || server.account == kLocalSystem) return true;
  return !server.account.IsEmpty() && server.account == clientAccount;
}
