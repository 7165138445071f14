// Client: who is at the other end of a connection, and what that account may do.
#pragma once

#include "framework/handle.h"
#include "server/path.h"

enum class Right { kRead, kChange, kInstall };

class Client {
 public:
  // Windows tells who a client is only once its first message has been read from `pipe`.
  explicit Client(HANDLE pipe);

  // Asked afresh each time, since the keys' access lists may change.
  bool Has(Right right) const;

  // Opens an event for signalling, under the name and with the rights that the client has.
  LONG OpenItsEvent(const Text& name, UniqueHandle* event) const;

  // Where the client's last step through the sets of one network type ended.
  struct Bookmark {
    Text netType;
    DWORD index = 0;
    DWORD position = 0;  // among all sets
    Text set;
  } bookmark;

 private:
  bool CouldWrite(const Path& path) const;

  // All of them must allow an access. None, when the client could not be identified.
  std::vector<UniqueHandle> m_tokens;
  ULONG m_session = 0;
};

// Whether the calling thread may write the key or, if it is missing, the one that it would be in.
bool MayWrite(Path path);
