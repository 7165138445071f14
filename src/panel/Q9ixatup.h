// CQ9IXATUP: the progress window of the panel's start-up.
#pragma once

#include <optional>

#include "framework/handle.h"
#include "framework/progress_ctrl.h"
#include "framework/static.h"

// It times each start-up, and shows itself only when the previous one was slow or is unknown.
// Without a window it is inert: updates do nothing and process no messages.
class CQ9IXATUP final : public CWnd {
 public:
  // `bNoSave` keeps the duration from being stored.
  CQ9IXATUP(const char* pszTitle, int nLower, int nUpper, BOOL bCreate, BOOL bNoSave);
  CQ9IXATUP(const CQ9IXATUP&) = delete;
  CQ9IXATUP& operator=(const CQ9IXATUP&) = delete;
  ~CQ9IXATUP() { DestroyWindow(); }

  // Starts the clock. FALSE when no window was made.
  BOOL Create(const char* pszTitle, int nLower, int nUpper);
  // Stores the time since Create, if that ran, and closes the window.
  BOOL DestroyWindow();

  // Names the next step and advances.
  void SetTitleId(UINT id);
  void SetStatusText(const char* text);
  // Returns the bar's previous position.
  int StepIt();
  // Makes the object inert.
  void ResetCreated() { m_bCreated = false; }

 private:
  static void DeleteMessageFont(HFONT font) { DeleteObject(font); }

  bool CreateWindows(const char* title);
  void Layout();
  void Show();
  void PumpMessages();
  bool IsLive() const { return m_bCreated && IsWindow(m_hWnd); }
  DWORD Elapsed() const { return GetTickCount() - m_tStart.value_or(0); }

  int m_nPos = 0;
  int m_nPrevPercent = 0;
  int m_nUpper;
  int m_nLower;
  CStatic m_title;
  CStatic m_status;
  CStatic m_percent;
  CProgressCtrl m_progress;
  Owned<HFONT, DeleteMessageFont> m_font;
  std::optional<DWORD> m_tStart;
  DWORD m_tLastStartup = 0;  // in milliseconds; 0 when unknown
  bool m_bCreated = false;
  bool m_bNoSave;
};
