#include "config/open_connections.h"

#include "base/safe_search.h"
#include "base/trace.h"
#include "framework/module.h"
#include "framework/once.h"

namespace {

constexpr char kOnlineLibrary[] = "Q9ONLINX.dll";
constexpr char kCheckEntry[] = "OnlDll_CheckDevOpen";
using CheckDevOpen = int(const char* name, int selector);

constexpr int kSelectLogDevice = 0;
constexpr int kSelectLogName = 2;

// Not imported: Windows would not look in our folder for it, and we would fail to load at all.
Once<UniqueLibrary> g_onlineLibrary;

int OpenConnections(const char* name, int selector) {
  TraceCall trace("name=%s selector=%d", name, selector);
  const HMODULE library =
      g_onlineLibrary.Get([] { return LoadLibrarySafely(kOnlineLibrary); }).Get();
  auto* check = library ? FindEntry<CheckDevOpen>(library, kCheckEntry) : nullptr;
  return trace.Result(check ? std::max(check(name, selector), 0) : 0);
}

}  // namespace

int OpenConnectionsOfLogName(const char* logName) {
  return OpenConnections(logName, kSelectLogName);
}

int OpenConnectionsOfLogDevice(const char* logDevice) {
  return OpenConnections(logDevice, kSelectLogDevice);
}
