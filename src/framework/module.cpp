#include "framework/module.h"

#include <atomic>

// The linker puts this symbol at the start of the module's image.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

std::atomic<HMODULE> g_resourceModule;

}  // namespace

HMODULE OwnModule() { return reinterpret_cast<HMODULE>(&__ImageBase); }

CString ModulePath(HMODULE module) {
  for (std::string path(MAX_PATH, '\0');; path.resize(path.size() * 2)) {
    const DWORD length = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) return path.substr(0, length);
  }
}

HMODULE ResourceModule() {
  const HMODULE module = g_resourceModule;
  return module ? module : OwnModule();
}

void SetResourceModule(HMODULE module) { g_resourceModule = module; }

UniqueLibrary HoldModule(HMODULE module) {
  UniqueLibrary held;
  if (module) {
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<const char*>(module), held.Put());
  }
  return held;
}
