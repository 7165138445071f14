// CQ9ixatdApp: the application object, which starts and ends the library.
#pragma once

#include "framework/app.h"

class CQ9ixatdApp final : public CWinApp {
 public:
  // FALSE keeps the library from loading.
  BOOL InitInstance();
  int ExitInstance();
};

extern CQ9ixatdApp theApp;
