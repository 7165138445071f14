// CPropPageDevice: the Access Path page, where the user assigns parameter sets to access points.
//
// The page shows its edit buffer and changes nothing else until it is left. What it lists and
// allows is decided in q9ixaPge_rules.h.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/button.h"
#include "framework/choice.h"
#include "framework/edit.h"
#include "framework/property_page.h"
#include "framework/static.h"
#include "panel/Q9LstBox.h"
#include "panel/Q9ixatup.h"
#include "panel/q9ixaPge_rules.h"
#include "panel/row_names.h"
#include "panel/row_tips.h"

class CPropSheetMain;
struct EntryName;

class CPropPageDevice final : public CPropertyPage {
 public:
  CPropPageDevice();

  // Shows the buffer anew, without loading it.
  void DlgAktualisiere();
  // Loads the buffer, which drops unsaved edits. False, after telling the user, when that fails.
  bool LoadBuffer();

  // The set of a row, or of the selected one. Empty for "<None>" and for no row.
  CString LogDeviceAt(int row) const {
    return m_lbLogDevices.HasRow(row) ? m_arrLogDevices.Of(m_lbLogDevices.GetItemData(row))
                                      : CString();
  }
  CString SelectedLogDevice() const { return LogDeviceAt(m_lbLogDevices.GetCurSel()); }

  // A longer tip of five lines, for a caller that wants one: the set's name as the configuration
  // describes it, its network, baud rate and bus, and its open connections. Always TRUE.
  BOOL GetInfoTipText(int iItem, CString& strTipText) const;
  static CString InfoTipText(const CString& logDevice);

  // Set by the sheet
  CWnd* m_pOwner = nullptr;  // of the windows of a board's property library
  CPropSheetMain* m_pPropSheet = nullptr;

  // Set by the panel entry
  CQ9IxaAcc* m_pUac = nullptr;
  CString m_sLogNameName;     // the access point that is asked for, then the selected one
  CString m_sNetTypeName;     // the list's filter; "<All>" for none
  CString m_sNetTypeNameArg;  // the network type that the entry was given
  CString m_sCmdLine;
  DWORD m_dwMode = 0;
  BOOL m_bEnableLogNameCB = TRUE;     // the user may choose another access point
  BOOL m_bStartInstDirectly = FALSE;  // the install dialog opens as soon as the page shows
  BOOL m_bSetupMode = FALSE;
  BOOL m_bShowProgress = TRUE;

  // WQSP_ERR_KEY_NOT_FOUND when the access point or network type could not be selected.
  LONG m_lResult = ERROR_SUCCESS;

  CRegBuffer m_regBuffer;
  CString m_sLogDevice;  // the set that was chosen last; empty for none

 private:
  // The frame (q9ixaPge.cpp)
  void DoDataExchange() override;
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool OnCommand(int id, int code) override;
  bool OnNotify(NMHDR& header, LRESULT& result) override;
  void OnDestroy();
  bool LoadAndFill();
  bool SelectWhatWasAskedFor();
  void OfferInstallation();
  void StartProgress();
  void ShowStep(UINT textId);
  void ShowDetail(const CString& text);
  void DeleteProgress() { m_pProgress.reset(); }
  BOOL CheckAccessPaths();
  bool Save();

  // The access points (q9ixaPge_access_points.cpp)
  void LogNamesFillBox();
  BOOL LogNameSelect(const CString& logName);
  void LogNameEnableRemoveButton(const CString& logName);
  void RenewLogNameText();
  void EditLogNames();
  void OnSelchangeLogNames();
  void OnButtonAddLogName();
  void OnButtonDelLogName();

  // The list of sets (q9ixaPge_list.cpp)
  void NetTypesFillBox();
  bool NetTypeSelect();
  void OnSelchangeNetType();
  void LogDeviceFillBox(const CString& netType);
  bool LogDeviceSelect(const CString& logDevice);
  void ShowAssignment();
  void SelectRow(int row);
  void NoteNeedForLift(const CString& logDevice);
  void LogDeviceEnableButtons(const CString& logDevice);
  void ShowDescription(const CString& logDevice);

  // The user's commands on a set (q9ixaPge_commands.cpp)
  void OnSelchangeLogDevices();
  BOOL MapLogDevice();
  bool ConfirmAssignment();
  void OnButtonLogDeviceCopy();
  void OnButtonLogDeviceDelete();
  void OnButtonInstall();

  // Diagnostics and raised rights (q9ixaPge_diagnostics.cpp)
  void SetDiagnosisButton();
  void SetLiftButton();
  void RemoveLiftButton();
  void SetCopyButton();
  void AskForRaisedRights();
  void OnButtonDiagnosis();

  // A board's property library (q9ixaPge_properties.cpp)
  void OnButtonProperties();
  // Whether the set must not be changed now, with the message that says why.
  BOOL HasConfigurationOpenConnections(const CString& strLogdevice, CString* pText,
                                       CString* pCaption) const;
  BOOL IsConfigurationLockedByXdbParameters(const CString& strLogdevice, CString* pText,
                                            CString* pCaption) const;
  BOOL IsConfigurationLockedApplication(const CString& strLogdevice, CString* pText,
                                        CString* pCaption) const;
  void EditWorkingCopy(const CString& logDevice, const EntryName& entry);
  LONG CallPropertyLibrary(const EntryName& entry, const CString& edited, const CString& logDevice);
  void ReportMissingLibrary(const EntryName& entry);
  void CarryRegisterOver(const CString& edited, const CString& logDevice);
  void TakeChanges(const CString& temp, const CString& logDevice, const CString& deviceId);

  // The list's tips (q9ixaPge_tips.cpp)
  void OnInfoTip(NMLVGETINFOTIPA& request);
  std::optional<CString> LibraryTip(const EntryName& entry, const CString& logDevice, int length);

  CComboBox m_cbLogNames;
  CComboBox m_cbNetTypes;
  CStatic m_stLogNameDesc;
  CStatic m_stLogDevice;
  CListBoxHorScroll m_lbLogDevices{CListBoxHorScroll::Order::kByText};
  RowTips m_tips;
  CEdit m_editDescription;
  CButton m_btnAddLogName;
  CButton m_btnMap;
  CButton m_btnProperties;
  CButton m_btnDiagnosis;
  CButton m_btnCopy;
  CButton m_btnDelete;
  CButton m_btnStandard;
  CButton m_btnInstall;

  RowNames m_arrLogNames;
  ItemNames m_arrLogDevices;

  std::vector<AccessPath> m_lstAccessPaths;  // as loaded, until the user has confirmed the changes
  std::unique_ptr<CQ9IXATUP> m_pProgress;
  BOOL m_bReadOnlyWarning = FALSE;  // the note has been shown
  bool m_bSelecting = false;        // the page itself is changing the list's selection
  BOOL m_bLift = FALSE;             // Copy offers to raise the rights
  BOOL m_bDiagShield = FALSE;       // so does Diagnostics
  CString m_sCopyText;              // Copy's own text, while it makes that offer
};
