// A second process: the suite's own program, running one CHILD_TEST.
//
//   CHILD_TEST(SeesTheLock) { EXPECT_EQ(LogNameDel("Q9ONLINE"), WQSP_ERR_LOG_NAME_LOCKED); }
//   TEST(Locks, HoldAcrossProcesses) { ...; EXPECT_TRUE(ChildProcess("SeesTheLock").Passes()); }
#pragma once

#include <gtest/gtest.h>

#include "framework/cstring.h"
#include "framework/handle.h"

// A test that runs only in a ChildProcess.
#define CHILD_TEST(name) TEST(Child, name)

enum class User { kSame, kRestricted };

// The child is killed if it still runs when this object ends.
class ChildProcess {
 public:
  // `arguments` are appended to the child's command line. `program` is a copy of the suite's
  // program to run in its place, named in full: the code page may lack a character of its path.
  explicit ChildProcess(const char* childTest, User user = User::kSame, const char* arguments = "",
                        const wchar_t* program = nullptr);
  ~ChildProcess() { Kill(); }

  // Waits for the child's end: true when its test ran and passed.
  [[nodiscard]] bool Passes(DWORD timeout = 120'000);
  void Kill();

  HANDLE Handle() const { return m_process.Get(); }

 private:
  UniqueHandle m_process;
};
