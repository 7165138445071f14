#include "server/wire.h"

namespace {

constexpr char kPipe[] = R"(\\.\pipe\Q9IxaSRVPIPE64)";
constexpr char kStartEvent[] = "_Q9IxaSRVStartSRVEvent";
constexpr DWORD kStartLimit = 60'000;

UniqueHandle g_server;

Bytes Message(int first, std::initializer_list<Field> fields) {
  Bytes bytes(1, static_cast<char>(first));
  for (const Field& field : fields) bytes += field.bytes;
  return bytes;
}

}  // namespace

Field::Field(int number) : bytes(reinterpret_cast<const char*>(&number), sizeof number) {}

Field::Field(const std::wstring& text) {
  const int size = text.empty() ? 0 : (text.size() + 1) * sizeof(wchar_t);
  bytes = Field(size).bytes + Bytes(reinterpret_cast<const char*>(text.c_str()), size);
}

Bytes Request(int code, std::initializer_list<Field> fields) { return Message(code, fields); }

Bytes Status(int status, std::initializer_list<Field> fields) {
  return Message(4, fields).insert(1, Field(status).bytes);
}

Bytes Texts(const CStringList& texts) {
  Bytes bytes = Status(0);
  for (const CString& text : texts) bytes += Field(text).bytes + Field(text.GetLength()).bytes;
  return bytes;
}

Bytes List(const CStringList& texts) {
  std::wstring list;
  for (const CString& text : texts) list += ToWide(text) + L'\0';
  if (list.empty()) return Status(0, {2}) + Bytes(2, '\0') + Field(1).bytes;
  return Status(0, {list, static_cast<int>(list.size() + 1)});
}

// A client may read and write, but the right to add instances that GENERIC_WRITE holds is the
// server's.
Connection::Connection()
    : m_pipe(CreateFileA(kPipe, FILE_GENERIC_READ | FILE_WRITE_DATA,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)) {
  EXPECT_TRUE(m_pipe) << "error " << GetLastError();
}

void Connection::Send(const Bytes& request) {
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(m_pipe.Get(), request.data(), request.size(), &written, nullptr));
}

Bytes Connection::Receive() {
  char reply[0x4000];
  DWORD length = 0;
  ReadFile(m_pipe.Get(), reply, sizeof reply, &length, nullptr);
  return {reply, length};
}

Bytes Connection::Ask(const Bytes& request) {
  Send(request);
  return Receive();
}

void Connection::Expect(std::initializer_list<Exchange> exchanges) {
  for (const auto& [request, reply, place] : exchanges) {
    const testing::ScopedTrace trace(place.file_name(), place.line(),
                                     testing::PrintToString(request));
    EXPECT_EQ(Ask(request), reply);
  }
}

UniqueHandle StartServer(const char* folder) {
  const UniqueHandle ready(CreateEventA(nullptr, TRUE, FALSE, kStartEvent));
  EXPECT_NE(GetLastError(), DWORD{ERROR_ALREADY_EXISTS}) << "a server has kept the start event";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  EXPECT_TRUE(CreateProcessA(ShippedFile("q9ixasrv64x.exe"), nullptr, nullptr, nullptr, FALSE, 0,
                             nullptr, folder, &startup, &started));
  const UniqueHandle thread(started.hThread);
  EXPECT_EQ(WaitForSingleObject(ready.Get(), kStartLimit), WAIT_OBJECT_0);
  return UniqueHandle(started.hProcess);
}

void ServerTest::Stop() {
  TerminateProcess(g_server.Get(), EXIT_FAILURE);
  WaitForSingleObject(g_server.Get(), INFINITE);
}

void ServerTest::Restart(const char* folder) {
  Stop();
  g_server = StartServer(folder);
  m_server = Connection();
}

Connection ServerTest::Connect() {
  if (!g_server) g_server = StartServer();
  return {};
}
