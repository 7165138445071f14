// SingleInstance: the named mutexes that let only one panel run on the machine.
#pragma once

#include "framework/mutex.h"

// Nobody ever waits for these mutexes: what counts is that they exist.
class SingleInstance {
 public:
  // False when another panel runs; nothing is held then. Unless the run is silent, the user is told
  // of a panel that they cannot see.
  bool Claim(bool silent, DWORD session);
  void Release() { *this = {}; }

 private:
  CMutex m_hQDVMutex;        // held by every run
  CMutex m_hQDVTsMutex;      // by an interactive run, in its session's namespace
  CMutex m_hQDVSilentMutex;  // by a silent run
};
