// Modules: the one this code is linked into, the one that supplies resources, and their entries.
#pragma once

#include <windows.h>

#include "framework/cstring.h"
#include "framework/handle.h"

// The library or program that contains this code.
HMODULE OwnModule();

// The full path of a module's file, of any length; null stands for the process's program.
CString ModulePath(HMODULE module);

// Where dialogs, texts and icons come from: OwnModule, unless another is set. Null sets it back.
HMODULE ResourceModule();
void SetResourceModule(HMODULE module);

// One more hold on a loaded module, which keeps it loaded while the owner lives. Nothing for null.
UniqueLibrary HoldModule(HMODULE module);

// The exported function `name` as a pointer to `Function`, or null.
template <class Function>
Function* FindEntry(HMODULE library, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
