// PipeMutex: a named mutex of a pipe client, with its time limit and its result codes.
#pragma once

#include "framework/mutex.h"

class PipeMutex {
 public:
  // One for all processes of the machine, or of the session if this user may not have that.
  static PipeMutex OfMachine(const char* name);
  // One for this process, named `prefix` and the process's id.
  static PipeMutex OfProcess(const char* prefix);

  PipeMutex(PipeMutex&&) = default;
  PipeMutex(const PipeMutex&) = delete;
  PipeMutex& operator=(const PipeMutex&) = delete;
  ~PipeMutex() { Unlock(); }

  // Waits up to 20 seconds and returns the wait's result, or ERROR_INVALID_HANDLE if the mutex
  // could not be created. Call Unlock whatever the result: WAIT_ABANDONED leaves the caller its
  // owner.
  LONG Lock();
  // 0, or 1 if the mutex could not be created.
  LONG Unlock();

 private:
  explicit PipeMutex(CMutex mutex) : m_mutex(std::move(mutex)) {}

  CMutex m_mutex;
};
