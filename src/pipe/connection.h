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
// WQSP_ERR_NO_MORE_ITEMS when there is no server, WQSP_ACCESS_DENIED when it refuses this client,
// or the failure of LockIni. After a failure the next call tries again.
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

// The same under the mutex of the cached lists, or the failure of LockList.
template <class Use>
LONG WithListLock(Use use) {
  return WithMailSlot([&](CQ9IxaMailSlot& slot) -> LONG {
    const LONG failure = slot.LockList();
    const ScopeExit unlock([&] { slot.UnlockList(); });
    return failure ? failure : use(slot);
  });
}
