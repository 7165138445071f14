// Whether a client may trust the process that serves its pipe with its requests.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "framework/cstring.h"
#include "framework/handle.h"

// What a client can learn of whoever serves its pipe. What it cannot read stays empty.
struct ServerFacts {
  // The program of the pipe's maker, while that runs, as the kernel names it:
  // "\Device\HarddiskVolume2\Tools\x.exe".
  std::wstring image = {};
  CString owner = {};  // the SID of the pipe's owner, as text
  // The pipe's mandatory integrity level, such as SECURITY_MANDATORY_HIGH_RID. A pipe without a
  // label is at medium, as Windows takes it.
  std::optional<DWORD> integrity = {};
  // Whether its access list lets in an app container or a restricted token.
  bool grantsSandbox = false;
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
ClientFacts FactsOfCaller();

// Anyone can create a pipe of that name while the server is not there, and would then read what
// clients write and answer in the server's place. So a client trusts only:
// - the program that it would start itself, whoever runs it;
// - a pipe owned by LocalSystem or the administrators, who could do the client harm anyway;
// - a pipe of the client's own user that was made at no lower integrity than the client's, and by
//   no sandbox of that user.
// Owner, label and access list belong to the pipe, whichever process holds it by now, and no
// process can forge them. A process id can be reused, so only the program rule goes by it.
bool MayServe(const ServerFacts& server, const char* expectedProgram, const ClientFacts& client);
