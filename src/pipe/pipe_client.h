// PipeClient: the transport that the three clients share. It connects, starts the server if need
// be, and carries one message each way. It takes no lock.
#pragma once

#include <atomic>

#include "framework/handle.h"
#include "pipe/codec.h"

// What sets one server apart from the others.
struct ServerTraits {
  const char* pipeName;
  const char* program;
  MessageFormat format = MessageFormat::kWide;
  DWORD shareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;
  DWORD busyTimeout = 0;           // how long to wait for a free instance of the pipe
  DWORD startPause = 500;          // how long to leave a started server alone
  bool reportsEventError = false;  // without a start event: return its error, not the pipe's
};

class PipeClient : public MessageWriter, public MessageReader {
 public:
  PipeClient(const PipeClient&) = delete;
  PipeClient& operator=(const PipeClient&) = delete;
  virtual ~PipeClient() = default;

  // Connects. If the pipe is not there, starts the server or waits for whoever is starting it.
  // Returns the error of the last attempt to open the pipe: ERROR_ACCESS_DENIED, too, when this
  // client refused the server that it found there, and then it starts none.
  LONG Initialize();
  // Closes the pipe; later requests give ERROR_INVALID_HANDLE. Returns what DisconnectNamedPipe
  // did.
  BOOL Close();
  bool IsConnected() const { return m_connected; }
  // Whether the last attempt to open the pipe found a server that this client does not trust.
  bool RefusedServer() const { return m_refusedServer; }

  // ERROR_BUFFER_OVERFLOW for a name of MAX_PATH characters or more.
  LONG SetPipeName(const char* name);
  void SetIcon(HICON icon) { m_icon = icon; }

  // The steps of Initialize. get_event gives ERROR_ALREADY_EXISTS for an event that another client
  // made. start_q9ixasrv always gives 0: a failure shows when the pipe stays away.
  LONG get_pipe();
  LONG get_event();
  void close_event() { m_startEvent.Reset(); }
  LONG start_q9ixasrv(const char* file);

  // The steps of a PipeExchange. A failed write or read closes the pipe.
  void ResetBuffers();
  LONG Send();
  LONG Receive();
  // Send, Receive, and the head of the reply: returns the first failure, or else the status.
  LONG SendAndReceive();

 protected:
  PipeClient(const ServerTraits& server, HICON icon);

  // ERROR_BUFFER_OVERFLOW, with `path` untouched, for a folder that does not fit.
  static LONG CopyFolder(const char* folder, char (&path)[MAX_PATH]);

  struct Program {
    CString path;  // empty when it was not found
    CString workingFolder = {};
  };
  virtual Program Locate(const char* file) const = 0;

 private:
  LONG CheckServer();
  LONG CloseAfterFailure();
  void DropRestOfReply();

  const ServerTraits& m_server;
  CString m_pipeName;
  HICON m_icon;
  UniqueHandle m_pipe;
  UniqueHandle m_startEvent;
  std::atomic<bool> m_connected = false;
  bool m_refusedServer = false;
};

// The icon of the clients that the library keeps for the whole process.
HICON LibraryIcon();

// Readies such a client. Only a refusal, by either side, counts against it: the first real request
// reports any other trouble.
template <class Client>
LONG ConnectAndPing(Client& client) {
  if (client.Initialize()) {
    return client.RefusedServer() ? WQSP_ACCESS_DENIED : WQSP_ERR_NO_MORE_ITEMS;
  }
  return client.SendPing() == WQSP_ACCESS_DENIED ? WQSP_ACCESS_DENIED : ERROR_SUCCESS;
}
