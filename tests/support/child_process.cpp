#include "support/child_process.h"

#include "framework/module.h"
#include "framework/text.h"
#include "support/restricted_user.h"

ChildProcess::ChildProcess(const char* childTest, User user, const char* arguments,
                           const char* program) {
  CString commandLine =
      Format("\"%s\" --gtest_brief=1 --gtest_filter=Child.%s %s",
             program ? program : ModulePath(nullptr).c_str(), childTest, arguments);
  const UniqueHandle token = user == User::kRestricted ? RestrictedToken() : UniqueHandle();
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  EXPECT_TRUE(CreateProcessAsUserA(token.Get(), nullptr, commandLine.GetBuffer(0), nullptr, nullptr,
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
