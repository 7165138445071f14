// A user without administrator rights, and keys that such a user may not write.
#pragma once

#include "framework/cstring.h"
#include "framework/handle.h"

// The process's token without the administrators' group.
UniqueHandle RestrictedToken();

// While it lives, the calling thread acts with the restricted token. A server sees only the token
// of the process: for it, start a ChildProcess with User::kRestricted.
class RestrictedThread {
 public:
  RestrictedThread();
  ~RestrictedThread();
};

enum class Writers { kAdministrators, kNobody };

// While it lives, everyone may read the key (created if missing), but only `writers` may write it.
class ProtectedKey {
 public:
  explicit ProtectedKey(const char* key, Writers writers = Writers::kAdministrators);
  ~ProtectedKey();

 private:
  CString m_key;
};
