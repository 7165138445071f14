// The two threads that serve a board's property library while it runs: one counts the changes of
// its working copy, the other answers LogDeviceFlush. Each object owns its thread, its events and
// its data, and ends them all, joined, in Stop or at its end.
#pragma once

#include <windows.h>

#include <atomic>

#include "framework/handle.h"
#include "panel/working_copy.h"

class WorkerThread {
 public:
  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread() { Stop(); }

  // False when the thread could not be started. `work` runs until the stop event is set.
  bool Start(LPTHREAD_START_ROUTINE work, void* self);
  // Sets the stop event and waits for the thread.
  void Stop();
  HANDLE StopEvent() const { return m_stop.Get(); }

 private:
  UniqueHandle m_stop;
  UniqueHandle m_thread;
};

// Counts what the configuration server reports about the set, from construction until Stop.
class ChangeWatcher {
 public:
  explicit ChangeWatcher(const CString& logDevice);
  ~ChangeWatcher() { Stop(); }

  // After it, no notification is registered and Changes() is final.
  void Stop();
  int Changes() const { return m_changes; }

 private:
  static DWORD WINAPI WatchLogdeviceForNotifications(void* self);

  const CString m_logDevice;
  UniqueHandle m_changed;
  bool m_registered = false;
  std::atomic<int> m_changes = 0;
  WorkerThread m_thread;
};

// From construction until Stop, each LogDeviceFlush takes the working copy into the set of the
// buffer and saves the whole buffer. Meanwhile nothing else may use the buffer.
class FlushServer {
 public:
  FlushServer(CRegBuffer& buffer, const CString& temp, const CopyMarks& marks);
  ~FlushServer() { Stop(); }

  // Whether flushes are answered.
  explicit operator bool() const { return m_serving; }
  // A request that was made before is still answered. Then callers learn that nobody answers.
  void Stop();
  // Whether a save kept objects that the page had deleted: they are in the buffer again. Read it
  // after Stop.
  bool KeptObjects() const { return m_keptObjects; }

 private:
  static DWORD WINAPI WatchForFlushNotifications(void* self);
  bool Flush();

  CRegBuffer& m_buffer;
  const CString m_temp;
  const CopyMarks m_marks;
  UniqueHandle m_request;
  UniqueHandle m_stored;
  UniqueHandle m_failed;
  bool m_serving = false;
  bool m_keptObjects = false;
  WorkerThread m_thread;
};
