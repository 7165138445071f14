// CProPageLLDP: the page "LLDP / DCP", with the station's name and a flag per network adapter.
#pragma once

#include <vector>

#include "framework/button.h"
#include "framework/edit.h"
#include "framework/property_page.h"
#include "panel/Q9LstBox.h"
#include "panel/board_info.h"

class CPropSheetMain;

// Its values are the server's meta data, not part of the edit buffer. They are read when the page
// is first shown and written on OK.
class CProPageLLDP final : public CPropertyPage {
 public:
  CProPageLLDP();

  CPropSheetMain* m_pPropSheet = nullptr;

 private:
  void DoDataExchange() override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  bool OnCommand(int id, int code) override;
  bool OnNotify(NMHDR& header, LRESULT& result) override;

  void OnItemchangedAdapterList(const NMLISTVIEW& change);
  void OnUpdateStationName();
  void OnButtonReset();
  // `check` 1 sets the row's box, 0 clears it.
  void SetAdapterCheck(int row, int check);

  void ApplyRights();
  void AddInstBoard(const CBoardInfo& adapter);
  void ShowStation();
  LONG WriteAdapterFlags() const;
  LONG WriteStationName() const;

  CListBoxHorScroll m_listAdapters;
  CEdit m_editStationName;
  CEdit m_editSystemDesc;
  CButton m_buttonReset;

  std::vector<CBoardInfo> m_listBoards;  // in the order of the rows

  bool m_bReadOnly = false;
  bool m_bCanChange = false;  // the adapters' flags
  bool m_bNameChanged = false;
  bool m_bAuto = false;  // the name is the computer's
};
