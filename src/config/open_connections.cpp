#include "config/open_connections.h"

#include "base/safe_search.h"
#include "base/trace.h"
#include "framework/module.h"

namespace {

constexpr char kOnlineLibrary[] = "Q9ONLINX.dll";
constexpr char kCheckEntry[] = "OnlDll_CheckDevOpen";
using CheckDevOpen = int(const char* name, int selector);

constexpr int kSelectLogDevice = 0;
constexpr int kSelectLogName = 2;

int OpenConnections(const char* name, int selector) {
  TraceCall trace("name=%s selector=%d", name, selector);
  // Not imported: Windows would not look in our folder for it, and we would fail to load at all.
  static const UniqueLibrary library = LoadLibrarySafely(kOnlineLibrary);
  auto* check = library ? FindEntry<CheckDevOpen>(library.Get(), kCheckEntry) : nullptr;
  return trace.Result(check ? std::max(check(name, selector), 0) : 0);
}

}  // namespace

int OpenConnectionsOfLogName(const char* logName) {
  return OpenConnections(logName, kSelectLogName);
}

int OpenConnectionsOfLogDevice(const char* logDevice) {
  return OpenConnections(logDevice, kSelectLogDevice);
}
