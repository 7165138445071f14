#include "panel/warning_dialog.h"

#include "base/resource_ids.h"

CWarning::CWarning(const CWnd* parent) : CDialog(IDD_WARNING, parent) {}

void CWarning::DoDataExchange() { Bind(m_listInterfaces, IDC_WARNING_INTERFACES); }

BOOL CWarning::OnInitDialog() {
  m_images.Create();
  const int image = m_images.Add(IDI_BOARD_STOP);
  m_listInterfaces.SetImageList(m_images);
  for (const CString& name : m_saInterfaces)
    m_listInterfaces.InsertItem(m_listInterfaces.GetItemCount(), name, image);
  return TRUE;
}

bool CWarning::OnCommand(int id, int code) {
  if (code != BN_CLICKED || (id != IDYES && id != IDNO)) return false;
  id == IDYES ? OnYes() : OnNo();
  return true;
}
