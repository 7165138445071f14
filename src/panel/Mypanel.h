// CMyPanel: the library's one applet, which opens the panel.
#pragma once

#include "panel/ctrlpan.h"

class CMyPanel final : public CControlPanel {
 private:
  LONG OnInit() override;
  LONG OnNewInquire(UINT applet, NEWCPLINFOA* info) override;
  LONG OnInquire(CPLINFO* info) override;
  LONG OnDblclk(HWND window, UINT applet, LONG data) override;
  LONG OnExit() override;
};
