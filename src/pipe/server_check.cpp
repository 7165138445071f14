#include "pipe/server_check.h"

#include <aclapi.h>

#include <algorithm>

#include "base/local_path.h"
#include "base/shared_security.h"
#include "framework/text.h"

namespace {

constexpr DWORD kMaxPathLength = 32'767;

// As the kernel names it: the Win32 name would be the code page's, where look-alikes meet, or
// normalised, where a trailing dot or blank is lost.
std::wstring ImageOf(HANDLE process) {
  std::wstring image(kMaxPathLength, L'\0');
  DWORD size = kMaxPathLength;
  if (!QueryFullProcessImageNameW(process, PROCESS_NAME_NATIVE, image.data(), &size)) return {};
  image.resize(size);
  return image;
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
  return SECURITY_MANDATORY_MEDIUM_RID;
}

// The maker's token cannot be seen from the pipe, only what such a token leaves there. An app
// container runs below medium, and what it makes is labelled so. And a sandbox can open what it
// has made only if that grants its package, the app packages, or the restricted SIDs.
bool IsSandboxSid(const CString& sid) {
  return StartsWithNoCase(sid, "S-1-15-2-") || StartsWithNoCase(sid, "S-1-15-3-") ||
         sid == "S-1-5-12" || sid == "S-1-5-33";
}

bool GrantsSandbox(PACL access) {
  for (WORD index = 0; access && index < access->AceCount; ++index) {
    ACCESS_ALLOWED_ACE* ace = nullptr;
    if (GetAce(access, index, reinterpret_cast<void**>(&ace)) &&
        ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE && IsSandboxSid(SidText(&ace->SidStart))) {
      return true;
    }
  }
  return false;
}

// The client's handle has READ_CONTROL, which is all that this takes.
void ReadPipeSecurity(HANDLE pipe, ServerFacts* facts) {
  PSID owner = nullptr;
  PACL access = nullptr, label = nullptr;
  UniqueLocal descriptor;
  if (GetSecurityInfo(
          pipe, SE_KERNEL_OBJECT,
          OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION,
          &owner, nullptr, &access, &label, descriptor.Put()) != ERROR_SUCCESS) {
    return;
  }
  facts->owner = SidText(owner);
  facts->integrity = LevelOfLabel(label);
  facts->grantsSandbox = GrantsSandbox(access);
}

bool IsOwnUsersPipe(const ServerFacts& server, const ClientFacts& client) {
  if (server.owner.IsEmpty() || server.owner != client.account) return false;
  if (!server.integrity || !client.integrity || server.grantsSandbox) return false;
  // Below medium is where Windows runs sandboxes, whatever level the client has itself.
  return *server.integrity >= std::max<DWORD>(*client.integrity, SECURITY_MANDATORY_MEDIUM_RID);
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
  }
  return facts;
}

ClientFacts FactsOfCaller() {
  const UniqueHandle token = CallersToken();
  if (!token) return {};
  return {AccountOf(token.Get()), IntegrityOf(token.Get())};
}

bool MayServe(const ServerFacts& server, const char* expectedProgram, const ClientFacts& client) {
  if (IsImageOf(server.image, expectedProgram)) return true;
  if (server.owner == kLocalSystem || server.owner == kAdministrators) return true;
  return IsOwnUsersPipe(server, client);
}
