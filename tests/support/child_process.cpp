#include "support/child_process.h"

#include "framework/module.h"
#include "framework/text.h"
#include "support/restricted_user.h"

ChildProcess::ChildProcess(const char* childTest, User user, const char* arguments,
                           const wchar_t* program) {
  std::wstring commandLine =
      L"\"" + (program ? std::wstring(program) : ToWide(ModulePath(nullptr))) + L"\" " +
      ToWide(Format("--gtest_brief=1 --gtest_filter=Child.%s %s", childTest, arguments));
  const UniqueHandle token = user == User::kRestricted ? RestrictedToken() : UniqueHandle();
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  EXPECT_TRUE(CreateProcessAsUserW(token.Get(), nullptr, commandLine.data(), nullptr, nullptr,
                                   FALSE, 0, nullptr, nullptr, &startup, &started));
  m_process.Reset(started.hProcess);
  const UniqueHandle thread(started.hThread);
}

bool ChildProcess::Passes(DWORD timeout) {
  DWORD exitCode = 0;
  return WaitForSingleObject(Handle(), timeout) == WAIT_OBJECT_0 &&
         GetExitCodeProcess(Handle(), &exitCode) && exitCode == EXIT_SUCCESS;
}

void ChildProcess::Kill() {
  if (TerminateProcess(Handle(), EXIT_FAILURE)) WaitForSingleObject(Handle(), INFINITE);
}
