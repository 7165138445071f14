#include "framework/property_sheet.h"

#include <commctrl.h>

#include "framework/module.h"
#include "framework/visual_styles.h"

namespace {

// Keeps the sheet hidden until it is complete, and takes the question mark out of its title bar.
int CALLBACK AdjustTemplate(HWND /*sheet*/, UINT message, LPARAM lParam) {
  if (message != PSCB_PRECREATE) return 0;
  constexpr WORD kExtendedTemplate = 0xFFFF;
  constexpr size_t kStyleOfExtendedTemplate = 3;
  auto* const words = reinterpret_cast<DWORD*>(lParam);
  DWORD& style = words[HIWORD(words[0]) == kExtendedTemplate ? kStyleOfExtendedTemplate : 0];
  style &= ~(WS_VISIBLE | DS_CONTEXTHELP);
  return 0;
}

}  // namespace

void CPropertySheet::AddPage(CPropertyPage& page) {
  page.m_pSheet = this;
  m_pages.push_back(&page);
}

// Windows' own modal sheet can end only through OK or Cancel, so this one runs its own loop.
INT_PTR CPropertySheet::DoModal() {
  const VisualStyles styles;
  m_result.reset();
  const bool disablesParent = m_parent.IsEnabled();
  if (disablesParent) m_parent.Enable(false);

  if (Create()) {
    Hook(m_hWnd);
    OnInitDialog();
    CenterWindow(*this);
    if (!m_result) Show(true);
    RunUntilEnded();
  }

  // The parent is enabled first, so that it is the window that becomes active.
  if (disablesParent) m_parent.Enable(true);
  DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  return m_result.value_or(-1);
}

void CPropertySheet::EndDialog(int result) {
  m_result = result;
  PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

bool CPropertySheet::Create() {
  std::vector<PROPSHEETPAGEA> pages;
  for (CPropertyPage* page : m_pages) {
    PROPSHEETPAGEA& record = pages.emplace_back();
    record.dwSize = sizeof record;
    record.dwFlags = PSP_HASHELP;
    record.hInstance = ResourceModule();
    record.pszTemplate = MAKEINTRESOURCEA(page->TemplateId());
    record.pfnDlgProc = CPropertyPage::PageProc;
    record.lParam = reinterpret_cast<LPARAM>(page);
  }

  PROPSHEETHEADERA header = {};
  header.dwSize = sizeof header;
  header.dwFlags =
      PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_USECALLBACK | PSH_HASHELP | PSH_NOAPPLYNOW;
  header.hwndParent = m_parent.m_hWnd;
  header.hInstance = ResourceModule();
  header.pszCaption = m_caption;
  header.nPages = static_cast<UINT>(pages.size());
  header.nStartPage = m_firstPage;
  header.ppsp = pages.data();
  header.pfnCallback = AdjustTemplate;

  const INT_PTR window = PropertySheetA(&header);
  m_hWnd = window == -1 ? nullptr : reinterpret_cast<HWND>(window);
  return m_hWnd != nullptr;
}

// There is none once OK or Cancel has gone through.
HWND CPropertySheet::ActivePage() const {
  return reinterpret_cast<HWND>(Send(PSM_GETCURRENTPAGEHWND));
}

void CPropertySheet::RunUntilEnded() {
  MSG message = {};
  while (!m_result && ActivePage() && GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (Send(PSM_ISDIALOGMESSAGE, 0, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
  if (!m_result) m_result = Send(PSM_GETRESULT) > 0 ? IDOK : IDCANCEL;
}

void CPropertySheet::OnHelp() {
  for (const CPropertyPage* page : m_pages) {
    if (page->m_hWnd == ActivePage()) page->OnHelp();
  }
}

void CPropertySheet::CancelPages() {
  for (CPropertyPage* page : m_pages) {
    if (*page) page->OnCancel();
  }
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP || (message == WM_COMMAND && LOWORD(wParam) == IDHELP)) {
    OnHelp();
    return TRUE;
  }
  const LRESULT result = Default(message, wParam, lParam);
  // These may end the sheet. When another thread has sent them, the loop must be woken to see it.
  if (message == WM_COMMAND || message == WM_CLOSE || message == PSM_PRESSBUTTON) {
    PostMessageA(m_hWnd, WM_NULL, 0, 0);
  }
  return result;
}
