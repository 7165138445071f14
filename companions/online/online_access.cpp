// Q9ONLINX.dll: the least of an online access library. It opens no connections itself, and reports
// those that other programs have announced in the registry (32-bit view):
//
//   HKEY_LOCAL_MACHINE\SOFTWARE\VORMANT\TAVRI\OpenConnections\LogNames     <access point> = count
//   HKEY_LOCAL_MACHINE\SOFTWARE\VORMANT\TAVRI\OpenConnections\LogDevices   <set> = count
//
// A count is a REG_DWORD.
#include <windows.h>

namespace {

constexpr int kSelectLogName = 2;
constexpr char kKeyLogNameCounts[] = R"(SOFTWARE\VORMANT\TAVRI\OpenConnections\LogNames)";
constexpr char kKeyLogDeviceCounts[] = R"(SOFTWARE\VORMANT\TAVRI\OpenConnections\LogDevices)";

}  // namespace

// The number of open connections through an access point (selector 2) or else a parameter set.
extern "C" __declspec(dllexport) int OnlDll_CheckDevOpen(const char* name, int selector) {
  const char* key = selector == kSelectLogName ? kKeyLogNameCounts : kKeyLogDeviceCounts;
  int count = 0;
  DWORD size = sizeof count;
  const LONG result =
      RegGetValueA(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_DWORD, nullptr, &count, &size);
  return result == ERROR_SUCCESS ? count : 0;
}
