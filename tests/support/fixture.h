// What every suite includes: GoogleTest, a clean configuration, waiting, and guarded buffers.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <ostream>
#include <vector>

#include "base/names.h"
#include "framework/text.h"
#include "q9ixatdx/results.h"
#include "support/registry.h"

inline void PrintTo(const CString& text, std::ostream* out) { *out << '"' << text.c_str() << '"'; }

// Starts each test with no configuration at all.
class ConfigurationTest : public testing::Test {
 protected:
  ConfigurationTest() { reg::Erase(kKeyRoot); }
};

// Polls until `condition` holds. False when it still does not after `timeout` milliseconds.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, DWORD timeout = 30'000);

// A text of `length` times the same character.
inline CString LongText(size_t length, char fill = 'x') { return std::string(length, fill); }

// The full paths of a file in build/dist, and of one beside the suite's program.
CString ShippedFile(const char* name);
CString SuiteFile(const char* name);

// A caller's buffer and size. It lies between sentinel bytes and fails the test if they change,
// since under emulation nothing else catches an overrun.
class GuardedBuffer {
 public:
  explicit GuardedBuffer(DWORD capacity = MAX_PATH);
  ~GuardedBuffer();

  char* data() { return &m_bytes[kGuardSize]; }
  CString Text() const { return {&m_bytes[kGuardSize], m_capacity}; }
  bool IsUntouched() const;

  DWORD size;

 private:
  static constexpr size_t kGuardSize = 64;

  DWORD m_capacity;
  std::vector<char> m_bytes;
};
