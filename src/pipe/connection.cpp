#include "pipe/connection.h"

#include "base/trace.h"
#include "q9ixatdx/q9ixatdx.h"

namespace {

// Sets g_pMailSlot, unless it is set, to a new connection for which `connect` returns 0.
LONG EnsureMailSlot(HICON icon, LONG (*connect)(CQ9IxaMailSlot&)) {
  const LONG failure = CQ9IxaMailSlot::LockIni();
  const ScopeExit unlock([] { CQ9IxaMailSlot::UnlockIni(); });
  if (failure || g_pMailSlot) return failure;

  auto slot = std::make_unique<CQ9IxaMailSlot>(icon);
  if (const LONG error = connect(*slot)) return error;
  g_pMailSlot.Reset(std::move(slot));
  return ERROR_SUCCESS;
}

}  // namespace

LONG WQSP_GetMailSlot() {
  if (g_pMailSlot) return ERROR_SUCCESS;
  TraceCall trace("");
  return trace.Result(EnsureMailSlot(LibraryIcon(), ConnectAndPing));
}

PipeExchange ServerExchange(Request code, const ReplyRules& rules) {
  if (const LONG failure = WQSP_GetMailSlot()) return PipeExchange(failure);
  return g_pMailSlot->Exchange(code, rules);
}

LONG WQSP_StartServer() {
  TraceCall trace("");
  const auto connect = [](CQ9IxaMailSlot& slot) { return slot.Initialize(); };
  if (const LONG failure = EnsureMailSlot(nullptr, connect)) return trace.Result(failure);
  return trace.Result(g_pMailSlot->IsConnected() ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

LONG WQSP_StopServer() {
  TraceCall trace("");
  if (!g_pMailSlot) return trace.Result(FALSE);

  // Another thread's exchange ends first. Without the mutex the pipe stays, and the caller learns
  // why. What the close itself says is of no use: a client's end is never disconnected.
  return trace.Result(WithPipeLock([](CQ9IxaMailSlot& slot) {
    slot.Close();
    return LONG{ERROR_SUCCESS};
  }));
}
