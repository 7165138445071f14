// Whether a client may trust the process that serves its pipe with its requests.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "framework/cstring.h"
#include "framework/handle.h"

// What the token of the pipe's maker says.
struct TokenFacts {
  DWORD integrity = SECURITY_MANDATORY_UNTRUSTED_RID;  // such as SECURITY_MANDATORY_HIGH_RID
  bool restricted = false;
  bool appContainer = false;
};

// What a client can learn of whoever serves its pipe. What it cannot read stays empty.
struct ServerFacts {
  // The program of the pipe's maker, while that runs, as the kernel names it:
  // "\Device\HarddiskVolume2\Tools\x.exe".
  std::wstring image = {};
  CString owner = {};  // the SID of the pipe's owner, as text
  // The pipe's mandatory integrity level, such as SECURITY_MANDATORY_HIGH_RID. A pipe without a
  // label is at medium, as Windows takes it.
  std::optional<DWORD> integrity = {};
  // The maker's, while it runs. A client may read the tokens of its own user's processes, but
  // seldom those of another account.
  std::optional<TokenFacts> token = {};
  ULONG processId = 0;  // of the pipe's maker; 0 when not even that is known
};

// Whom the client acts for, and at which level.
struct ClientFacts {
  CString account = {};
  std::optional<DWORD> integrity = {};
};

// `process` receives the process that made the pipe. The caller holds it until it has decided:
// while it is held, its id names no other process.
ServerFacts FactsOfServer(HANDLE pipe, UniqueHandle* process);
// Of the calling thread's token when it acts for someone, else of the process's.
ClientFacts FactsOfCaller();

// Anyone can create a pipe of that name while the server is not there, and would then read what
// clients write and answer in the server's place. So a client trusts only:
// - the program that it would start itself, whoever runs it;
// - a pipe owned by LocalSystem or the administrators, who could do the client harm anyway;
// - a pipe of the client's own user whose label and maker are at no lower integrity than the
//   client.
// And none of them below medium or in a sandbox: what a sandbox starts, our program too, runs with
// its token, and the pipe that it makes carries its level. So the pipe's label must be at least
// medium, and so must the maker's token, which must be neither restricted nor an app container's.
// The owner rules may go without the token; our program of another account does, since such a
// token is hidden from the client, but not one of the client's own user. Owner and label belong to
// the pipe, whichever process holds it by now, and no process can forge them. A process id can be
// reused, so only the program and the token go by it.
bool MayServe(const ServerFacts& server, const char* expectedProgram, const ClientFacts& client);
