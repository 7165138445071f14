#include "support/sample.h"

#include "framework/handle.h"
#include "support/fixture.h"

void sample::Import() {
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  CString command =
      Format(R"("%s\Sysnative\reg.exe" import "%s")", windows, ShippedFile("sample.reg").c_str());
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // none, which keeps its report out of the test's output
  PROCESS_INFORMATION started = {};
  // On a crowded machine Wine now and then fails to start a program at the first try.
  bool isStarted = false;
  for (int attempt = 0; attempt < 3 && !isStarted; ++attempt) {
    isStarted = CreateProcessA(nullptr, command.GetBuffer(0), nullptr, nullptr, FALSE,
                               DETACHED_PROCESS, nullptr, nullptr, &startup, &started);
    if (!isStarted) Sleep(200);
  }
  ASSERT_TRUE(isStarted) << "reg.exe did not start: error " << GetLastError();
  const UniqueHandle process(started.hProcess), thread(started.hThread);
  WaitForSingleObject(process.Get(), INFINITE);
  ASSERT_TRUE(reg::Exists(reg::Path(kKeyLogDevices, kCellBusSet)));
}
