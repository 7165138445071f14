// CQ9IxaAdm32MailSlot: the client of the elevation server, which runs the panel with raised rights.
// It has no lock: only the panel's thread uses it.
#pragma once

#include <memory>

#include "pipe/pipe_client.h"

class CQ9IxaAdm32MailSlot : public PipeClient {
 public:
  // Does not connect: call Initialize.
  explicit CQ9IxaAdm32MailSlot(HICON icon = nullptr);

  // The folder registered for the server. A failure leaves `path` untouched.
  static LONG get_shared_tools_path(char (&path)[MAX_PATH]);

  LONG ReciveData() { return Receive(); }

  // Each returns the first failure of its exchange, or else the server's status.
  LONG SendPing();
  LONG SendRunOnlinePanel(const char* logName, const char* netType, DWORD mode,
                          const char* commandLine);
  LONG SendRunEpromPanel();
  LONG SendWQSP_KonvertirungVersion();
  LONG SendWQSP_KonvertirungSetup();

 private:
  Program Locate(const char* file) const override;
};

inline std::unique_ptr<CQ9IxaAdm32MailSlot> g_pAdmMailSlot;

// Makes g_pAdmMailSlot usable: on first use connects, starting the server if need be, and pings.
// WQSP_ERR_NO_MORE_ITEMS when there is no server, WQSP_ACCESS_DENIED when it refuses this client or
// this client refuses it.
LONG WQSP_GetAdmMailSlot();
