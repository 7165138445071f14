// Running an entry, and finding the windows that it opens.
#include <vector>

#include "support/fixture.h"
#include "support/ui.h"

namespace ui {
namespace {

constexpr DWORD kPatience = 60'000;

// A message box has these controls, in Wine and in Windows, whether or not it shows an icon.
constexpr int kBoxIcons[] = {1088, 20};
constexpr int kBoxTexts[] = {100, 0xFFFF};

// From the top of the screen's pile.
std::vector<HWND> VisibleWindows() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND window, LPARAM list) WINAPI {
        if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

HWND AnyItem(HWND window, const int (&ids)[2]) {
  const HWND first = GetDlgItem(window, ids[0]);
  return first ? first : GetDlgItem(window, ids[1]);
}

bool IsMessageBox(HWND window) { return AnyItem(window, kBoxIcons) && AnyItem(window, kBoxTexts); }

// Unlike Window::Text, this does not wait for a busy thread.
CString Title(HWND window) {
  wchar_t title[MAX_PATH] = {};
  InternalGetWindowText(window, title, MAX_PATH);
  return ToAnsi(title);
}

Window FindMessageBox() {
  for (const HWND window : VisibleWindows()) {
    if (IsMessageBox(window) && IsWindowEnabled(window)) return Window(window);
  }
  return Window();
}

std::string OpenWindows() {
  CString list = "; open windows:";
  for (const HWND window : VisibleWindows()) {
    list += "\n  " + Title(window);
    if (IsMessageBox(window)) list += ": " + Title(AnyItem(window, kBoxTexts));
  }
  return list.c_str();
}

// Once a test has failed, waiting long for each further window only delays the news.
bool Await(const std::function<bool()>& condition) {
  return WaitUntil(condition, testing::Test::HasFailure() ? kPatience / 30 : kPatience);
}

Window AwaitWindow(const std::function<Window()>& find, const char* what) {
  Window window;
  if (!Await([&] { return (window = find()).IsEnabled(); })) {
    ADD_FAILURE() << "waited in vain for " << what << OpenWindows();
    return Window();
  }
  window.Send(WM_NULL);
  return window;
}

void Dismiss(HWND window) {
  int button = IDCANCEL;
  if (IsMessageBox(window) && !IsWindowVisible(GetDlgItem(window, IDCANCEL))) {
    button = IsWindowVisible(GetDlgItem(window, IDNO)) ? IDNO : IDOK;
  }
  SendNotifyMessageA(window, WM_COMMAND, button, 0);
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatience, nullptr);
}

}  // namespace

Run::Run(std::function<LONG()> entry)
    : m_entry(std::move(entry)),
      m_thread(CreateThread(nullptr, 0, ThreadMain, this, 0, &m_threadId)) {}

DWORD WINAPI Run::ThreadMain(void* self) {
  auto* const run = static_cast<Run*>(self);
  run->m_result = run->m_entry();
  return 0;
}

Run::~Run() {
  const auto cancelled = [this] {
    for (const HWND window : VisibleWindows()) {
      const bool isOurs = GetWindowThreadProcessId(window, nullptr) == m_threadId;
      if (IsWindowEnabled(window) && (isOurs || IsMessageBox(window))) Dismiss(window);
    }
    return HasEnded();
  };
  if (HasEnded() || WaitUntil(cancelled, kPatience)) return;
  // The thread uses this object and the panel's globals, so no further test can run.
  ADD_FAILURE() << "the run cannot be ended" << OpenWindows();
  TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
}

bool Run::HasEnded() const { return WaitForSingleObject(m_thread.Get(), 0) == WAIT_OBJECT_0; }

LONG Run::Result() {
  if (Await([this] { return HasEnded(); })) return m_result;
  ADD_FAILURE() << "the run has not ended" << OpenWindows();
  return -1;
}

bool Window::Closes() const {
  return Await([this] { return !*this; });
}

Window Find(const char* title) {
  for (const HWND window : VisibleWindows()) {
    // The progress window has the panel's title too.
    const bool isTool = GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW;
    if (!isTool && !IsMessageBox(window) && Title(window) == title) return Window(window);
  }
  return Window();
}

Window WaitFor(const char* title) {
  return AwaitWindow([=] { return Find(title); }, title);
}

Window WaitForMessage() { return AwaitWindow(FindMessageBox, "a message box"); }

bool HasMessage() { return static_cast<bool>(FindMessageBox()); }

CString MessageText(const Window& box) { return Window(AnyItem(box.Handle(), kBoxTexts)).Text(); }

CString Answer(int button) {
  const Window box = WaitForMessage();
  if (!box) return {};
  const CString text = MessageText(box);
  const Window owner(GetWindow(box.Handle(), GW_OWNER));
  box.Click(button);
  EXPECT_TRUE(box.Closes()) << text.c_str();
  // The handler that asked goes on now; its owner answers when it has ended or asks again.
  owner.Send(WM_NULL);
  return text;
}

void Window::Screenshot(const char* name) const {
  char folder[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("Q9_SCREENSHOTS", folder, sizeof folder)) return;
  ShowWindow(m_window, SW_SHOWNA);
  RECT rect = {};
  GetWindowRect(m_window, &rect);
  const CString file = Format("%s/%s.png", folder, name);
  const CString windowsPath = "Z:" + file;
  DeleteFileA(windowsPath);

  // Wine starts a program of the host, but cannot wait for it. The pause lets the window paint.
  CString command =
      Format(R"(sh -c "sleep 1; mkdir -p '%s'; import -window root -crop %ldx%ld+%ld+%ld +repage )"
             R"('png:%s.new' && mv '%s.new' '%s'")",
             folder, rect.right - rect.left, rect.bottom - rect.top, rect.left, rect.top,
             file.c_str(), file.c_str(), file.c_str());
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  CreateProcessA(R"(Z:\bin\sh)", command.GetBuffer(0), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                 &startup, &started);
  const auto isSaved = [&] {
    // The window may be this thread's own.
    for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&message);
    return GetFileAttributesA(windowsPath) != INVALID_FILE_ATTRIBUTES;
  };
  EXPECT_TRUE(WaitUntil(isSaved)) << "no picture; is ImageMagick installed?";
}

}  // namespace ui
