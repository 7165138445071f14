#include "base/Q9otrc_files.h"

#include <cstdio>
#include <optional>

#include "framework/handle.h"

namespace {

int g_current = 1;

int Other(int number) { return number == 1 ? 2 : 1; }

struct FileName {
  FileName(const char* base, int number) {
    std::snprintf(text, sizeof text, "%s%d.TRC", base, number);
  }
  char text[MAX_PATH + 16];
};

std::optional<FILETIME> WriteTime(const FileName& name) {
  WIN32_FILE_ATTRIBUTE_DATA attributes;
  if (!GetFileAttributesExA(name.text, GetFileExInfoStandard, &attributes)) return std::nullopt;
  return attributes.ftLastWriteTime;
}

UniqueHandle OpenToAppend(const FileName& name) {
  return UniqueHandle(CreateFileA(name.text, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool IsFull(const UniqueHandle& file, DWORD sizeLimit) {
  LARGE_INTEGER size;
  return GetFileSizeEx(file.Get(), &size) && size.QuadPart > sizeLimit;
}

UniqueHandle OpenCurrent(const char* base, DWORD sizeLimit) {
  for (int tries = 0; tries < 2; ++tries, g_current = Other(g_current)) {
    UniqueHandle file = OpenToAppend({base, g_current});
    if (!IsFull(file, sizeLimit)) return file;
  }
  // Both are full: the one that was current starts again.
  DeleteFileA(FileName(base, g_current).text);
  return OpenToAppend({base, g_current});
}

}  // namespace

void Q9TRC_ChooseFile(const char* base) {
  const std::optional first = WriteTime({base, 1}), second = WriteTime({base, 2});
  g_current = second && (!first || CompareFileTime(&*second, &*first) > 0) ? 2 : 1;
}

void Q9TRC_FileWrite(const char* base, DWORD sizeLimit, std::string_view line) {
  const UniqueHandle file = OpenCurrent(base, sizeLimit);
  DWORD written = 0;
  if (!file ||
      !WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
    return;
  if (!IsFull(file, sizeLimit)) return;

  g_current = Other(g_current);
  const FileName next(base, g_current);
  if (IsFull(OpenToAppend(next), sizeLimit)) DeleteFileA(next.text);
}
