// Move-only owners of Windows handles, and the cleanup of anything else at the end of a scope.
#pragma once

#include <windows.h>

#include <type_traits>
#include <utility>

// Owns a `Handle` and gives it to `Release` in the end. INVALID_HANDLE_VALUE counts as no handle.
template <class Handle, auto Release>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) { Reset(handle); }
  Owned(Owned&& other) noexcept : m_handle(other.Detach()) {}
  Owned& operator=(Owned&& other) noexcept {
    Reset(other.Detach());
    return *this;
  }
  ~Owned() { Reset(); }

  explicit operator bool() const { return m_handle != nullptr; }
  Handle Get() const { return m_handle; }
  Handle Detach() { return std::exchange(m_handle, nullptr); }

  void Reset(Handle handle = nullptr) {
    if constexpr (std::is_same_v<Handle, HANDLE>) {
      if (handle == INVALID_HANDLE_VALUE) handle = nullptr;
    }
    if (Handle old = std::exchange(m_handle, handle)) Release(old);
  }

  // For a function that returns the handle through a pointer.
  Handle* Put() {
    Reset();
    return &m_handle;
  }

 private:
  Handle m_handle = nullptr;
};

using UniqueHandle = Owned<HANDLE, CloseHandle>;
using UniqueKey = Owned<HKEY, RegCloseKey>;
using UniqueLibrary = Owned<HMODULE, FreeLibrary>;
using UniqueView = Owned<void*, UnmapViewOfFile>;
using UniqueLocal = Owned<void*, LocalFree>;

// Runs `action` on every way out of the scope.
template <class Action>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Action action) : m_action(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { m_action(); }

 private:
  Action m_action;
};
