// The library loaded and unloaded again and again, as a program that uses it now and then does.
#include <windows.h>

#include <tlhelp32.h>
#include <winternl.h>

#include <functional>
#include <optional>
#include <set>
#include <span>

#include "base/names.h"
#include "framework/module.h"
#include "q9ixatdx/q9ixatdx.h"
#include "support/fixture.h"
#include "support/sample.h"
#include "support/scripted_peer.h"
#include "support/ui.h"

namespace {

using testing::IsEmpty;

// Wine's ntdll has them, but the headers here do not declare them.
struct DirectoryEntry {
  UNICODE_STRING name;
  UNICODE_STRING type;
};
extern "C" NTSTATUS NTAPI NtOpenDirectoryObject(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES*);
extern "C" NTSTATUS NTAPI NtQueryDirectoryObject(HANDLE, void*, ULONG, BOOLEAN, BOOLEAN, ULONG*,
                                                 ULONG*);
constexpr ACCESS_MASK kDirectoryQuery = 1;
constexpr NTSTATUS kBufferTooSmall = static_cast<NTSTATUS>(0xC0000004);

CString Narrow(const UNICODE_STRING& text) {
  return ToAnsi(std::wstring_view(text.Buffer, text.Length / sizeof(wchar_t)));
}

// The names in one folder of the object manager, each with its type.
std::set<CString> NamesIn(const wchar_t* folder) {
  UNICODE_STRING path;
  RtlInitUnicodeString(&path, folder);
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &path, 0, nullptr, nullptr);
  UniqueHandle directory;
  std::set<CString> names;
  if (NtOpenDirectoryObject(directory.Put(), kDirectoryQuery, &attributes) != 0) {
    ADD_FAILURE() << "cannot open " << ToAnsi(folder).c_str();
    return names;
  }
  alignas(8) BYTE buffer[4096];
  ULONG context = 0;
  for (BOOLEAN first = TRUE;; first = FALSE) {
    if (NtQueryDirectoryObject(directory.Get(), buffer, sizeof buffer, TRUE, first, &context,
                               nullptr) != 0) {
      break;
    }
    const auto& entry = *reinterpret_cast<const DirectoryEntry*>(buffer);
    names.insert(Narrow(entry.type) + ' ' + Narrow(entry.name));
  }
  return names;
}

// Those of the machine, and those of the session, which start with "Local".
std::set<CString> NamedObjects() {
  std::set<CString> names = NamesIn(L"\\BaseNamedObjects");
  for (const CString& name : NamesIn(L"\\Sessions\\1\\BaseNamedObjects"))
    names.insert("Local " + name);
  return names;
}

// The ids of our threads.
std::set<DWORD> Threads() {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  std::set<DWORD> threads;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL found = Thread32First(snapshot.Get(), &entry); found;
       found = Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) threads.insert(entry.th32ThreadID);
  }
  return threads;
}

// The type and the name of a handle; the information of each begins with the text.
CString Describe(HANDLE handle) {
  CString text;
  for (const auto kind : {ObjectTypeInformation, static_cast<OBJECT_INFORMATION_CLASS>(1)}) {
    alignas(8) BYTE information[1024] = {};
    NtQueryObject(handle, kind, information, sizeof information, nullptr);
    text += CString(text.IsEmpty() ? "" : " ") +
            Narrow(*reinterpret_cast<const UNICODE_STRING*>(information));
  }
  return text;
}

// Our own handles, of every kind. Wine's GetProcessHandleCount always answers 0.
std::multiset<CString> Handles() {
  std::vector<BYTE> buffer(1 << 16);
  ULONG needed = 0;
  while (NtQuerySystemInformation(SystemHandleInformation, buffer.data(), buffer.size(), &needed) ==
         kBufferTooSmall) {
    buffer.resize(buffer.size() * 2);
  }
  const auto& info = *reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
  std::multiset<CString> handles;
  for (const SYSTEM_HANDLE_ENTRY& entry : std::span(info.Handle, info.Count)) {
    if (entry.OwnerPid != GetCurrentProcessId()) continue;
    handles.insert(Describe(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(entry.HandleValue))));
  }
  return handles;
}

std::vector<CString> Without(const std::multiset<CString>& these,
                             const std::multiset<CString>& those) {
  std::vector<CString> rest;
  std::ranges::set_difference(these, those, std::back_inserter(rest));
  return rest;
}

class Library {
 public:
  Library() : m_module(LoadLibraryA(ShippedFile("q9ixatdx.cpl"))) { EXPECT_TRUE(m_module); }

  template <class Function>
  Function* Entry(const char* name) const {
    return FindEntry<Function>(m_module.Get(), name);
  }

 private:
  UniqueLibrary m_module;
};

// A host's thread that makes the library's first calls, and outlives it. It is a plain thread,
// since the run time of std::thread allocates handles of its own when it is busy, and it leaves
// the checks to the caller: on any other thread, GoogleTest starts a thread of its own to watch it.
struct HostThread {
  const Library& library;
  UniqueHandle called{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle unloaded{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  LONG read = -1;
  LONG deleted = -1;

  static DWORD WINAPI Main(void* parameter) {
    auto& host = *static_cast<HostThread*>(parameter);
    char value[MAX_PATH];
    DWORD size = sizeof value;
    host.read = host.library.Entry<decltype(LogDeviceGetValue)>("LogDeviceGetValue")(
        sample::kUserSet, kValueCpType, value, &size);
    host.deleted = host.library.Entry<decltype(LogNameDel)>("LogNameDel")("Nobody");
    SetEvent(host.called.Get());
    WaitForSingleObject(host.unloaded.Get(), INFINITE);
    return 0;
  }
};

void CallFromAnotherThread(const Library& library, const std::function<void()>& unload) {
  HostThread host{library};
  const UniqueHandle thread(CreateThread(nullptr, 0, HostThread::Main, &host, 0, nullptr));
  WaitForSingleObject(host.called.Get(), INFINITE);
  unload();
  SetEvent(host.unloaded.Get());
  WaitForSingleObject(thread.Get(), INFINITE);
  EXPECT_EQ(host.read, 0);
  EXPECT_EQ(host.deleted, WQSP_ERR_KEY_NOT_FOUND);
}

// The server outlives the library, and its named objects are not the library's.
void StartServer() {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  ASSERT_TRUE(CreateProcessA(ShippedFile("q9ixasrv64x.exe"), nullptr, nullptr, nullptr, FALSE, 0,
                             nullptr, nullptr, &startup, &started));
  const UniqueHandle process(started.hProcess), thread(started.hThread);
  ASSERT_TRUE(WaitUntil([] { return WaitNamedPipeA(ScriptedPeer::kConfiguration, 1); }));
}

class Unloading : public ConfigurationTest {
 protected:
  Unloading() {
    sample::Import();
    StartServer();
    m_objects = NamedObjects();
    m_threads = Threads();
  }

  // Wine makes a named object of its own when it first loads the common controls, which the
  // library imports.
  const UniqueLibrary m_controls{LoadLibraryA("comctl32.dll")};
  std::set<CString> m_objects;
  std::set<DWORD> m_threads;
};

TEST_F(Unloading, AgainAndAgainLeavesNoThreadNamedObjectOrHandle) {
  std::optional<std::multiset<CString>>
      handles;  // of the first round of each kind, which also opens what Wine keeps for good
  // Not with SCOPED_TRACE, which starts a thread of its own.
  const auto expectNothingLeft = [&](int round) {
    EXPECT_EQ(NamedObjects(), m_objects) << "round " << round;
    EXPECT_EQ(Threads(), m_threads) << "round " << round;
    const std::multiset<CString> now = Handles();
    if (!handles) handles = now;
    EXPECT_THAT(Without(now, *handles), IsEmpty()) << "new handles in round " << round;
    EXPECT_THAT(Without(*handles, now), IsEmpty()) << "handles gone in round " << round;
  };

  for (int round = 0; round < 4; ++round) {
    auto library = std::make_optional<Library>();
    CallFromAnotherThread(*library, [&] {
      EXPECT_THAT(NamedObjects(), testing::Contains("Mutant _Q9_REGISTRY_ACCESS_MUTEX_"));
      library.reset();
    });
    expectNothingLeft(round);
  }

  // The first sheet makes Wine open what its windows keep for good, such as the keys of the mouse's
  // settings that a tip asks for, so the handles of the panel's rounds are held against its own.
  handles.reset();
  for (int round = 4; round < 7; ++round) {
    {
      const Library library;
      ui::Run run([&] {
        return library.Entry<decltype(RunWQPCPanal)>("RunWQPCPanal")(nullptr, nullptr, 0);
      });
      const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
      EXPECT_THAT(NamedObjects(), testing::Contains("Mutant Q9IXATDX_MUTEX"));
      sheet.Click(round % 2 ? IDOK : IDCANCEL);
      EXPECT_EQ(run.Result(), 0);
    }
    expectNothingLeft(round);
  }
}

}  // namespace
