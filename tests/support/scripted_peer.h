// A stand-in for a server's end of a pipe: it records requests byte for byte and answers as told.
//
//   ScriptedPeer peer;
//   peer.Reply(wire::Ok() + wire::Value("12"));
//   EXPECT_EQ(LogNameGetEnum(0, name.data(), &name.size), 0);
//   EXPECT_EQ(peer.LastRequest(), wire::Byte(0x48) + wire::Number(0) + wire::Number(MAX_PATH));
//
// The library connects once and for all, so a peer has to be there before its first request and
// stay: keep one for the whole suite, or use it in a CHILD_TEST. A suite that has the library
// linked in can call g_pMailSlot.Reset() between tests instead.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/handle.h"

// The fields of messages, spelled without the library's codec.
namespace wire {

using Bytes = std::string;

Bytes Byte(BYTE value);
Bytes Number(DWORD value);
// The UTF-16 units of a Latin-1 text, with neither length nor terminator.
Bytes Units(std::string_view text);
// A text of a request or a reply.
Bytes Text(std::string_view text);
inline Bytes NullText() { return Number(0xFFFF); }

// The head of a reply.
inline Bytes Status(DWORD status) { return Byte(4) + Number(status); }
inline Bytes Ok() { return Status(0); }
inline Bytes BadMarker() { return Byte(3) + Number(0); }
// A text or a list of a reply, with the length that follows it.
inline Bytes Value(std::string_view text) { return Text(text) + Number(text.size()); }
Bytes List(const std::vector<std::string>& texts);

}  // namespace wire

class ScriptedPeer {
 public:
  static constexpr char kConfiguration[] = R"(\\.\pipe\Q9IxaSRVPIPE64)";
  static constexpr char kElevation[] = R"(\\.\pipe\Q9IxaSRVPIPE)";

  // The pipe exists from here until the peer ends. `security` is its descriptor as SDDL text, and
  // the empty text gives it none. By default a client takes the peer for a server of its own user.
  explicit ScriptedPeer(const char* pipe = kConfiguration, DWORD clients = PIPE_UNLIMITED_INSTANCES,
                        const char* security = nullptr);
  ~ScriptedPeer();

  // Each adds a step to the script, and each request takes one. With none left it gets wire::Ok().
  void Reply(wire::Bytes reply);
  void HangUp();

  // Unless this is called, pings get wire::Ok() outside the script and are not recorded.
  void ScriptPings();

  // While the peer is held, it records requests but does not answer them.
  void Hold(bool held = true);

  // The requests since the last call, and the last of them (empty if there was none).
  std::vector<wire::Bytes> TakeRequests();
  wire::Bytes LastRequest();

  size_t RequestCount();
  size_t ClientCount();

 private:
  UniqueHandle NewInstance() const;
  void Listen(UniqueHandle pipe);
  void Serve(UniqueHandle pipe);
  std::optional<wire::Bytes> Answer(const wire::Bytes& request);
  template <class Start>
  std::optional<DWORD> Await(HANDLE pipe, Start start) const;

  std::string m_name;
  DWORD m_maxClients;
  UniqueLocal m_security;
  UniqueHandle m_stop;

  std::mutex m_mutex;
  std::condition_variable m_released;
  std::deque<std::optional<wire::Bytes>> m_script;
  std::vector<wire::Bytes> m_requests;
  size_t m_clients = 0;
  bool m_scriptPings = false;
  bool m_held = false;

  std::thread m_listener;
};
