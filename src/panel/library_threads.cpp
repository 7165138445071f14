#include "panel/library_threads.h"

#include "base/shared_security.h"
#include "base/trace.h"
#include "config/flush_events.h"
#include "q9ixatdx/q9ixatdx.h"
#include "q9ixatdx/values.hpp"

namespace {

constexpr char kEventChanged[] = "WQSP_LOGDEV_CHANGED";
// LogDeviceNotifyChange asks for a pointer, which it does not read.
constexpr int kNotifyReserved = 1;

// Auto-reset, not signalled.
UniqueHandle NewEvent(const char* name, SECURITY_ATTRIBUTES* security = nullptr) {
  return UniqueHandle(CreateEventA(security, FALSE, FALSE, name));
}

// True for `event`, false for the stop event or a failure.
bool WaitFor(HANDLE event, HANDLE stop) {
  const HANDLE events[] = {event, stop};  // a request that came first is served first
  return WaitForMultipleObjects(std::size(events), events, FALSE, INFINITE) == WAIT_OBJECT_0;
}

}  // namespace

// ---- WorkerThread ----

bool WorkerThread::Start(LPTHREAD_START_ROUTINE work, void* self) {
  m_stop.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!m_stop) return false;
  // Suspended, so that it cannot run before it has its priority.
  m_thread.Reset(CreateThread(nullptr, 0, work, self, CREATE_SUSPENDED, nullptr));
  if (!m_thread) return false;
  SetThreadPriority(m_thread.Get(), THREAD_PRIORITY_ABOVE_NORMAL);
  ResumeThread(m_thread.Get());
  return true;
}

void WorkerThread::Stop() {
  if (!m_thread) return;
  SetEvent(m_stop.Get());
  WaitForSingleObject(m_thread.Get(), INFINITE);
  m_thread.Reset();
}

// ---- ChangeWatcher ----

ChangeWatcher::ChangeWatcher(const CString& logDevice) : m_logDevice(logDevice) {
  TraceCall trace("logDevice=%s", logDevice);
  HANDLE changed = nullptr;
  const LONG result =
      LogDeviceNotifyChange(m_logDevice, TRUE, 0, kEventChanged, &changed, &kNotifyReserved);
  m_changed.Reset(changed);
  m_registered = result == ERROR_SUCCESS;
  if (m_registered) m_thread.Start(WatchLogdeviceForNotifications, this);
}

DWORD WINAPI ChangeWatcher::WatchLogdeviceForNotifications(void* self) {
  auto& watcher = *static_cast<ChangeWatcher*>(self);
  while (WaitFor(watcher.m_changed.Get(), watcher.m_thread.StopEvent())) ++watcher.m_changes;
  return 0;
}

void ChangeWatcher::Stop() {
  m_thread.Stop();
  if (std::exchange(m_registered, false)) {
    LogDeviceUnregisterNotifyChange(m_logDevice, kEventChanged);
  }
  m_changed.Reset();
}

// ---- FlushServer ----

FlushServer::FlushServer(CRegBuffer& buffer, const CString& temp, const CopyMarks& marks)
    : m_buffer(buffer), m_temp(temp), m_marks(marks) {
  TraceCall trace("temp=%s", temp);
  if (!g_sa.lpSecurityDescriptor && !InitSharedSecurity()) return;
  // Callers in other processes, and of other users, wait on the answers and give them.
  m_stored = NewEvent(kEventFlushOk, &g_sa);
  m_failed = NewEvent(kEventFlushError, &g_sa);
  // The request event goes last: a caller takes it as the sign that the answers are there.
  if (m_stored && m_failed) m_request = NewEvent(kEventFlushRequest);
  m_serving = m_request && m_thread.Start(WatchForFlushNotifications, this);
  trace.Result(m_serving);
}

DWORD WINAPI FlushServer::WatchForFlushNotifications(void* self) {
  auto& server = *static_cast<FlushServer*>(self);
  while (WaitFor(server.m_request.Get(), server.m_thread.StopEvent())) {
    SetEvent(server.Flush() ? server.m_stored.Get() : server.m_failed.Get());
  }
  return 0;
}

// The caller may be waiting on the page's own thread, so the question has no owner.
bool FlushServer::Flush() {
  TraceCall trace("temp=%s", m_temp);
  const LONG taken = TakeWorkingCopy(m_buffer, m_temp, m_marks.logDevice);
  MarkWorkingCopy(m_temp, m_marks);
  if (taken != ERROR_SUCCESS) return trace.Result(false);
  const SaveResult result = m_buffer.WQSP_RegistryWrite(nullptr);
  // Also when a later step failed: what was kept is in the buffer again all the same.
  m_keptObjects |= m_buffer.KeptAnything();
  // The library asked for its set to be stored, which another program may have locked or deleted.
  const bool saved = result == SaveResult::kSaved || result == SaveResult::kPartlySaved;
  return trace.Result(saved && !m_buffer.KeptChangesOf(m_marks.logDevice));
}

void FlushServer::Stop() {
  m_thread.Stop();
  m_serving = false;
  m_request.Reset();
}
