// CQ9ixatdApp: the application object. It starts and ends the library, and keeps what the whole
// panel shares: the language, the help file, the applet and the single-instance mutexes.
#pragma once

#include "framework/app.h"
#include "framework/cstring.h"
#include "framework/handle.h"
#include "panel/Mypanel.h"
#include "panel/single_instance.h"

// As a caption id: a language library that is missing is not reported.
inline constexpr UINT kNoErrorBox = 0;

class CQ9ixatdApp final : public CWinApp {
 public:
  // FALSE keeps the library from loading.
  BOOL InitInstance();
  int ExitInstance();

  // Unless a language library is loaded: chooses the language from a command line (the host's for
  // LoadAppLanguage) and makes its library the resource module. When that library is missing, the
  // resource module stays, and an error box with the caption `captionId` says so.
  LONG LoadAppLanguage(UINT captionId);
  LONG GetAppLanguage(const CString& commandLine, UINT captionId);
  // Goes back to the library's own resources. The next load chooses the language anew.
  void FreeAppLanguage();
  // Makes `library` the resource module, null the library's own, and holds it while it is one. The
  // language library and its letter stay.
  void ShowResourcesOf(UniqueLibrary library);

  // Opens the topic of a dialog's help context, or else the contents.
  void WinHelp(DWORD_PTR context, UINT command) override;

  DWORD GetReserved() const { return m_dwReserved; }
  static LONG GetPlatform(DWORD& platform, DWORD& build);

  CString m_sWinLang;
  CString m_sLangExt;  // the language's letter; empty until one is chosen
  CString m_sHelpFile;
  UniqueLibrary m_hiResourceDLL;
  SingleInstance m_singleInstance;

 private:
  DWORD m_dwReserved = 0;
  CString m_sHelpFilePath;         // that of the first language chosen in this process
  UniqueLibrary m_shownResources;  // the resource module, while it is not m_hiResourceDLL
  CMyPanel m_applet;
};

extern CQ9ixatdApp theApp;
