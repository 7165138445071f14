// CDialogInstallDevices: the dialog "Install / Remove Interfaces" of the Access Path page.
//
// It writes the page's edit buffer before it installs or removes, since both change parameter sets
// behind the buffer, and reloads the buffer on Close when the configuration changed meanwhile.
#pragma once

#include <list>
#include <memory>
#include <optional>

#include "framework/button.h"
#include "framework/dialog.h"
#include "framework/edit.h"
#include "panel/Q9LstBox.h"
#include "panel/board_info.h"
#include "services/q9ixaSS_libraries.h"

class CPropPageDevice;
class CQ9IxaAcc;
class CQ9IxaMailSlot;

class CDialogInstallDevices final : public CDialog {
 public:
  explicit CDialogInstallDevices(CPropPageDevice& page);
  ~CDialogInstallDevices() override;

  // TRUE: the rights object judges what the user may do, and the configuration server installs
  // and removes. FALSE: the mode flags judge, and the definitions' installer libraries run in this
  // process. One value for every dialog of the process.
  static inline BOOL m_bUseRights = TRUE;

  CQ9IxaAcc* m_pUac = nullptr;  // set by the opener; not owned

  // Ends the dialog with 3 and shows the page what is stored. The sheet answers the end of the
  // Windows session itself, so no message leads here.
  BOOL OnQueryEndSession();

 private:
  // The board that an installation has numbered last.
  struct NewBoard {
    CString board;
    CString display;
  };

  // The frame (q9DlgIns.cpp)
  void DoDataExchange() override;
  BOOL OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool OnCommand(int id, int code) override;
  bool OnNotify(NMHDR& header, LRESULT& result) override;
  void Fill();
  void FillInstalledBoards();
  void FillAvailableBoards();
  void PreSelect();
  void AddInstBoard(const CString& sInstDisp, const CString& sDeviceID, const CString& sBoardDisp,
                    int nIndex);
  void SortLists();
  static int CALLBACK CompareBoards(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  void OnColumnClick(CListBoxHorScroll& list);
  static const CBoardInfo* RecordOf(const CListBoxHorScroll& list, int row);
  // The first row whose record fulfils `match`, or -1.
  template <class Match>
  static int FindRow(const CListBoxHorScroll& list, Match match) {
    return list.FindData(-1, [&](LPARAM data) {
      const auto* record = reinterpret_cast<const CBoardInfo*>(data);
      return record && match(*record);
    });
  }

  BOOL DeviceIDInstallable(const CString& sDeviceID) const;
  BOOL GetSelDevice();
  BOOL GetSelInstBoard();
  void OnSelchangeListDevices();
  void OnSelchangeListInstBoards();
  bool IsRemovable() const;
  bool HasResources() const;
  void ShowDescription();
  void DisableCommands();
  BOOL CanEnableButton(BOOL enableFlag) const;
  void DecorateButtons();
  void ShowReadOnlyNoteOnce();
  void OnCbOnlyReadyBoards();
  void OnButtonResources() { OnSelchangeListInstBoards(); }

  // Refresh and closing
  void OnRegNotify();
  void OnTimer();
  void OnCancel() override;

  // Installing and removing (q9DlgIns_commands.cpp)
  void OnInstallDevices();
  void OnDeinstallDevices();
  bool AskSaveFirst();
  bool SaveBuffer();
  std::optional<EntryName> ReadEntry(const CString& sDeviceID, const char* valueName);
  CQ9IxaMailSlot* Connection(UINT failureId);
  LONG CheckConnection(LONG result);
  std::optional<LONG> RunInstaller(const EntryName& entry, const CString& sDeviceID);
  std::optional<LONG> RunRemoval(const EntryName& entry, const CString& sDeviceID,
                                 const CString& sBoard);
  void ReportMissingEntry(const EntryName& entry);
  std::optional<NewBoard> NumberNewBoards(const CString& sDeviceID);
  bool IsInterfaceInUse(const CString& sDeviceID) const;
  void ReportResult(LONG result, UINT failureId);
  void RefillAfterCommand();
  void FocusAfterInstall(const CString& sDeviceID);
  void FocusAfterRemoval(int removedRow);
  void CheckRestart(const CString& sDeviceID);
  static int WaitWhileNetworkPanelIsUp();

  CPropPageDevice* m_pDevicePage;
  CString m_sSelectedDevice;   // the DeviceID of the selection in either list
  CString m_sSelectedBoard;    // the number of the selected or the last installed board
  BOOL m_bRegChanged = FALSE;  // Close reloads the page's buffer
  BOOL m_bBusy = FALSE;        // change messages are dropped meanwhile
  BOOL m_bInitDialog = FALSE;  // the lists are being filled
  BOOL m_bTimerStarted = FALSE;
  BOOL m_bTerminating = FALSE;
  BOOL m_bReadOnlyWarning = FALSE;
  BOOL m_bSortAscending = TRUE;  // the direction of the next sort, shared by both lists

  std::list<CBoardInfo> m_boardList;  // the records of the rows, whose item data point to them
  std::unique_ptr<CQ9IxaMailSlot> m_pMailSlot;

  CButton m_cbOnlyReadyBoards;
  CListBoxHorScroll m_listInstBoards;
  CListBoxHorScroll m_listDevices;
  CButton m_btnRemove;
  CButton m_btnInstall;
  CButton m_btnResources;
  CEdit m_editDescription;
};
