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
  ASSERT_TRUE(CreateProcessA(nullptr, command.GetBuffer(0), nullptr, nullptr, FALSE,
                             DETACHED_PROCESS, nullptr, nullptr, &startup, &started));
  const UniqueHandle process(started.hProcess), thread(started.hThread);
  WaitForSingleObject(process.Get(), INFINITE);
  ASSERT_TRUE(reg::Exists(reg::Path(kKeyLogDevices, kCellBusSet)));
}
