#include "panel/Q9ixatup.h"

#include <cstdlib>

#include "base/caller_buffer.h"
#include "base/trace.h"
#include "framework/module.h"
#include "framework/text.h"
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kServiceValueMilliseconds[] = "LastStartupClock";
constexpr char kServiceValueSeconds[] = "LastStartupTime";
constexpr DWORD kMillisecondsPerSecond = 1000;
// A window that came and went faster than this would only flicker.
constexpr DWORD kSlowStartup = 2 * kMillisecondsPerSecond;
constexpr int kAllPercent = 100;

constexpr char kWindowClass[] = "Q9IXATUP";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION;
constexpr DWORD kExtendedStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
constexpr DWORD kLineStyle = SS_LEFTNOWORDWRAP | SS_NOPREFIX;
constexpr int kMargin = 10;
constexpr size_t kLineLength = 35;

// Does nothing when the class is there already.
void RegisterWindowClass() {
  WNDCLASSA record = {};
  record.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
  record.lpfnWndProc = DefWindowProcA;
  record.hInstance = OwnModule();
  record.hCursor = LoadCursorA(nullptr, IDC_APPSTARTING);
  record.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  record.lpszClassName = kWindowClass;
  RegisterClassA(&record);
}

HFONT CreateMessageFont() {
  NONCLIENTMETRICSA metrics = {};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return CreateFontIndirectA(&metrics.lfMessageFont);
}

SIZE Measure(HWND window, HFONT font, const CString& text) {
  // A guess, for when there is no device context.
  SIZE size = {text.GetLength() * kMargin, 2 * kMargin};
  if (const HDC context = GetDC(window)) {
    const HGDIOBJ previous = SelectObject(context, font);
    GetTextExtentPoint32A(context, text, text.GetLength(), &size);
    SelectObject(context, previous);
    ReleaseDC(window, context);
  }
  return size;
}

}  // namespace

CQ9IXATUP::CQ9IXATUP(const char* pszTitle, int nLower, int nUpper, BOOL bCreate, BOOL bNoSave)
    : m_nUpper(nUpper), m_nLower(nLower), m_bNoSave(bNoSave) {
  if (bCreate) Create(pszTitle, nLower, nUpper);
}

BOOL CQ9IXATUP::Create(const char* pszTitle, int nLower, int nUpper) {
  TraceCall trace("pszTitle=%s, nLower=%d, nUpper=%d", pszTitle, nLower, nUpper);
  m_bCreated = false;
  m_tStart = GetTickCount();
  m_tLastStartup = 0;

  CString stored;
  const auto read = [](char* buffer, DWORD* size) {
    return WQSP_SpecialGetValue(kServiceValueMilliseconds, buffer, size);
  };
  if (ReadText(stored, read) == ERROR_SUCCESS) {
    m_tLastStartup = std::strtoul(stored, nullptr, 16);
    if (m_tLastStartup < kSlowStartup) return trace.Result(FALSE);
    nUpper = kAllPercent;
  }

  if (!CreateWindows(pszTitle)) return trace.Result(FALSE);
  m_progress.SetRange(nLower, nUpper);
  Layout();
  CenterWindow(*this);
  m_bCreated = true;
  Show();
  return trace.Result(TRUE);
}

bool CQ9IXATUP::CreateWindows(const char* title) {
  RegisterWindowClass();
  m_font.Reset(CreateMessageFont());
  m_hWnd = CreateWindowExA(kExtendedStyle, kWindowClass, title, kStyle, 0, 0, 0, 0,
                           GetMainWnd().m_hWnd, nullptr, OwnModule(), nullptr);
  const auto add = [this](CWnd& child, const char* windowClass, DWORD style) {
    child.m_hWnd = CreateWindowExA(0, windowClass, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                   m_hWnd, nullptr, OwnModule(), nullptr);
    child.Send(WM_SETFONT, m_font.Get());
    return child.m_hWnd != nullptr;
  };
  return m_hWnd && add(m_title, WC_STATICA, kLineStyle) && add(m_status, WC_STATICA, kLineStyle) &&
         add(m_progress, PROGRESS_CLASSA, 0) && add(m_percent, WC_STATICA, kLineStyle);
}

// Three lines: the step, the detail, and the bar with the percentage at its right.
void CQ9IXATUP::Layout() {
  const SIZE line = Measure(m_hWnd, m_font.Get(), std::string(kLineLength, 'W'));
  const int gap = 4 * GetSystemMetrics(SM_CXEDGE);
  const int percentWidth = Measure(m_hWnd, m_font.Get(), "  XXX% ").cx + gap;
  const int pitch = line.cy + kMargin + GetSystemMetrics(SM_CYEDGE);

  RECT rect = {kMargin, kMargin, kMargin + line.cx, kMargin + line.cy};
  m_title.Move(rect);
  OffsetRect(&rect, 0, pitch);
  m_status.Move(rect);
  OffsetRect(&rect, 0, pitch);
  m_progress.Move({rect.left, rect.top, rect.right - percentWidth, rect.bottom});
  m_percent.Move({rect.right - percentWidth + gap, rect.top, rect.right, rect.bottom});

  RECT frame = {0, 0, rect.right + kMargin, rect.bottom + kMargin};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExtendedStyle);
  Move(frame);
}

BOOL CQ9IXATUP::DestroyWindow() {
  TraceCall trace("");
  if (m_tStart && !m_bNoSave) {
    const DWORD duration = Elapsed();
    WQSP_SpecialSetValue(kServiceValueMilliseconds, Format("%lx", duration));
    WQSP_SpecialSetValue(kServiceValueSeconds, Format("%lx", duration / kMillisecondsPerSecond));
  }
  m_tStart.reset();

  // An inert object may have a window too. The class must not outlive the library.
  if (m_hWnd) ::DestroyWindow(std::exchange(m_hWnd, nullptr));
  UnregisterClassA(kWindowClass, OwnModule());
  return trace.Result(std::exchange(m_bCreated, false));
}

void CQ9IXATUP::SetTitleId(UINT id) {
  if (!IsLive()) return;
  m_title.SetText(sLoadResString(id));
  m_status.SetText("");
  StepIt();
  PumpMessages();
}

void CQ9IXATUP::SetStatusText(const char* text) {
  if (!IsLive()) return;
  m_status.SetText(text);
  PumpMessages();
}

int CQ9IXATUP::StepIt() {
  TraceCall trace("");
  if (!IsLive()) return trace.Result(m_nPos);
  Show();

  int position = ++m_nPos;
  int percent = 0;
  if (m_nUpper > m_nLower && m_tLastStartup) {
    position = percent = static_cast<int>(ULONGLONG{Elapsed()} * kAllPercent / m_tLastStartup);
  } else if (m_nUpper > m_nLower) {
    percent = position * kAllPercent / (m_nUpper - m_nLower);
  }
  if (std::exchange(m_nPrevPercent, percent) != percent) m_percent.SetText(Format("%d%%", percent));
  return trace.Result(m_progress.SetPos(position));
}

void CQ9IXATUP::Show() {
  if (!IsLive() || IsWindowVisible(m_hWnd)) return;
  CWnd::Show(true);
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
  SetFocus();
}

void CQ9IXATUP::PumpMessages() {
  for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) {
    if (message.message == WM_QUIT) return PostQuitMessage(static_cast<int>(message.wParam));
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
