#include "pipe/server_check.h"

#include <aclapi.h>

#include <algorithm>

#include "base/local_path.h"
#include "base/shared_security.h"

namespace {

constexpr DWORD kMaxPathLength = 32'767;
constexpr DWORD kMedium = SECURITY_MANDATORY_MEDIUM_RID;

// As the kernel names it: the Win32 name would be the code page's, where look-alikes meet, or
// normalised, where a trailing dot or blank is lost.
std::wstring ImageOf(HANDLE process) {
  std::wstring image(kMaxPathLength, L'\0');
  DWORD size = kMaxPathLength;
  if (!QueryFullProcessImageNameW(process, PROCESS_NAME_NATIVE, image.data(), &size)) return {};
  image.resize(size);
  return image;
}

// Read as a whole or not at all: a fact of it that cannot be read may be the one that counts.
std::optional<TokenFacts> TokenOf(HANDLE process) {
  UniqueHandle token;
  if (!OpenProcessToken(process, TOKEN_QUERY, token.Put())) return {};
  const std::optional<DWORD> integrity = IntegrityOf(token.Get());
  const std::optional<bool> appContainer = IsAppContainer(token.Get());
  if (!integrity || !appContainer) return {};
  // IsTokenRestricted cannot tell a failure from a no. But it needs no more than the right to
  // query, which the token has been opened with.
  return TokenFacts{*integrity, IsTokenRestricted(token.Get()) != FALSE, *appContainer};
}

DWORD LevelOfLabel(PACL label) {
  for (WORD index = 0; label && index < label->AceCount; ++index) {
    ACE_HEADER* ace = nullptr;
    if (!GetAce(label, index, reinterpret_cast<void**>(&ace)) ||
        ace->AceType != SYSTEM_MANDATORY_LABEL_ACE_TYPE || (ace->AceFlags & INHERIT_ONLY_ACE)) {
      continue;
    }
    const auto* mandatory = reinterpret_cast<SYSTEM_MANDATORY_LABEL_ACE*>(ace);
    return IntegrityOfLabel(const_cast<DWORD*>(&mandatory->SidStart))
        .value_or(SECURITY_MANDATORY_UNTRUSTED_RID);
  }
  return kMedium;
}

// The client's handle has READ_CONTROL, which is all that this takes.
void ReadPipeSecurity(HANDLE pipe, ServerFacts* facts) {
  PSID owner = nullptr;
  PACL label = nullptr;
  UniqueLocal descriptor;
  if (GetSecurityInfo(pipe, SE_KERNEL_OBJECT,
                      OWNER_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION, &owner, nullptr,
                      nullptr, &label, descriptor.Put()) != ERROR_SUCCESS) {
    return;
  }
  facts->owner = SidText(owner);
  facts->integrity = LevelOfLabel(label);
}

// Below medium is where Windows runs sandboxes, whatever level the client has itself.
bool RunsOutsideSandboxes(const ServerFacts& server) {
  if (server.integrity.value_or(0) < kMedium) return false;
  const std::optional<TokenFacts>& token = server.token;
  return !token || (token->integrity >= kMedium && !token->restricted && !token->appContainer);
}

// The token of another account's process is mostly hidden from the client, but a sandbox there
// still shows on the pipe's label. The client may read its own user's tokens, so one of them that
// it cannot read vouches for nothing.
bool IsOurProgram(const ServerFacts& server, const char* expectedProgram,
                  const ClientFacts& client) {
  if (!IsImageOf(server.image, expectedProgram)) return false;
  return server.token ||
         (!server.owner.IsEmpty() && !client.account.IsEmpty() && server.owner != client.account);
}

bool IsOwnUsersPipe(const ServerFacts& server, const ClientFacts& client) {
  if (server.owner.IsEmpty() || server.owner != client.account) return false;
  if (!client.integrity || !server.token) return false;
  const DWORD least = std::max(*client.integrity, kMedium);
  return server.integrity.value_or(0) >= least && server.token->integrity >= least;
}

}  // namespace

ServerFacts FactsOfServer(HANDLE pipe, UniqueHandle* process) {
  ServerFacts facts;
  ReadPipeSecurity(pipe, &facts);
  if (!GetNamedPipeServerProcessId(pipe, &facts.processId)) return facts;
  process->Reset(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, facts.processId));
  // A process that has ended may have handed its pipe on, and its id may name another by now.
  DWORD exitCode = 0;
  if (*process && GetExitCodeProcess(process->Get(), &exitCode) && exitCode == STILL_ACTIVE) {
    facts.image = ImageOf(process->Get());
    facts.token = TokenOf(process->Get());
  }
  return facts;
}

ClientFacts FactsOfCaller() {
  const UniqueHandle token = CallersToken();
  if (!token) return {};
  return {AccountOf(token.Get()), IntegrityOf(token.Get())};
}

bool MayServe(const ServerFacts& server, const char* expectedProgram, const ClientFacts& client) {
  if (!RunsOutsideSandboxes(server)) return false;
  return IsOurProgram(server, expectedProgram, client) || server.owner == kLocalSystem ||
         server.owner == kAdministrators || IsOwnUsersPipe(server, client);
}
