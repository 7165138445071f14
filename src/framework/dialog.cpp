#include "framework/dialog.h"

#include "framework/app.h"
#include "framework/module.h"
#include "framework/visual_styles.h"

INT_PTR CDialog::DoModal() {
  const VisualStyles styles;
  const HWND parent = m_pParent ? m_pParent->m_hWnd : GetMainWnd().m_hWnd;
  return DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(m_templateId),
                         GetAncestor(parent, GA_ROOT), DialogProc, reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

void CDialog::SetDefID(int id) const { Send(DM_SETDEFID, id); }

void CDialog::OnHelp() const {
  if (CWinApp* app = CWinApp::Current()) app->WinHelp(kDialogHelpBase + m_templateId, HELP_CONTEXT);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    CenterWindow(CWnd(window));
    return reinterpret_cast<CDialog*>(lParam)->Start(window);
  }
  auto* const dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  LRESULT result = 0;
  if (!dialog || !dialog->Route(message, wParam, lParam, result)) return FALSE;
  SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
  return TRUE;
}

BOOL CDialog::Start(HWND window) {
  m_hWnd = window;
  SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
  DoDataExchange();
  return OnInitDialog();
}

bool CDialog::Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (OnMessage(message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_COMMAND:
      return OnCommand(LOWORD(wParam), HIWORD(wParam)) ||
             (HIWORD(wParam) == BN_CLICKED && OnStandardButton(LOWORD(wParam)));
    case WM_NOTIFY: {
      auto& header = *reinterpret_cast<NMHDR*>(lParam);
      return OnSheetNotify(header.code, result) || OnNotify(header, result);
    }
    case WM_HELP:
      OnHelp();
      return true;
    case WM_NCDESTROY:
      m_hWnd = nullptr;
      return false;
    default:
      return false;
  }
}

bool CDialog::OnStandardButton(int id) {
  if (id == IDOK) OnOK();
  if (id == IDCANCEL) OnCancel();
  if (id == IDHELP) OnHelp();
  return id == IDOK || id == IDCANCEL || id == IDHELP;
}
