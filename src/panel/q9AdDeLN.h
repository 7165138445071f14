// CDialogAddDelLogNames: the dialog that adds and deletes access points.
#pragma once

#include "framework/button.h"
#include "framework/choice.h"
#include "panel/q9ixaPge_dialogs.h"
#include "panel/row_names.h"

// Each change goes into the page's edit buffer at once, and closing undoes nothing. The access
// point that is selected here is the page's m_sLogNameName.
class CDialogAddDelLogNames final : public CDialogNewObject {
 public:
  explicit CDialogAddDelLogNames(CPropPageDevice& page);

 private:
  void DoDataExchange() override;
  BOOL OnInitDialog() override;
  bool OnCommand(int id, int code) override;

  void LogNamesFillBox();
  void LogNameSelect(const CString& logName);
  void LogNameEnableRemoveButton(const CString& logName);
  void ShowChange(const CString& logName);

  void OnChangeEditNewLogName();
  void OnButtonAddLogName();
  void OnButtonDelLogName();

  CButton m_btnAdd;
  CButton m_btnDelete;
  CEdit m_editDescView;
  CListBox m_listLogNames;
  RowNames m_saLogNames;
};
