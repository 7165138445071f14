#include "panel/Q9LstBox.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ranges>

#include "base/caller_buffer.h"
#include "base/resource_ids.h"
#include "base/trace.h"
#include "framework/text.h"
#include "q9ixatdx/strings.hpp"

namespace {

constexpr char kColumnSeparator[] = "\t";
constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;

// What an icon or check box and the margins add to a text, in pixels.
constexpr int kIconAndMargins = 34;

// The one rule for the place of a row in a list ordered by text: before the first of the `count`
// rows that does not sort before it, so also before those equal to it. Texts compare as a list view
// that sorts compares them, as Unicode in the thread's locale. `textAt` gives the text of a row;
// only some are asked for.
template <class TextAt>
int PlaceByText(int count, const std::wstring& text, TextAt textAt) {
  const auto sortsBefore = [&](int row) { return lstrcmpW(text.c_str(), textAt(row).c_str()) > 0; };
  return *std::ranges::partition_point(std::views::iota(0, count), sortsBefore);
}

// For SortRows: `ranks` holds the place of each row's item data.
int CALLBACK CompareRanks(LPARAM first, LPARAM second, LPARAM ranks) {
  const auto& places = *reinterpret_cast<const std::map<LPARAM, int>*>(ranks);
  const auto placeOf = [&](LPARAM data) {
    const auto found = places.find(data);
    return found == places.end() ? 0 : found->second;
  };
  return placeOf(first) - placeOf(second);
}

}  // namespace

void CListBoxHorScroll::Attach(HWND window) {
  m_hWnd = window;
  Hook(window);
}

void CListBoxHorScroll::ResetContent() {
  Send(LVM_DELETEALLITEMS);
  m_strList.clear();
  while (Send(LVM_DELETECOLUMN, 0)) continue;
  m_nColumns = 0;
  m_widestText = 0;
  InsertColumn(0, "");
}

// Not before a row needs one: a list that has images indents every row.
void CListBoxHorScroll::LoadIcons() {
  m_imageList.Create();
  // In the order of Icon.
  for (const UINT icon : {IDI_BOARD, IDI_BOARD_STOP, IDI_BOARD_WARNING}) m_imageList.Add(icon);
  SetImageList(m_imageList);
}

void CListBoxHorScroll::InsertColumn(int column, const char* heading, int format, int width,
                                     int subItem) {
  ++m_nColumns;
  CListCtrl::InsertColumn(column, heading, format, width, subItem);
}

void CListBoxHorScroll::SetColumnHeading(int column, const char* heading) {
  CListCtrl::SetColumnHeading(column, heading);
  if (column == 0) FitColumns(WidestText({heading}));
}

int CListBoxHorScroll::SetColumnWidths(int count, const WORD* widths) {
  m_columnWidths.assign(widths, widths + std::max(count, 0));
  return 1;
}

int CListBoxHorScroll::AddString(const char* lpszAddString, const char* lpszBoardMap, int nIndex) {
  TraceCall trace("text=%s, boardMap=%s, icon=%d", lpszAddString, lpszBoardMap, nIndex);
  return trace.Result(Add({{lpszAddString, nIndex}}).front());
}

std::vector<int> CListBoxHorScroll::AddStrings(const std::vector<Row>& rows) {
  TraceCall trace("rows=%u", rows.size());
  return Add(rows);
}

// Each row goes in at the place where it is to stay, from the top down.
std::vector<int> CListBoxHorScroll::Add(const std::vector<Row>& rows) {
  std::vector<int> places(rows.size(), -1);
  CStringList firstColumns;
  int row = 0;
  for (const int given : SortedOrder(rows)) {
    if (given < 0) {
      ++row;
      continue;
    }
    places[given] = InsertRow(row, rows[given]);
    if (places[given] < 0) continue;
    ++row;
    firstColumns.push_back(Columns(rows[given].text).first);
  }
  FitColumns(WidestText(firstColumns));
  return places;
}

// The rows as the list will show them: each the index of a given row, or -1 for one that the list
// has already.
std::vector<int> CListBoxHorScroll::SortedOrder(const std::vector<Row>& rows) const {
  // Each question to the list view costs a message.
  const int count = GetItemCount();
  std::vector<int> order(count, -1);
  if (m_order == Order::kAsGiven) {
    for (int given = 0; given < std::ssize(rows); ++given) order.push_back(given);
    return order;
  }
  order.resize(order.size() + rows.size());
  // A row that the list has already is read when the rule asks for its text, and only once.
  struct Place {
    int given;
    int row;
    std::optional<std::wstring> text;
  };
  std::vector<Place> places;
  for (int row = 0; row < count; ++row) places.push_back({-1, row, std::nullopt});
  const auto textAt = [&](int place) -> const std::wstring& {
    Place& each = places[place];
    if (!each.text) each.text = ToWide(GetItemText(each.row, 0));
    return *each.text;
  };
  for (int given = 0; given < std::ssize(rows); ++given) {
    std::wstring text = ToWide(Columns(rows[given].text).first);
    const int place = PlaceByText(std::ssize(places), text, textAt);
    places.insert(places.begin() + place, {given, -1, std::move(text)});
  }
  std::ranges::transform(places, order.begin(), &Place::given);
  return order;
}

void CListBoxHorScroll::SortRows(PFNLVCOMPARE compare, LPARAM context) {
  std::vector<LPARAM> order(GetItemCount());
  for (int row = 0; row < std::ssize(order); ++row) order[row] = GetItemData(row);
  std::ranges::stable_sort(
      order, [&](LPARAM first, LPARAM second) { return compare(first, second, context) < 0; });
  std::map<LPARAM, int> places;
  for (int place = 0; place < std::ssize(order); ++place) places.emplace(order[place], place);
  SortItems(CompareRanks, reinterpret_cast<LPARAM>(&places));
}

std::pair<CString, CString> CListBoxHorScroll::Columns(const char* text) const {
  CString second = text;
  if (m_nColumns <= 1) return {second, CString()};
  const CString first = sFirstFromSeperatedListOneOf(&second, kColumnSeparator);
  return {first, second};
}

int CListBoxHorScroll::InsertRow(int row, const Row& given) {
  m_strList.push_back(given.text);
  const auto [first, second] = Columns(given.text);
  if (given.icon != kNoIcon && !m_imageList.Get()) LoadIcons();
  const int placed = InsertItem(row, first, given.icon == kNoIcon ? I_IMAGENONE : given.icon,
                                given.data.value_or(row));
  if (placed < 0) return -1;
  if (m_nColumns > 1) SetItemText(placed, 1, second);
  return placed;
}

// In the list's font, through one device context, as the list view measures a single text.
int CListBoxHorScroll::WidestText(const CStringList& texts) const {
  int widest = 0;
  if (const HDC context = GetDC(m_hWnd)) {
    const HGDIOBJ previous = SelectObject(context, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    for (const CString& text : texts) {
      SIZE size = {};
      GetTextExtentPoint32A(context, text.c_str(), text.GetLength(), &size);
      widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(context, previous);
    ReleaseDC(m_hWnd, context);
  }
  return widest;
}

// LVSCW_AUTOSIZE would measure all rows again for each one added.
void CListBoxHorScroll::FitColumns(int textWidth) {
  if (textWidth > m_widestText) {
    m_widestText = textWidth;
    SetColumnWidth(0, textWidth + kIconAndMargins);
  }
  if (m_nColumns > 1) SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
}

int CListBoxHorScroll::DeleteString(int row) { return Send(LVM_DELETEITEM, row) ? 0 : -1; }

int CListBoxHorScroll::FindPrefix(int nStartAfter, const char* text) const {
  for (int row = nStartAfter + 1; HasRow(row); ++row) {
    if (StartsWithNoCase(GetItemText(row, 0), text)) return row;
  }
  return -1;
}

int CListBoxHorScroll::FindString(int nStartAfter, const char* text) const {
  TraceCall trace("nStartAfter=%d, text=%s", nStartAfter, text);
  if (m_nColumns <= 1) return trace.Result(FindPrefix(nStartAfter, text));
  if (std::ranges::find(m_strList, CString(text)) == m_strList.end()) return trace.Result(-1);

  CString second = text;
  const CString first = sFirstFromSeperatedListOneOf(&second, kColumnSeparator);
  const int group = FindPrefix(nStartAfter, first);
  if (group < 0) return trace.Result(-1);
  for (int row = group; HasRow(row); ++row) {
    if (!EqualsNoCase(GetItemText(row, 0), first)) return trace.Result(-1);
    if (GetItemText(row, 1).Find(second) >= 0) return trace.Result(row);
  }
  // The rows of one kind of board stand together, in the order of their numbers.
  const int number = std::atoi(second.Right(2));
  return trace.Result(group + (number > 0 ? number - 1 : number));
}

int CListBoxHorScroll::FindStringExact(int nStartAfter, const char* text) const {
  CString second = text;
  const CString first =
      m_nColumns > 1 ? sFirstFromSeperatedListOneOf(&second, kColumnSeparator) : second;
  for (int row = nStartAfter + 1; HasRow(row); ++row) {
    if (!EqualsNoCase(GetItemText(row, 0), first)) continue;
    if (m_nColumns <= 1 || EqualsNoCase(GetItemText(row, 1), second)) return row;
  }
  return -1;
}

int CListBoxHorScroll::SelectString(int nStartAfter, const char* text) {
  TraceCall trace("nStartAfter=%d, text=%s", nStartAfter, text);
  return trace.Result(Select(FindPrefix(nStartAfter, text)));
}

int CListBoxHorScroll::SelectStringExact(int nStartAfter, const char* text) {
  TraceCall trace("nStartAfter=%d, text=%s", nStartAfter, text);
  return trace.Result(Select(FindStringExact(nStartAfter, text)));
}

int CListBoxHorScroll::Select(int row) {
  if (row < 0) return -1;
  if (!GetItemState(row, LVIS_SELECTED))
    SetItemState(row, kSelectedAndFocused, kSelectedAndFocused);
  EnsureVisible(row);
  return row;
}

int CListBoxHorScroll::GetCurSel() const {
  return static_cast<int>(Send(LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

int CListBoxHorScroll::SetCurSel(int nSelect) {
  TraceCall trace("nSelect=%d", nSelect);
  if (nSelect == -1) {
    if (const int row = GetCurSel(); row >= 0) SetItemState(row, 0, LVIS_SELECTED);
    return trace.Result(0);
  }
  if (!HasRow(nSelect) || !SetItemState(nSelect, LVIS_SELECTED, LVIS_SELECTED)) {
    return trace.Result(-1);
  }
  EnsureVisible(nSelect);
  return trace.Result(0);
}

int CListBoxHorScroll::GetText(int row, char* buffer) const {
  CString text;
  DWORD size = kTextCapacity;
  if (GetText(row, text) < 0) return -1;
  CopyToCaller(text.Left(kTextCapacity - 1), buffer, &size);
  return static_cast<int>(size);
}

int CListBoxHorScroll::GetItemText(int row, int column, CString& text) const {
  text = HasRow(row) ? GetItemText(row, column) : CString();
  return HasRow(row) ? text.GetLength() : -1;
}

// The list view's own handling of a click would clear the selection when it misses every row.
LRESULT CListBoxHorScroll::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_LBUTTONDOWN) return Default(message, wParam, lParam);
  OnLButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  return 0;
}

void CListBoxHorScroll::OnLButtonDown(POINT point) {
  TraceCall trace("x=%ld, y=%ld", point.x, point.y);
  LVHITTESTINFO hit = {};
  hit.pt = point;
  const int row = static_cast<int>(Send(LVM_HITTEST, 0, &hit));
  if (row < 0) return;

  const bool hasBoxes = Send(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_CHECKBOXES;
  if (hasBoxes && (hit.flags & LVHT_ONITEM) == LVHT_ONITEMSTATEICON) SetCheck(row, !GetCheck(row));

  const int selected = GetCurSel();
  if (selected == row) return;
  if (selected >= 0) SetItemState(selected, 0, LVIS_SELECTED);
  SetItemState(row, kSelectedAndFocused, kSelectedAndFocused);
}
