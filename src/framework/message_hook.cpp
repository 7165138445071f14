#include "framework/message_hook.h"

#include <commctrl.h>

#include <utility>

void CMessageHook::Hook(HWND window) {
  Unhook();
  if (SetWindowSubclass(window, Dispatch, 0, reinterpret_cast<DWORD_PTR>(this))) m_hooked = window;
}

void CMessageHook::Unhook() {
  if (m_hooked) RemoveWindowSubclass(std::exchange(m_hooked, nullptr), Dispatch, 0);
}

LRESULT CMessageHook::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
  return DefSubclassProc(m_hooked, message, wParam, lParam);
}

LRESULT CALLBACK CMessageHook::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR /*id*/, DWORD_PTR self) {
  auto* const hook = reinterpret_cast<CMessageHook*>(self);
  if (message != WM_NCDESTROY) return hook->WindowProc(message, wParam, lParam);
  const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
  hook->Unhook();
  return result;
}
