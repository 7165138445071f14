#include "framework/property_page.h"

#include <commctrl.h>

#include "framework/property_sheet.h"

void CPropertyPage::EndDialog(int result) { m_pSheet->EndDialog(result); }

INT_PTR CALLBACK CPropertyPage::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG) return DialogProc(window, message, wParam, lParam);
  auto* const page =
      reinterpret_cast<CPropertyPage*>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
  // The first page starts while the sheet is still being made, and may need its window already.
  page->m_pSheet->m_hWnd = GetParent(window);
  return page->Start(window);
}

// A multi-line edit sends Enter and Escape to its own parent, though they are meant for the sheet.
bool CPropertyPage::OnStandardButton(int id) {
  if (id != IDOK && id != IDCANCEL) return false;
  PostMessageA(m_pSheet->m_hWnd, WM_COMMAND, id, 0);
  return true;
}

bool CPropertyPage::OnSheetNotify(UINT code, LRESULT& result) {
  switch (code) {
    case PSN_KILLACTIVE:
      result = !OnKillActive();
      return true;
    case PSN_APPLY:
      result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID;
      return true;
    case PSN_RESET:
      OnCancel();
      return true;
    default:
      return false;
  }
}
