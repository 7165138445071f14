#include "server/client.h"

#include <algorithm>
#include <cstdlib>

#include "q9ixatdx/results.h"
#include "server/key.h"
#include "server/layout.h"

namespace {

constexpr DWORD kTokenRights = TOKEN_QUERY | TOKEN_IMPERSONATE;

void Revert() {
  // To go on would serve everyone under one client's account.
  if (!RevertToSelf()) std::abort();
}

// Runs `test` under the account of `token`. False, too, when that account cannot be taken on.
bool PassesAs(const UniqueHandle& token, const auto& test) {
  if (!SetThreadToken(nullptr, token.Get())) return false;
  const ScopeExit revert(Revert);
  return test();
}

bool GetPipeToken(HANDLE pipe, UniqueHandle* token) {
  if (!ImpersonateNamedPipeClient(pipe)) return false;
  const ScopeExit revert(Revert);
  return OpenThreadToken(GetCurrentThread(), kTokenRights, TRUE, token->Put());
}

DWORD GetProcessToken(HANDLE pipe, UniqueHandle* token) {
  ULONG id = 0;
  if (!GetNamedPipeClientProcessId(pipe, &id)) return GetLastError();
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, id));
  UniqueHandle primary;
  if (!process || !OpenProcessToken(process.Get(), TOKEN_DUPLICATE, primary.Put()) ||
      !DuplicateTokenEx(primary.Get(), kTokenRights, nullptr, SecurityImpersonation,
                        TokenImpersonation, token->Put())) {
    return GetLastError();
  }
  return ERROR_SUCCESS;
}

// A name without a namespace belongs to the terminal session of whoever uses it.
Text NameInSession(const Text& name, ULONG session) {
  DWORD own = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &own);
  constexpr std::wstring_view kLocal = L"Local\\";
  const Text bare = NameStartsWith(name, kLocal) ? name.substr(kLocal.size()) : name;
  if (session == own || bare.find(L'\\') != Text::npos) return name;
  return (session == 0 ? L"Global" : L"Session\\" + std::to_wstring(session)) + L'\\' + bare;
}

}  // namespace

// Windows vouches for the pipe's token, but Wine hands out the server's own in its place. So the
// token of the client's process must agree, unless that process is another user's and closed to us.
Client::Client(HANDLE pipe) {
  if (!GetNamedPipeClientSessionId(pipe, &m_session))
    ProcessIdToSessionId(GetCurrentProcessId(), &m_session);

  UniqueHandle ofPipe, ofProcess;
  const DWORD error = GetProcessToken(pipe, &ofProcess);
  if ((error && error != ERROR_ACCESS_DENIED) || !GetPipeToken(pipe, &ofPipe)) return;
  m_tokens.push_back(std::move(ofPipe));
  if (ofProcess) m_tokens.push_back(std::move(ofProcess));
}

bool Client::Has(Right right) const {
  if (right == Right::kRead) return true;
  return CouldWrite(kRoot) && (right == Right::kChange || CouldWrite(kServices));
}

LONG Client::OpenItsEvent(const Text& name, UniqueHandle* event) const {
  const Text fullName = NameInSession(name, m_session);
  LONG error = ERROR_ACCESS_DENIED;
  const auto open = [&] {
    event->Reset(OpenEventW(EVENT_MODIFY_STATE, FALSE, fullName.c_str()));
    if (!*event) error = static_cast<LONG>(GetLastError());
    return static_cast<bool>(*event);
  };
  return !m_tokens.empty() && PassesAs(m_tokens.front(), open) ? ERROR_SUCCESS : error;
}

bool Client::CouldWrite(const Path& path) const {
  return !m_tokens.empty() && std::ranges::all_of(m_tokens, [&](const UniqueHandle& token) {
    return PassesAs(token, [&] { return MayWrite(path); });
  });
}

bool MayWrite(Path path) {
  for (;; path = path.Parent()) {
    const LONG status = Key(path, KEY_WRITE).Status();
    if (status != WQSP_ERR_KEY_NOT_FOUND || path.Parent() == path) return status == ERROR_SUCCESS;
  }
}
