#include "framework/window.h"

#include <algorithm>

namespace {

// Where something of `size` starts in the middle of `from`..`to`, held inside `low`..`high`.
LONG CenteredStart(LONG size, LONG from, LONG to, LONG low, LONG high) {
  return std::max(low, std::min((from + to - size) / 2, high - size));
}

}  // namespace

void CenterWindow(const CWnd& window) {
  const HWND owner = GetWindow(window.m_hWnd, GW_OWNER);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(owner ? owner : window.m_hWnd, MONITOR_DEFAULTTONEAREST),
                  &monitor);
  const RECT& screen = monitor.rcWork;

  RECT around = screen;
  if (IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
  if (IsRectEmpty(&around)) around = screen;

  const RECT own = window.GetRect();
  SetWindowPos(
      window.m_hWnd, nullptr,
      CenteredStart(own.right - own.left, around.left, around.right, screen.left, screen.right),
      CenteredStart(own.bottom - own.top, around.top, around.bottom, screen.top, screen.bottom), 0,
      0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
