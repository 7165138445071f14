// CPropSheetMain: the panel's window.
#pragma once

#include "framework/property_sheet.h"
#include "panel/q9ixaPge.h"
#include "panel/q9pgeLLDP.h"
#include "services/q9ixaacc.h"

class CPropSheetMain final : public CPropertySheet {
 public:
  CPropSheetMain(const char* caption, const CWnd* parent, UINT firstPage);

  CPropPageDevice m_pageDevice;
  CProPageLLDP m_pageLLDP;

  CQ9IxaAcc* m_pUac = nullptr;  // set by the panel entry

 private:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void ArrangeButtons() const;
  void OnQueryEndSession();
};
