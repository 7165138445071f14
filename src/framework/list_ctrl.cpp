#include "framework/list_ctrl.h"

namespace {

constexpr UINT kBoxClear = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kBoxSet = INDEXTOSTATEIMAGEMASK(2);

LVITEMA Item(UINT mask, int row, int column = 0, const char* text = nullptr) {
  LVITEMA item = {};
  item.mask = mask;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text);
  return item;
}

LVCOLUMNA Column(const char* heading) {
  LVCOLUMNA column = {};
  column.mask = LVCF_TEXT;
  column.pszText = const_cast<char*>(heading);
  return column;
}

}  // namespace

void CListCtrl::SetImageList(const CImageList& images) const {
  SetWindowLongA(m_hWnd, GWL_STYLE, GetStyle() | LVS_SHAREIMAGELISTS);
  Send(LVM_SETIMAGELIST, LVSIL_SMALL, images.Get());
}

void CListCtrl::InsertColumn(int column, const char* heading, int format, int width,
                             int subItem) const {
  LVCOLUMNA record = Column(heading);
  record.mask |= LVCF_FMT | (width != -1 ? LVCF_WIDTH : 0) | (subItem != -1 ? LVCF_SUBITEM : 0);
  record.fmt = format;
  record.cx = width;
  record.iSubItem = subItem;
  Send(LVM_INSERTCOLUMNA, column, &record);
}

void CListCtrl::SetColumnHeading(int column, const char* heading) const {
  LVCOLUMNA record = Column(heading);
  Send(LVM_SETCOLUMNA, column, &record);
}

int CListCtrl::InsertItem(int row, const char* text, int image, LPARAM data) const {
  LVITEMA item = Item(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, row, 0, text);
  item.iImage = image;
  item.lParam = data;
  return static_cast<int>(Send(LVM_INSERTITEMA, 0, &item));
}

// A list view does not tell a text's length: a text is complete once it leaves room to spare.
CString CListCtrl::GetItemText(int row, int column) const {
  for (int capacity = MAX_PATH;; capacity *= 2) {
    CString text;
    LVITEMA item = Item(LVIF_TEXT, row, column, text.GetBuffer(capacity));
    item.cchTextMax = capacity + 1;
    Send(LVM_GETITEMTEXTA, row, &item);
    text.ReleaseBuffer();
    if (text.GetLength() < capacity - 1) return text;
  }
}

void CListCtrl::SetItemText(int row, int column, const char* text) const {
  LVITEMA item = Item(LVIF_TEXT, row, column, text);
  Send(LVM_SETITEMTEXTA, row, &item);
}

LPARAM CListCtrl::GetItemData(int row) const {
  LVITEMA item = Item(LVIF_PARAM, row);
  return Send(LVM_GETITEMA, 0, &item) ? item.lParam : 0;
}

void CListCtrl::SetItemData(int row, LPARAM data) const {
  LVITEMA item = Item(LVIF_PARAM, row);
  item.lParam = data;
  Send(LVM_SETITEMA, 0, &item);
}

int CListCtrl::FindItemData(LPARAM data, int nStartAfter) const {
  LVFINDINFOA find = {};
  find.flags = LVFI_PARAM;
  find.lParam = data;
  return static_cast<int>(Send(LVM_FINDITEMA, nStartAfter, &find));
}

bool CListCtrl::SetItemState(int row, UINT state, UINT mask) const {
  LVITEMA item = Item(LVIF_STATE, row);
  item.state = state;
  item.stateMask = mask;
  return Send(LVM_SETITEMSTATE, row, &item);
}

bool CListCtrl::GetCheck(int row) const {
  return GetItemState(row, LVIS_STATEIMAGEMASK) == kBoxSet;
}

void CListCtrl::SetCheck(int row, bool check) const {
  SetItemState(row, check ? kBoxSet : kBoxClear, LVIS_STATEIMAGEMASK);
}
