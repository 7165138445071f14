// Reading and working the controls of a window.
#include <windows.h>

#include <commctrl.h>

#include "support/fixture.h"
#include "support/ui.h"

namespace ui {
namespace {

// In milliseconds. It bounds each Send, so a hung window costs a test a minute at most per
// message.
constexpr UINT kAnswerTimeout = 60'000;
constexpr int kTextCapacity = 2048;

template <class Data>
LPARAM Param(Data* data) {
  return reinterpret_cast<LPARAM>(data);
}

// The text that `read` writes to a buffer of kTextCapacity.
template <class Read>
CString TextFrom(Read read) {
  // Zeroed, so a `read` that writes nothing gives an empty string.
  char buffer[kTextCapacity] = {};
  read(buffer);
  return buffer;
}

CString Cell(const Window& list, int row, int column) {
  return TextFrom([&](char* buffer) {
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = kTextCapacity;
    list.Send(LVM_GETITEMTEXTA, row, Param(&item));
  });
}

int ColumnCount(const Window& list) {
  return Window(reinterpret_cast<HWND>(list.Send(LVM_GETHEADER))).Send(HDM_GETITEMCOUNT);
}

// Joins the cells with tabs, so a row of three columns reads "a\tb\tc". The first cell is read
// whatever `columns` says.
CString ListViewRow(const Window& list, int row, int columns) {
  CString text = Cell(list, row, 0);
  for (int column = 1; column < columns; ++column) text += "\t" + Cell(list, row, column);
  return text;
}

CStringList ListViewRows(const Window& list) {
  const int columns = ColumnCount(list);
  CStringList rows(list.Send(LVM_GETITEMCOUNT));
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = ListViewRow(list, row, columns);
  return rows;
}

// The list view's own search, in one step: the first row whose first column is the text's, without
// regard to case. -1 when there is none or it is not the whole text.
int FindListViewRow(const Window& list, const CString& text) {
  const int tab = text.Find('\t');
  const CString first = tab < 0 ? text : text.Left(tab);
  LVFINDINFOA find = {};
  find.flags = LVFI_STRING;
  find.psz = first.c_str();
  const int row = list.Send(LVM_FINDITEMA, -1, Param(&find));
  // The control compared the first column only, so the whole row is read back and compared before
  // its index is trusted.
  return row >= 0 && ListViewRow(list, row, ColumnCount(list)) == text ? row : -1;
}

POINT Middle(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace

LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  // Stays 0 if the window is gone or does not answer in time, so callers cannot tell that from a
  // real answer of 0.
  DWORD_PTR result = 0;
  SendMessageTimeoutA(m_window, message, wParam, lParam, SMTO_NORMAL, kAnswerTimeout, &result);
  return result;
}

// Sent messages are taken in order, so the second is answered only when the first one's handler has
// returned or has begun a message loop of its own.
void Window::Act(UINT message, WPARAM wParam, LPARAM lParam) const {
  // Does not wait for a window of another thread, so a handler that opens a modal box cannot hold
  // up the caller, who has to answer that box.
  SendNotifyMessageA(m_window, message, wParam, lParam);
  Send(WM_NULL);
}

// Looks among the direct children and, for each child that is itself a dialog (class #32770, such
// as a property page), among that dialog's controls. A miss fails the test and returns an empty
// Window, which callers must check.
Window Window::Item(int id) const {
  for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) == id) return Window(child);
    const bool isPage = Window(child).IsA("#32770");
    if (isPage && GetDlgItem(child, id)) return Window(GetDlgItem(child, id));
  }
  ADD_FAILURE() << "there is no control " << id;
  return Window();
}

bool Window::IsA(const char* className) const {
  return EqualsNoCase(
      TextFrom([this](char* buffer) { GetClassNameA(m_window, buffer, kTextCapacity); }),
      className);
}

bool Window::IsUsable() const {
  // A modal window disables its owner but not the owner's controls, so the top-level window is
  // checked too.
  const bool usable = IsVisible() && IsEnabled() && IsWindowEnabled(GetAncestor(m_window, GA_ROOT));
  EXPECT_TRUE(usable) << "control " << GetDlgCtrlID(m_window)
                      << " is hidden, disabled or behind a modal window";
  return usable;
}

CString Window::Text() const {
  return TextFrom([this](char* buffer) { Send(WM_GETTEXT, kTextCapacity, Param(buffer)); });
}

bool Window::HasFocus() const {
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof thread;
  GetGUIThreadInfo(GetWindowThreadProcessId(m_window, nullptr), &thread);
  // The first test keeps an empty Window from matching a null hwndFocus. IsChild covers a combo
  // box, whose inner edit field holds the focus.
  return *this && (thread.hwndFocus == m_window || IsChild(m_window, thread.hwndFocus));
}

// WM_COMMAND carries the id in the low word and the code in the high one: id 5 with code 1 gives
// 0x10005.
void Window::NotifyParent(int code) const {
  Window(GetParent(m_window))
      .Act(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), code), Param(m_window));
}

void Window::Click(int id) const {
  const Window button = Item(id);
  if (!button || !button.IsUsable()) return;
  if ((GetWindowLongA(button.m_window, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
    // An automatic check box flips itself on a real click, but here the parent merely gets the
    // notification. The flip comes first, so that the handler reads the new state.
    button.Send(BM_SETCHECK, !button.IsChecked());
  }
  button.NotifyParent(BN_CLICKED);
}

void Window::Type(const char* text) const {
  if (IsA(WC_COMBOBOXA)) return Window(GetWindow(m_window, GW_CHILD)).Type(text);
  if (!IsUsable()) return;
  // EM_REPLACESEL changes even a read-only field, which a user could not do.
  ASSERT_FALSE(GetWindowLongA(m_window, GWL_STYLE) & ES_READONLY) << "the field is read-only";
  // Selects everything, so the new text replaces the old instead of being inserted into it.
  Send(EM_SETSEL, 0, -1);
  Send(EM_REPLACESEL, FALSE, Param(text));
}

void Window::TurnTo(int page) const {
  if (IsUsable()) Act(PSM_SETCURSEL, page);
}

CStringList Window::Rows() const {
  if (IsA(WC_LISTVIEWA)) return ListViewRows(*this);
  const bool isCombo = IsA(WC_COMBOBOXA);
  CStringList rows(Send(isCombo ? CB_GETCOUNT : LB_GETCOUNT));
  for (size_t row = 0; row < rows.size(); ++row) {
    rows[row] = TextFrom(
        [&](char* buffer) { Send(isCombo ? CB_GETLBTEXT : LB_GETTEXT, row, Param(buffer)); });
  }
  return rows;
}

int Window::SelectedRow() const {
  if (IsA(WC_LISTVIEWA)) return Send(LVM_GETNEXTITEM, -1, LVNI_SELECTED);
  return Send(IsA(WC_COMBOBOXA) ? CB_GETCURSEL : LB_GETCURSEL);
}

CString Window::Selection() const {
  const CStringList rows = Rows();
  // With no selection, -1 becomes the largest size_t, so the one comparison below also covers that
  // case.
  const size_t row = SelectedRow();
  return row < rows.size() ? rows[row] : CString();
}

// Reading every row would take a long list a while.
int Window::RowOf(const char* text) const {
  if (IsA(WC_LISTVIEWA)) {
    // A miss is not final. With rows "a\t1" and "a\t2", a search for "a\t2" stops at the first
    // row, which differs, and the full reading below finds index 1.
    if (const int row = FindListViewRow(*this, text); row >= 0) return row;
  }
  const CStringList rows = Rows();
  const auto found = std::ranges::find(rows, CString(text));
  if (found != rows.end()) return found - rows.begin();
  ADD_FAILURE() << "no row \"" << text << "\" among " << testing::PrintToString(rows);
  return -1;
}

RECT Window::ShowRow(int row, int part) const {
  Send(LVM_ENSUREVISIBLE, row);
  // LVM_GETITEMRECT takes the wanted part in `left` and then overwrites the whole rectangle.
  RECT rect = {part, 0, 0, 0};
  Send(LVM_GETITEMRECT, row, Param(&rect));
  // Makes the part no wider than it is high, so a click on its middle lands near the start of a
  // long label. From left 20, right 220, top 40, bottom 56, `right` becomes 36 and the middle is
  // (28, 48).
  rect.right = std::min(rect.right, rect.left + (rect.bottom - rect.top));
  return rect;
}

void Window::ClickAt(POINT point) const {
  if (IsUsable()) Act(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

void Window::ClickRow(const char* text) const {
  const int row = RowOf(text);
  if (row < 0 || !IsUsable()) return;
  if (IsA(WC_LISTVIEWA)) return ClickAt(Middle(ShowRow(row, LVIR_LABEL)));
  static_assert(CBN_SELCHANGE == LBN_SELCHANGE);
  // Setting the selection by message does not notify the parent, so NotifyParent must follow.
  Send(IsA(WC_COMBOBOXA) ? CB_SETCURSEL : LB_SETCURSEL, row);
  NotifyParent(CBN_SELCHANGE);
}

void Window::DoubleClickRow(const char* text) const {
  ClickRow(text);
  // The row is looked up again because the first click's handler may have moved it.
  const POINT point = Middle(ShowRow(RowOf(text), LVIR_LABEL));
  if (IsUsable()) Act(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

void Window::ClickRowBox(int row) const {
  const RECT icon = ShowRow(row, LVIR_ICON);
  // The check box lies left of the icon, so the click goes halfway between the list's edge and the
  // icon: at x 10 if the icon starts at 20.
  ClickAt({icon.left / 2, Middle(icon).y});
}

void Window::ClickColumn(int column) const {
  NMLISTVIEW click = {};
  click.hdr = {m_window, static_cast<UINT_PTR>(GetDlgCtrlID(m_window)), LVN_COLUMNCLICK};
  click.iItem = -1;
  click.iSubItem = column;
  // Sent with Send, not Act: the message points to the local `click`, which must live until the
  // handler has returned.
  if (IsUsable()) Window(GetParent(m_window)).Send(WM_NOTIFY, click.hdr.idFrom, Param(&click));
}

bool Window::IsRowChecked(int row) const {
  // State image 1 is an empty box and 2 a ticked one; the index sits in bits 12 to 15, so ticked
  // is 0x2000.
  return Send(LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

int Window::RowIcon(const char* text) const {
  LVITEMA item = {};
  item.mask = LVIF_IMAGE;
  item.iItem = RowOf(text);
  Send(LVM_GETITEMA, 0, Param(&item));
  return item.iImage;
}

}  // namespace ui
