// Works the panel's windows as a user would, and reads what they show.
//
//   ui::Run run([] { return RunWQPCPanal("Q9ONLINE", nullptr, 0); });
//   const ui::Window sheet = ui::WaitFor(ui::kPanelTitle);
//   sheet.Item(IDC_LOG_DEVICES).ClickRow("Card");
//   sheet.Click(IDOK);
//   EXPECT_THAT(ui::Answer(IDOK).c_str(), HasSubstr("Q9ONLINE => Card"));
//   EXPECT_EQ(run.Result(), 0);
//
// An action returns once its handler has ended or has opened another window. Whatever a user could
// not do fails the test, and then does nothing. Windows of another process can be found, read and
// clicked, except for their list views; for another user, do all of it inside a CHILD_TEST.
//
// The language libraries are found by the library's file name, so a suite that runs the panel is
// best a SHIPPED one. It sees English; any other suite sees the built-in texts.
#pragma once

#include <windows.h>

#include <functional>

#include "base/resource_ids.h"
#include "framework/handle.h"
#include "framework/string_list.h"

namespace ui {

inline constexpr char kPanelTitle[] = "Derored ude VU/VU Ziruzeder";

// Calls a function that opens windows, on a thread of its own. If the test ends first, the windows
// are cancelled, so that a failure never leaves the suite hanging.
class Run {
 public:
  explicit Run(std::function<LONG()> entry);
  ~Run();

  bool HasEnded() const;
  // Waits for the function's result. If it does not come, the test fails with the open windows.
  LONG Result();

 private:
  static DWORD WINAPI ThreadMain(void* self);

  std::function<LONG()> m_entry;
  LONG m_result = -1;
  DWORD m_threadId = 0;
  UniqueHandle m_thread;
};

class Window {
 public:
  explicit Window(HWND window = nullptr) : m_window(window) {}

  HWND Handle() const { return m_window; }
  explicit operator bool() const { return IsWindow(m_window); }

  // A control at any depth, so also one of a sheet's pages.
  Window Item(int id) const;

  CString Text() const;
  bool IsEnabled() const { return IsWindowEnabled(m_window); }
  bool IsVisible() const { return IsWindowVisible(m_window); }
  bool HasFocus() const;
  bool IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }

  // Presses a button, or toggles a check box, of this window.
  void Click(int id) const;
  // Replaces the text of an edit or a combo box; the field's limit applies.
  void Type(const char* text) const;
  // Turns a sheet to a page.
  void TurnTo(int page) const;
  [[nodiscard]] bool Closes() const;

  // A list view, a list box or a combo box. Columns are joined with tabs.
  CStringList Rows() const;
  // Empty when nothing is selected.
  CString Selection() const;
  // Chooses the row with this whole text; a list view gets a real mouse click.
  void ClickRow(const char* text) const;

  // A list view only.
  void DoubleClickRow(const char* text) const;
  void ClickRowBox(int row) const;
  void ClickAt(POINT point) const;
  void ClickColumn(int column) const;
  bool IsRowChecked(int row) const;
  int RowIcon(const char* text) const;

  // For anything else. Send waits for the answer; Act is for a message that may open a window.
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void Act(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // Saves <name>.png of this window if Q9_SCREENSHOTS names a folder, and else does nothing:
  //   Q9_SCREENSHOTS=/tmp/pictures scripts/in-prefix build/tests/panel_page.exe
  void Screenshot(const char* name) const;

 private:
  bool IsA(const char* className) const;
  bool IsUsable() const;
  int SelectedRow() const;
  int RowOf(const char* text) const;
  RECT ShowRow(int row, int part) const;
  void NotifyParent(int code) const;

  HWND m_window;
};

// The visible dialog or sheet of that title, once it takes input. Message boxes do not count.
Window WaitFor(const char* title);
// The same without waiting, and also while it is disabled; no window if there is none.
Window Find(const char* title);

// Waits for a message box. Text() is its caption.
Window WaitForMessage();
CString MessageText(const Window& box);
// Waits for a message box, presses one of its buttons and returns its text.
CString Answer(int button);
// Whether a message box is open right now.
bool HasMessage();

}  // namespace ui
