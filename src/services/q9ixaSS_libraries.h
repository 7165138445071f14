// Values of the form "library,function", and calling the functions that they name.
//
//   if (const auto name = EntryName::Parse(value)) {
//     if (const LoadedEntry<Q9_HOOK_ENTRY> hook(*name); hook) hook(lpszLogDevice);
//   }
#pragma once

#include <optional>

#include "framework/handle.h"
#include "framework/module.h"
#include "q9ixatdx/libraries.hpp"
#include "q9ixatdx/results.h"

struct EntryName {
  // Splits at the first comma, blank or semicolon; nothing when there is none. Either part may be
  // empty.
  static std::optional<EntryName> Parse(const CString& value);

  CString library;
  CString function;
};

// A function of another library, which stays loaded as long as this object lives.
template <class Function>
class LoadedEntry {
 public:
  // A `captionId` other than 0 tells the user of a missing library, as in WQSP_DllLoad.
  explicit LoadedEntry(const EntryName& name, UINT captionId = 0)
      : m_result(WQSP_DllLoad(name.library, m_library.Put(), captionId)) {
    if (m_result != ERROR_SUCCESS) return;
    m_function = FindEntry<Function>(m_library.Get(), name.function);
    if (m_function) return;
    m_result = WQSP_ERR_CANT_START_DLL;
    m_library.Reset();
  }

  explicit operator bool() const { return m_function != nullptr; }

  // 0, WQSP_ERR_CANT_FIND_DLL without the library, or WQSP_ERR_CANT_START_DLL without the function.
  LONG Result() const { return m_result; }

  template <class... Arguments>
  auto operator()(Arguments&&... arguments) const {
    return m_function(std::forward<Arguments>(arguments)...);
  }

  // Keeps the library loaded for the rest of the process.
  void KeepLoaded() { m_library.Detach(); }

 private:
  UniqueLibrary m_library;
  LONG m_result;
  Function* m_function = nullptr;
};

// Calls a Q9_PROPERTY_ENTRY with the caption "Properties - <lpszCaption>" and returns its result.
// A missing library or entry gives WQSP_ERR_CANT_START_DLL and shows nothing.
LONG WQSP_LogDeviceCallDLL(HWND owner, const char* lpszLibrary, const char* lpszEntry,
                           const char* lpszLogDevice, const char* lpszCaption);
