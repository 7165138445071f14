#include "panel/q9ixaSht.h"

#include "base/names.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "panel/q9ixatdx.h"
#include "q9ixatdx/definitions.hpp"
#include "q9ixatdx/strings.hpp"

namespace {

// In pixels: OK stands apart from Cancel and Help, under the left edge of the pages.
constexpr int kLeftOfOk = 6;

}  // namespace

CPropSheetMain::CPropSheetMain(const char* caption, const CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage) {
  m_pageDevice.m_pPropSheet = this;
  m_pageLLDP.m_pPropSheet = this;
  AddPage(m_pageDevice);
  AddPage(m_pageLLDP);
}

BOOL CPropSheetMain::OnInitDialog() {
  TraceCall trace("");
  WQSP_SpecialSetValue(kServiceValuePanelWindow, Format("%lu", HandleToUlong(m_hWnd)));
  ArrangeButtons();
  m_pageDevice.m_pOwner = this;
  if (m_pUac && m_pUac->IsReadOnly()) GetDlgItem(IDOK).SetText(sLoadResString(IDS_CLOSE));
  return trace.Result(TRUE);
}

// Windows labels the buttons in its own language, which need not be the panel's.
void CPropSheetMain::ArrangeButtons() const {
  const CWnd ok = GetDlgItem(IDOK);
  const CWnd cancel = GetDlgItem(IDCANCEL);
  const CWnd help = GetDlgItem(IDHELP);
  if (!ok || !cancel || !help || !GetDlgItem(kApplyButton)) return;

  ok.SetText(sLoadResString(IDS_OK));
  cancel.SetText(sLoadResString(IDS_CANCEL));
  help.SetText(sLoadResString(IDS_HELP));

  RECT rect = ok.GetRect();
  OffsetRect(&rect, kLeftOfOk - rect.left, 0);
  ok.Move(rect);
  ok.SetFocus();
}

LRESULT CPropSheetMain::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CPropertySheet::WindowProc(message, wParam, lParam);
  if (message == WM_QUERYENDSESSION && result) OnQueryEndSession();
  return result;
}

// Windows may end the process before the panel entry gets to clean up.
void CPropSheetMain::OnQueryEndSession() {
  TraceCall trace("");
  CancelPages();
  EndDialog(IDABORT);
  WQSP_SpecialSetValue(kServiceValuePanelWindow, "");
  theApp.m_singleInstance.Release();
}
