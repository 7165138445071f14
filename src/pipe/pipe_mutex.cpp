#include "pipe/pipe_mutex.h"

#include "base/names.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr DWORD kLockTimeout = 20'000;
constexpr LONG kNothingToUnlock = 1;

}  // namespace

PipeMutex PipeMutex::OfMachine(const char* name) {
  const CString globalName = sKeyConcat(kGlobalNamespace, name);
  CMutex mutex(globalName);
  if (!mutex && GetLastError() == ERROR_ACCESS_DENIED) mutex = CMutex(name);
  return PipeMutex(std::move(mutex));
}

PipeMutex PipeMutex::OfProcess(const char* prefix) {
  return PipeMutex(CMutex(Format("%s%lu", prefix, GetCurrentProcessId())));
}

LONG PipeMutex::Lock() { return m_mutex ? m_mutex.Lock(kLockTimeout) : ERROR_INVALID_HANDLE; }

LONG PipeMutex::Unlock() {
  if (!m_mutex) return kNothingToUnlock;
  m_mutex.Unlock();
  return ERROR_SUCCESS;
}
