// CDialogResources: lets the user choose a board's interrupt, memory, ports and DMA channel.
#pragma once

#include "framework/choice.h"
#include "framework/dialog.h"
#include "panel/hardware_resources.h"

// DoModal gives IDOK when a setting was changed, IDCANCEL for Cancel, and otherwise kUnchanged.
class CDialogResources final : public CDialog {
 public:
  static constexpr int kUnchanged = 0;

  // `board` is the name of the board's driver service.
  CDialogResources(const char* deviceId, const char* board, const CWnd* parent);

 private:
  // One of the sets of resources between which a driver can choose.
  struct Configuration {
    CString key;
    CString description;
  };

  void DoDataExchange() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code) override;
  void OnSelchangeConfiguration();

  CString NdiKey() const;
  CString ConfigurationsKey() const;
  void FillConfigurations();
  void HideConfigurations();
  void MakeReadOnly();

  // Each returns the number of values on offer.
  int FillResourceCombos();
  int FillResourceCombo(ResourceKind kind);

  CString ChosenValue(ResourceKind kind) const;
  bool CheckResourceCombo(ResourceKind kind, bool& changed);
  LONG WriteChoices() const;

  CString m_sBoard;
  CString m_sCaption;
  CString m_sCurConfig;  // a Configuration's key; empty when the board has none
  std::vector<Configuration> m_configurations;
  PerResourceKind<ResourceUse> m_uses;
  PerResourceKind<CStringList> m_offered;  // by any configuration that was shown
  bool m_bReadOnly = false;

  CComboBox m_comboConfig;
  PerResourceKind<CComboBox> m_combos;
};
