#include "bare_client.h"

namespace {

constexpr char kPipe[] = R"(\\.\pipe\Q9IxaSRVPIPE64)";
constexpr char kPipeMutex[] = R"(Global\Q9RTK_IXAAPI_64_WOW_MUTEX)";
constexpr BYTE kReplyMarker = 4;

}  // namespace

BareClient::BareClient()
    : m_mutex(CreateMutexExA(nullptr, kPipeMutex, 0, SYNCHRONIZE | MUTEX_MODIFY_STATE)),
      m_pipe(CreateFileA(kPipe, FILE_GENERIC_READ | FILE_WRITE_DATA,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)) {
  EXPECT_TRUE(m_mutex) << "error " << GetLastError();
  EXPECT_TRUE(m_pipe) << "error " << GetLastError();
}

LONG BareClient::Ask(const Bytes& request) {
  DWORD written = 0;
  DWORD length = 0;
  WaitForSingleObject(m_mutex.Get(), INFINITE);
  const bool done = WriteFile(m_pipe.Get(), request.data(), request.size(), &written, nullptr) &&
                    ReadFile(m_pipe.Get(), m_reply, sizeof m_reply, &length, nullptr);
  ReleaseMutex(m_mutex.Get());

  LONG status = -1;
  if (done && length >= 1 + sizeof status && m_reply[0] == kReplyMarker) {
    std::memcpy(&status, m_reply + 1, sizeof status);
  }
  return status;
}

DWORD BareClient::ServerProcessId() const {
  ULONG id = 0;
  return GetNamedPipeServerProcessId(m_pipe.Get(), &id) ? id : 0;
}
