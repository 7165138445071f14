// The two small dialogs of the Access Path page. Both change only the page's edit buffer.
#pragma once

#include "framework/dialog.h"
#include "framework/edit.h"

class CPropPageDevice;

// Asks for the name and the description of a new object.
class CDialogNewObject : public CDialog {
 protected:
  CDialogNewObject(UINT templateId, CPropPageDevice& page);

  // Both fields take no more than can be stored and read back.
  void BindFields(int nameId, int descriptionId);
  // Tells the user what is wrong with the fields, and asks about a missing description.
  bool AcceptFields(bool isValidName);
  void RefuseName(UINT textId, UINT icon);

  CPropPageDevice* m_pPage;
  CEdit m_editName;
  CEdit m_editDescription;
};

// OK means that an access point was created; it is then the page's m_sLogNameName.
class CDialogAddLogNames final : public CDialogNewObject {
 public:
  explicit CDialogAddLogNames(CPropPageDevice& page);

 private:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// Copies the page's selected set. After OK the copy is the page's m_sLogDevice.
class CDialogCopyLogDevice final : public CDialogNewObject {
 public:
  explicit CDialogCopyLogDevice(CPropPageDevice& page);

 private:
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_sSourceLogDevice;
};
