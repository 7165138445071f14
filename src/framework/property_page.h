// CPropertyPage: a dialog inside a CPropertySheet. Its window is made when it is first shown.
#pragma once

#include "framework/dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId) : CDialog(templateId) {}

  // Ends the whole sheet at once: no page gets OnKillActive, OnOK or OnCancel.
  void EndDialog(int result) override;

 protected:
  // The user turns to another page or presses OK on this one. FALSE stays on the page.
  virtual BOOL OnKillActive() { return TRUE; }

  // OK, for each page that has a window. FALSE keeps the sheet open and shows this page.
  virtual BOOL OnApply() {
    OnOK();
    return TRUE;
  }
  void OnOK() override {}

  // Cancel, for each page that has a window.
  void OnCancel() override {}

 private:
  friend class CPropertySheet;

  static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  UINT TemplateId() const { return m_templateId; }
  bool OnStandardButton(int id) override;
  bool OnSheetNotify(UINT code, LRESULT& result) override;

  CPropertySheet* m_pSheet = nullptr;
};
