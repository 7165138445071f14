// CListBoxHorScroll: a list view that serves as a single-selection list box with board icons.
#pragma once

#include <optional>
#include <vector>

#include "framework/list_ctrl.h"
#include "framework/message_hook.h"
#include "framework/string_list.h"

// With two columns, a row's text is that of the first column, a tab, and that of the second. Every
// change of the selection, also one made here, sends LVN_ITEMCHANGED to the dialog at once.
//
// The order of the rows is ours alone: no list view sorts them, since another one may sort
// otherwise, or sort again behind our back. A caller finds what stands behind a row by its item
// data, which stays with the row wherever it stands.
class CListBoxHorScroll final : public CListCtrl, private CMessageHook {
 public:
  enum Icon { kNoIcon = -1, kBoardIcon, kStopIcon, kWarningIcon };
  // kByText: by the text of the first column, as lstrcmpW orders it, each row before those equal
  // to it, whether it comes alone or with others.
  enum class Order { kAsGiven, kByText };

  explicit CListBoxHorScroll(Order order = Order::kAsGiven, float scale = 1.0f)
      : m_fScale(scale), m_order(order) {}

  // Called by CDialog::Bind. The layout must not let the list view sort.
  void Attach(HWND window);

  // Leaves no row and one column without a heading. Call it before the first AddString.
  void ResetContent();
  void InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1,
                    int subItem = -1);
  void SetColumnHeading(int column, const char* heading);
  // Only keeps the widths: the columns size themselves. Always 1.
  int SetColumnWidths(int count, const WORD* widths);

  // Returns the new row, or -1. Its item data is the row at which it went in. `lpszBoardMap` is
  // only traced.
  int AddString(const char* lpszAddString, const char* lpszBoardMap, int nIndex);

  struct Row {
    CString text;
    int icon = kNoIcon;
    // The row's item data; without one, the row at which it went in.
    std::optional<LPARAM> data = std::nullopt;
  };
  // Puts each row where AddString would, given the rows one after the other, but reads each row
  // that the list has already at most once and sizes the columns once. Returns where each row
  // stands, in the order given, or -1 for a row that could not be added.
  std::vector<int> AddStrings(const std::vector<Row>& rows);
  // 0 or -1.
  int DeleteString(int row);

  // Orders the rows as `compare` orders their item data, rows that it holds equal keeping the order
  // that they have. The list view only carries out an order worked out here, whatever way of
  // sorting it has. The rows' item data must tell them apart.
  void SortRows(PFNLVCOMPARE compare, LPARAM context);

  // The first row, after `nStartAfter` or from the top for -1, whose item data fulfils `match`;
  // -1 when none does.
  template <class Match>
  int FindData(int nStartAfter, Match match) const {
    for (int row = nStartAfter + 1; HasRow(row); ++row) {
      if (match(GetItemData(row))) return row;
    }
    return -1;
  }
  bool HasRow(int row) const { return row >= 0 && row < GetItemCount(); }

  // The searches start after `nStartAfter`, or at the top for -1, and give -1 when no row fits.

  // With one column, the first row that begins with the text, without regard to case. With two,
  // the row of a text that was added.
  int FindString(int nStartAfter, const char* text) const;
  // The first row whose whole text is this one, without regard to case.
  int FindStringExact(int nStartAfter, const char* text) const;

  // Each selects and focuses the row that it finds, and scrolls to it; without one the selection
  // stays. SelectString takes the first row whose first column begins with the text.
  int SelectString(int nStartAfter, const char* text);
  int SelectStringExact(int nStartAfter, const char* text);
  // The same for a row found otherwise; -1 selects nothing and gives -1.
  int Select(int row);

  int GetCurSel() const;
  // -1 clears the selection, also that of a row out of view. 0, or -1 when there is no such row.
  int SetCurSel(int nSelect);

  // The text of the first column, or of any. Each returns its length, or -1 and an empty text when
  // there is no such row. A buffer needs kTextCapacity characters.
  int GetText(int row, CString& text) const { return GetItemText(row, 0, text); }
  int GetText(int row, char* buffer) const;
  int GetItemText(int row, int column, CString& text) const;
  using CListCtrl::GetItemText;

  float m_fScale;

 private:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(POINT point);
  void LoadIcons();
  // The texts of the first and of the second column.
  std::pair<CString, CString> Columns(const char* text) const;
  int InsertRow(int row, const Row& given);
  std::vector<int> SortedOrder(const std::vector<Row>& rows) const;
  std::vector<int> Add(const std::vector<Row>& rows);
  int WidestText(const CStringList& firstColumns) const;
  void FitColumns(int textWidth);
  int FindPrefix(int nStartAfter, const char* text) const;

  Order m_order;
  std::vector<WORD> m_columnWidths;
  CImageList m_imageList;
  CStringList m_strList;
  int m_nColumns = 0;
  int m_widestText = 0;
};

// Whether an LVN_ITEMCHANGED of such a list tells of a row that has just been selected.
inline bool SelectsARow(const NMHDR& header) {
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  return (change.uChanged & LVIF_STATE) && (change.uNewState & ~change.uOldState & LVIS_SELECTED);
}
