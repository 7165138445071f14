#include "footprint.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <vector>

#include "framework/handle.h"
#include "support/fixture.h"

namespace {

constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);

struct HandleEntry {
  ULONG ownerId;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  void* object;
  ACCESS_MASK access;
};

struct HandleTable {
  ULONG count;
  HandleEntry entries[1];
};

DWORD CountHandles(DWORD processId) {
  std::vector<BYTE> table(64 * 1024);
  NTSTATUS status = kInfoLengthMismatch;
  while (status == kInfoLengthMismatch && table.size() < (256u << 20)) {
    ULONG needed = 0;
    status =
        NtQuerySystemInformation(kSystemHandleInformation, table.data(), table.size(), &needed);
    if (status == kInfoLengthMismatch) table.resize(std::max<size_t>(needed, table.size() * 2));
  }
  EXPECT_EQ(status, 0) << "the handle table cannot be read";
  if (status != 0) return 0;

  const auto& handles = *reinterpret_cast<const HandleTable*>(table.data());
  DWORD count = 0;
  for (ULONG i = 0; i < handles.count; ++i) count += handles.entries[i].ownerId == processId;
  return count;
}

DWORD CountThreads(DWORD processId) {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 thread = {};
  thread.dwSize = sizeof thread;
  DWORD count = 0;
  for (BOOL more = Thread32First(snapshot.Get(), &thread); more;
       more = Thread32Next(snapshot.Get(), &thread)) {
    count += thread.th32OwnerProcessID == processId;
  }
  return count;
}

}  // namespace

Footprint FootprintOf(DWORD processId) {
  Footprint footprint;
  const UniqueHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  EXPECT_TRUE(process) << "process " << processId << ", error " << GetLastError();
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof memory;
  if (process &&
      GetProcessMemoryInfo(process.Get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                           sizeof memory)) {
    // Wine leaves PrivateUsage at 0; PagefileUsage is the same charge.
    footprint.privateBytes = memory.PagefileUsage;
    footprint.residentBytes = memory.WorkingSetSize;
  }
  footprint.handles = CountHandles(processId);
  footprint.threads = CountThreads(processId);
  return footprint;
}
