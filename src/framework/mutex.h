// CMutex, a named mutex shared between processes, and CSingleLock, which holds one for a scope.
#pragma once

#include "framework/handle.h"

class CMutex {
 public:
  CMutex() = default;
  // Creates the mutex, not owned, or opens it with only the rights to wait and release: one that
  // another user created grants no more. GetLastError then tells which it was, or why it failed.
  explicit CMutex(const char* name, SECURITY_ATTRIBUTES* security = nullptr)
      : m_handle(CreateMutexExA(security, name, 0, SYNCHRONIZE | MUTEX_MODIFY_STATE)) {}

  explicit operator bool() const { return static_cast<bool>(m_handle); }

  // The result of the wait. After WAIT_ABANDONED the caller owns the mutex too.
  DWORD Lock(DWORD timeout = INFINITE) { return WaitForSingleObject(m_handle.Get(), timeout); }
  bool Unlock() { return ReleaseMutex(m_handle.Get()); }

 private:
  UniqueHandle m_handle;
};

// Waits for the mutex and releases it in the end if the wait obtained it. Null stands for no mutex.
class [[nodiscard]] CSingleLock {
 public:
  explicit CSingleLock(CMutex* mutex, DWORD timeout = INFINITE)
      : m_mutex(mutex), m_result(mutex ? mutex->Lock(timeout) : WAIT_FAILED) {}
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;
  ~CSingleLock() {
    if (m_result == WAIT_OBJECT_0 || m_result == WAIT_ABANDONED) m_mutex->Unlock();
  }

 private:
  CMutex* m_mutex;
  DWORD m_result;
};
