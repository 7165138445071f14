// Replaces a Windows function for one module, where Wine cannot show what the call does.
#pragma once

#include <windows.h>

// While it lives, calls of the imported function `name` from `module` (null: the suite's program)
// go to `replacement`, which must have the same signature and calling convention.
class ImportHook {
 public:
  template <class Function>
  ImportHook(const char* name, Function* replacement, HMODULE module = nullptr)
      : m_slot(FindSlot(module, name)),
        m_original(Exchange(reinterpret_cast<void*>(replacement))) {}
  ImportHook(const ImportHook&) = delete;
  ImportHook& operator=(const ImportHook&) = delete;
  ~ImportHook() { Exchange(m_original); }

 private:
  static void** FindSlot(HMODULE module, const char* name);
  void* Exchange(void* function);

  void** m_slot;
  void* m_original;
};
