// CMessageHook: the base of a class that sees a window's messages before the window does.
#pragma once

#include <windows.h>

class CMessageHook {
 public:
  CMessageHook(const CMessageHook&) = delete;
  CMessageHook& operator=(const CMessageHook&) = delete;

 protected:
  CMessageHook() = default;
  ~CMessageHook() { Unhook(); }

  // The hook lasts until the window or this object ends. The window belongs to the calling thread.
  void Hook(HWND window);

  // Return Default(...) for a message that the window is to get.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;

 private:
  static LRESULT CALLBACK Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  void Unhook();

  HWND m_hooked = nullptr;
};
