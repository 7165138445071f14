#include "support/scripted_peer.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include "support/own_user.h"

namespace {

constexpr DWORD kPipeBufferSize = 0x10000;
constexpr BYTE kPing = 0x10;

}  // namespace

namespace wire {

Bytes Byte(BYTE value) { return Bytes(1, static_cast<char>(value)); }

Bytes Number(DWORD value) {
  return Byte(value) + Byte(value >> 8) + Byte(value >> 16) + Byte(value >> 24);
}

Bytes Units(std::string_view text) {
  Bytes units;
  for (const char character : text) units += {character, '\0'};
  return units;
}

Bytes Text(std::string_view text) {
  if (text.empty()) return Number(0);
  return Number(2 * text.size() + 2) + Units(text) + Bytes(2, '\0');
}

Bytes List(const std::vector<std::string>& texts) {
  std::string run;
  for (const std::string& text : texts) run += text + '\0';
  return Number(2 * run.size()) + Units(run) + Number(run.size());
}

}  // namespace wire

ScriptedPeer::ScriptedPeer(const char* pipe, DWORD clients, const char* security)
    : m_name(pipe), m_maxClients(clients), m_stop(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  const CString descriptor = security ? CString(security) : OwnUsersSecurity();
  EXPECT_TRUE(descriptor.IsEmpty() || ConvertStringSecurityDescriptorToSecurityDescriptorA(
                                          descriptor, SDDL_REVISION_1, m_security.Put(), nullptr))
      << descriptor.c_str();
  UniqueHandle first = NewInstance();
  EXPECT_TRUE(first) << "cannot create " << pipe << ", error " << GetLastError();
  m_listener = std::thread(&ScriptedPeer::Listen, this, std::move(first));
}

ScriptedPeer::~ScriptedPeer() {
  SetEvent(m_stop.Get());
  Hold(false);
  m_listener.join();
}

void ScriptedPeer::Reply(wire::Bytes reply) {
  const std::lock_guard lock(m_mutex);
  m_script.emplace_back(std::move(reply));
}

void ScriptedPeer::HangUp() {
  const std::lock_guard lock(m_mutex);
  m_script.emplace_back();
}

void ScriptedPeer::ScriptPings() {
  const std::lock_guard lock(m_mutex);
  m_scriptPings = true;
}

void ScriptedPeer::Hold(bool held) {
  const std::lock_guard lock(m_mutex);
  m_held = held;
  m_released.notify_all();
}

std::vector<wire::Bytes> ScriptedPeer::TakeRequests() {
  const std::lock_guard lock(m_mutex);
  return std::exchange(m_requests, {});
}

wire::Bytes ScriptedPeer::LastRequest() {
  const std::vector<wire::Bytes> requests = TakeRequests();
  return requests.empty() ? wire::Bytes() : requests.back();
}

size_t ScriptedPeer::RequestCount() {
  const std::lock_guard lock(m_mutex);
  return m_requests.size();
}

size_t ScriptedPeer::ClientCount() {
  const std::lock_guard lock(m_mutex);
  return m_clients;
}

UniqueHandle ScriptedPeer::NewInstance() const {
  SECURITY_ATTRIBUTES security = {sizeof security, m_security.Get(), FALSE};
  return UniqueHandle(CreateNamedPipeA(m_name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                       PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, m_maxClients,
                                       kPipeBufferSize, kPipeBufferSize, 0,
                                       m_security ? &security : nullptr));
}

// The bytes that the operation `start` moved; nothing if it failed or the peer is ending.
template <class Start>
std::optional<DWORD> ScriptedPeer::Await(HANDLE pipe, Start start) const {
  const UniqueHandle done(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED operation = {};
  operation.hEvent = done.Get();
  if (!start(&operation)) {
    if (GetLastError() == ERROR_PIPE_CONNECTED) return 0;
    if (GetLastError() != ERROR_IO_PENDING) return {};
    const HANDLE events[] = {done.Get(), m_stop.Get()};
    if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) CancelIo(pipe);
  }
  DWORD count = 0;
  if (!GetOverlappedResult(pipe, &operation, &count, TRUE)) return {};
  return count;
}

void ScriptedPeer::Listen(UniqueHandle pipe) {
  std::vector<std::jthread> servers;
  while (pipe && WaitForSingleObject(m_stop.Get(), 0) == WAIT_TIMEOUT) {
    Await(pipe.Get(),
          [&](OVERLAPPED* operation) { return ConnectNamedPipe(pipe.Get(), operation); });
    // The next instance comes first: once a client has had a reply, another can connect.
    servers.emplace_back(&ScriptedPeer::Serve, this, std::exchange(pipe, NewInstance()));
  }
}

void ScriptedPeer::Serve(UniqueHandle pipe) {
  const auto count = [this](int change) {
    const std::lock_guard lock(m_mutex);
    m_clients += change;
  };
  count(+1);
  const ScopeExit leave([&] { count(-1); });

  wire::Bytes buffer(kPipeBufferSize, '\0');
  const auto read = [&](OVERLAPPED* operation) {
    return ReadFile(pipe.Get(), buffer.data(), buffer.size(), nullptr, operation);
  };
  while (const std::optional<DWORD> length = Await(pipe.Get(), read)) {
    const std::optional<wire::Bytes> reply = Answer(buffer.substr(0, *length));
    if (!reply) return;
    Await(pipe.Get(), [&](OVERLAPPED* operation) {
      return WriteFile(pipe.Get(), reply->data(), reply->size(), nullptr, operation);
    });
  }
}

std::optional<wire::Bytes> ScriptedPeer::Answer(const wire::Bytes& request) {
  std::unique_lock lock(m_mutex);
  if (!m_scriptPings && request == wire::Byte(kPing)) return wire::Ok();
  m_requests.push_back(request);
  m_released.wait(lock, [this] { return !m_held; });

  if (m_script.empty()) return wire::Ok();
  std::optional<wire::Bytes> step = std::move(m_script.front());
  m_script.pop_front();
  return step;
}
