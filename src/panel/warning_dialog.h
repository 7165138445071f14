// CWarning: lists interfaces that are configured but not installed, and asks whether to go on.
#pragma once

#include "framework/dialog.h"
#include "framework/list_ctrl.h"
#include "framework/string_list.h"

// DoModal gives IDYES or IDNO, IDCANCEL for Escape and IDOK for Enter.
class CWarning final : public CDialog {
 public:
  explicit CWarning(const CWnd* parent);

  // Call it before DoModal.
  void AddInterface(const CString& name) { m_saInterfaces.push_back(name); }

 private:
  void DoDataExchange() override;
  BOOL OnInitDialog() override;
  bool OnCommand(int id, int code) override;
  void OnYes() { EndDialog(IDYES); }
  void OnNo() { EndDialog(IDNO); }

  CListCtrl m_listInterfaces;
  CImageList m_images;
  CStringList m_saInterfaces;
};
