#include "support/import_hook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "support/image.h"

void** ImportHook::FindSlot(HMODULE module, const char* name) {
  const Image image(module ? module : GetModuleHandleA(nullptr));
  for (auto* library = image.Directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT);
       library->Name; ++library) {
    void** slot = image.At<void*>(library->FirstThunk);
    for (const DWORD* entry = image.At<DWORD>(library->OriginalFirstThunk); *entry;
         ++entry, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL32(*entry)) continue;
      if (std::strcmp(image.At<char>(*entry + offsetof(IMAGE_IMPORT_BY_NAME, Name)), name) == 0)
        return slot;
    }
  }
  ADD_FAILURE() << name << " is not imported";
  return nullptr;
}

void* ImportHook::Exchange(void* function) {
  if (!m_slot) return nullptr;
  DWORD protection = 0;
  EXPECT_TRUE(VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &protection));
  return std::exchange(*m_slot, function);
}
