// The client's end of the server's pipe, made without the codec, so that the two cannot share a
// mistake.
#pragma once

#include <source_location>
#include <string>

#include "framework/handle.h"
#include "support/fixture.h"

using Bytes = std::string;

// A field of a message: a number, a text, or with nullptr the absent text.
struct Field {
  Field(int number);
  Field(const std::wstring& text);
  Field(const wchar_t* text) : Field(std::wstring(text)) {}
  Field(const char* text) : Field(ToWide(text)) {}
  Field(const CString& text) : Field(text.c_str()) {}
  Field(std::nullptr_t) : Field(0xFFFF) {}

  Bytes bytes;
};

// The buffer size of a caller for whom it does not matter.
inline constexpr int kSize = 260;

Bytes Request(int code, std::initializer_list<Field> fields = {});

// Replies. Each text is followed by its length.
Bytes Status(int status, std::initializer_list<Field> fields = {});
Bytes Texts(const CStringList& texts);
Bytes List(const CStringList& texts);
inline const Bytes kDone = Status(ERROR_SUCCESS);
inline const Bytes kNoValue = Status(ERROR_FILE_NOT_FOUND);
inline const Bytes kRefused = Status(ERROR_ACCESS_DENIED);
inline const Bytes kMalformed = Status(ERROR_INVALID_PARAMETER);
inline const Bytes kPastTheEnd = Status(ERROR_NO_MORE_ITEMS);
inline const Bytes kTaken = Status(WQSP_ERR_KEY_EXISTS);
inline const Bytes kNoObject = Status(WQSP_ERR_KEY_NOT_FOUND);

struct Exchange {
  Bytes request;
  Bytes reply;
  std::source_location place = std::source_location::current();
};

class Connection {
 public:
  // Like the library, it tries once and does not wait for a free instance.
  Connection();

  void Send(const Bytes& request);
  // Nothing when the server has gone.
  Bytes Receive();
  Bytes Ask(const Bytes& request);

  // Sends each request in turn and checks its reply.
  void Expect(std::initializer_list<Exchange> exchanges);

 private:
  UniqueHandle m_pipe;
};

// Starts a copy of the server with `folder` as its current directory, and waits for its signal.
UniqueHandle StartServer(const char* folder = nullptr);

// An empty configuration, and a connection to the server that all tests of a suite share.
class ServerTest : public ConfigurationTest {
 protected:
  static void Stop();
  // Kills the server, and connects to a new one.
  void Restart(const char* folder = nullptr);

  static CString SetKey(const char* name) { return reg::Path(kKeyLogDevices, name); }
  static CString AccessPointKey(const char* name) { return reg::Path(kKeyLogNames, name); }
  static CString BoardKey(const char* name) { return reg::Path(kKeyBoardDefinitions, name); }
  static CString NetTypeKey(const char* name) { return reg::Path(kKeyNetTypeDefinitions, name); }
  static CString DefaultKey(const char* name) { return reg::Path(kKeyDefaultLogDevices, name); }

  Connection m_server = Connect();

 private:
  static Connection Connect();
};
