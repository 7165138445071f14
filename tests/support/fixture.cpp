#include "support/fixture.h"

#include <span>

#include "framework/module.h"

namespace {

constexpr char kSentinel = '\xA5';

bool AreSentinels(std::span<const char> bytes) {
  return std::ranges::all_of(bytes, [](char byte) { return byte == kSentinel; });
}

CString FolderOf(const CString& path) { return path.Left(path.ReverseFind('\\')); }

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD timeout) {
  for (const DWORD start = GetTickCount(); !condition(); Sleep(5)) {
    if (GetTickCount() - start > timeout) return false;
  }
  return true;
}

CString ShippedFile(const char* name) {
  return FolderOf(FolderOf(ModulePath(nullptr))) + "\\dist\\" + name;
}
CString SuiteFile(const char* name) { return FolderOf(ModulePath(nullptr)) + '\\' + name; }

GuardedBuffer::GuardedBuffer(DWORD capacity)
    : size(capacity), m_capacity(capacity), m_bytes(capacity + 2 * kGuardSize, kSentinel) {}

GuardedBuffer::~GuardedBuffer() {
  EXPECT_TRUE(AreSentinels(std::span(m_bytes).first(kGuardSize))) << "written before the buffer";
  EXPECT_TRUE(AreSentinels(std::span(m_bytes).last(kGuardSize))) << "written past the buffer";
}

bool GuardedBuffer::IsUntouched() const { return AreSentinels(m_bytes); }
