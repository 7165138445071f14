// CQ9ixatdApp: the application object, which starts and ends the library.
#pragma once

#include "framework/app.h"
#include "framework/cstring.h"

class CQ9ixatdApp final : public CWinApp {
 public:
  // FALSE keeps the library from loading.
  BOOL InitInstance();
  int ExitInstance();

  // The letter of the panel's language; empty until one is chosen.
  CString m_sLangExt;
};

extern CQ9ixatdApp theApp;
