// Whether a client may trust the process that serves its pipe with its requests.
#pragma once

#include <windows.h>

#include "framework/cstring.h"

// What a client can learn of the process at the server end of its pipe. What it cannot read stays
// empty: the process or its token may be closed to the client.
struct ServerFacts {
  CString program;  // the full path of its program
  CString account;  // the SID of its account, as text
  bool isAdministrator = false;
  ULONG processId = 0;  // 0 when not even that is known
};

ServerFacts FactsOfServer(HANDLE pipe);

// Anyone can create a pipe of that name while the server is not there, and would then read what
// clients write and answer in the server's place. So a client trusts only the program that it would
// start itself, whoever runs it, or an account that could do it harm anyway: LocalSystem, an
// administrator, or the client's own.
bool MayServe(const ServerFacts& server, const char* expectedProgram, const CString& clientAccount);
