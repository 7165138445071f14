// CQ9IxaAdmMailSlot: the client of the 64-bit admin server. Its mutexes order only the threads of
// one process.
#pragma once

#include "pipe/pipe_client.h"
#include "pipe/pipe_mutex.h"

class CQ9IxaAdmMailSlot : public PipeClient {
 public:
  // Does not connect: call Initialize.
  explicit CQ9IxaAdmMailSlot(HICON icon = nullptr);

  static LONG LockIni();
  static LONG UnlockIni();
  LONG Lock() { return m_pipeMutex.Lock(); }
  LONG Unlock() { return m_pipeMutex.Unlock(); }

  // The folder of the server. A failure leaves `path` untouched.
  static LONG get_common_file_path(char (&path)[MAX_PATH]);

  // Each returns the first failure of its exchange, or else the server's status. Only the ping
  // takes the pipe mutex by itself.
  LONG SendPing();
  LONG SendRunOnlinePanel(const char* logName, const char* netType, DWORD mode,
                          const char* commandLine);
  LONG SendRunEpromPanel();
  LONG SendWQSP_KonvertirungVersion();
  LONG SendWQSP_KonvertirungSetup();
  LONG SendInstallWdmDriver(const char* first, const char* second, const char* third, DWORD flags);
  LONG SendServiceUpdateLinks();

 private:
  Program Locate(const char* file) const override;

  PipeMutex m_pipeMutex;
  PipeMutex m_listMutex;
};
