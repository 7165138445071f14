// CListCtrl: a list view. Rows and columns count from 0; -1 means no row.
#pragma once

#include "framework/image_list.h"
#include "framework/window.h"

class CListCtrl : public CWnd {
 public:
  using CWnd::CWnd;

  void SetExtendedStyle(DWORD style) const { Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
  // The images stay the caller's.
  void SetImageList(const CImageList& images) const;

  // A `width` or `subItem` of -1 is left unset.
  void InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1,
                    int subItem = -1) const;
  void SetColumnHeading(int column, const char* heading) const;
  // Pixels, LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER.
  void SetColumnWidth(int column, int width) const { Send(LVM_SETCOLUMNWIDTH, column, width); }

  int GetItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
  // Returns where the row stands, which in a sorted list may differ from `row`.
  int InsertItem(int row, const char* text, int image = I_IMAGENONE, LPARAM data = 0) const;

  // Empty when there is no such row.
  CString GetItemText(int row, int column) const;
  void SetItemText(int row, int column, const char* text) const;
  LPARAM GetItemData(int row) const;
  void SetItemData(int row, LPARAM data) const;
  // The first row after `nStartAfter`, or from the top for -1, with this item data; -1 for none.
  int FindItemData(LPARAM data, int nStartAfter = -1) const;

  UINT GetItemState(int row, UINT mask) const { return Send(LVM_GETITEMSTATE, row, mask); }
  bool SetItemState(int row, UINT state, UINT mask) const;
  bool GetCheck(int row) const;
  void SetCheck(int row, bool check) const;

  void EnsureVisible(int row) const { Send(LVM_ENSUREVISIBLE, row, FALSE); }
  // `compare` gets the data of two rows, and `context`.
  void SortItems(PFNLVCOMPARE compare, LPARAM context) const {
    Send(LVM_SORTITEMS, context, compare);
  }
};
