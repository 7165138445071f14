// The process's one connection to the configuration server, and the short ways to use it.
#pragma once

#include <atomic>
#include <memory>

#include "pipe/Q9IxaMailSlot.h"

// Owns a connection that any thread may read without a lock. It is set once, when it is ready, and
// stays until the library is unloaded: even after its pipe was closed, it is never replaced.
class SharedMailSlot {
 public:
  ~SharedMailSlot() { Reset(); }

  explicit operator bool() const { return m_slot != nullptr; }
  CQ9IxaMailSlot* operator->() const { return m_slot; }
  CQ9IxaMailSlot& operator*() const { return *m_slot; }

  // No other thread may be using the connection that this replaces.
  void Reset(std::unique_ptr<CQ9IxaMailSlot> slot = nullptr) {
    slot.reset(m_slot.exchange(slot.release()));
  }

 private:
  std::atomic<CQ9IxaMailSlot*> m_slot = nullptr;
};

inline SharedMailSlot g_pMailSlot;

// Makes g_pMailSlot usable: on first use connects, starting the server if need be, and pings.
// WQSP_ERR_NO_MORE_ITEMS when there is no server, WQSP_ACCESS_DENIED when it refuses this client or
// this client refuses it, or the failure of LockIni. After a failure the next call tries again.
LONG WQSP_GetMailSlot();

// Begins a request on the process's connection. A failure of WQSP_GetMailSlot is its result.
//   return ServerExchange(ReqLogNameDel).Put(lpszLogName).Take();
PipeExchange ServerExchange(Request code, const ReplyRules& rules = kPlainReply);

// Returns what `use` returns for the process's connection, or the failure of WQSP_GetMailSlot.
//   return WithMailSlot([&](auto& slot) { return slot.SendLogDeviceDelTemp(name); });
template <class Use>
LONG WithMailSlot(Use use) {
  const LONG failure = WQSP_GetMailSlot();
  return failure ? failure : use(*g_pMailSlot);
}

// The same under one of the connection's mutexes, or the failure of its Lock.
template <LONG (CQ9IxaMailSlot::*Lock)(), LONG (CQ9IxaMailSlot::*Unlock)(), class Use>
LONG WithMutexOf(Use use) {
  return WithMailSlot([&](CQ9IxaMailSlot& slot) -> LONG {
    const LONG failure = (slot.*Lock)();
    const ScopeExit unlock([&] { (slot.*Unlock)(); });
    return failure ? failure : use(slot);
  });
}

// Under the mutex of the cached lists
template <class Use>
LONG WithListLock(Use use) {
  return WithMutexOf<&CQ9IxaMailSlot::LockList, &CQ9IxaMailSlot::UnlockList>(use);
}

// Under the pipe mutex, which every client of the machine takes for each request, so that several
// requests are answered with no other client's in between. Those of the calling thread may go on.
template <class Use>
LONG WithPipeLock(Use use) {
  return WithMutexOf<&CQ9IxaMailSlot::Lock, &CQ9IxaMailSlot::Unlock>(use);
}
