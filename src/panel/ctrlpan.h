// CControlPanel: turns the Control Panel's messages into calls of an applet's handlers.
#pragma once

#include <windows.h>

#include <cpl.h>

#include "base/trace.h"

// The object that was constructed last gets the messages.
class CControlPanel {
 public:
  CControlPanel();
  CControlPanel(const CControlPanel&) = delete;
  CControlPanel& operator=(const CControlPanel&) = delete;
  virtual ~CControlPanel() = default;

  static LONG CPlApplet(HWND window, UINT message, LPARAM first, LPARAM second);

 protected:
  // The applet's lines, those of its handlers included, are told apart from the library's.
  static constexpr TraceCall::Component kTraceComponent{kComponentApplet};

  virtual LONG OnInit() { return TRUE; }
  virtual LONG OnGetCount() { return 1; }
  virtual LONG OnNewInquire(UINT applet, NEWCPLINFOA* info);
  virtual LONG OnInquire(CPLINFO* info);
  virtual LONG OnSelect(UINT /*applet*/, LONG /*data*/) { return 0; }
  virtual LONG OnStartWithParams(HWND window, const char* parameters);
  virtual LONG OnDblclk(HWND /*window*/, UINT /*applet*/, LONG /*data*/) { return 0; }
  virtual LONG OnStop(UINT /*applet*/, LONG /*data*/) { return 0; }
  virtual LONG OnExit() { return 0; }

  // Fills the whole record but for lData, which becomes 0. Texts are cut to their fields.
  static void Describe(NEWCPLINFOA& info, UINT iconId, const CString& name,
                       const CString& description, const CString& helpFile);
};
