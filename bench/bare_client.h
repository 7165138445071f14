// The least that a client of the configuration server must do: take the pipe mutex, write the
// request, read the reply. It shares no code with the library, whose cost is measured against it.
#pragma once

#include "framework/handle.h"
#include "server/wire.h"

class BareClient {
 public:
  // Connects to the running server; the test fails if there is none.
  BareClient();

  // One exchange of a request made by wire.h. Returns the status of the reply, or -1 if the reply
  // is not one.
  LONG Ask(const Bytes& request);

  DWORD ServerProcessId() const;

 private:
  UniqueHandle m_mutex;
  UniqueHandle m_pipe;
  BYTE m_reply[8192];
};
