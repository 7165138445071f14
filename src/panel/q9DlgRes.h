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
  CString OffersKey() const;
  void FillConfigurations();
  void ChooseConfiguration(const CString& key);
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
  // The configuration to store on OK; empty when the board has none. A stored name that matches
  // none of them is kept, and the driver's own offers are shown then.
  CString m_sCurConfig;
  CString m_sConfigPath;  // below the NDI key, where the shown configuration lies; empty for none
  std::vector<Configuration> m_configurations;
  PerResourceKind<ResourceUse> m_uses;
  PerResourceKind<CStringList> m_offered;  // by any configuration that was shown
  bool m_bReadOnly = false;

  CComboBox m_comboConfig;
  PerResourceKind<CComboBox> m_combos;
};
