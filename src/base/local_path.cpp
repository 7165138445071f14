#include "base/local_path.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "framework/handle.h"
#include "framework/text.h"

namespace {

constexpr char kLongPrefix[] = R"(\\?\)";

bool IsDriveRoot(const CString& path) {
  const char letter = path[0];
  return ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && path[1] == ':' &&
         path[2] == '\\';
}

CString WithBackslashes(const char* path) {
  std::string text = CString(path).c_str();
  std::ranges::replace(text, '/', '\\');
  return text;
}

CString FullPath(const CString& path) {
  return AskText(
      [&](char* buffer, DWORD size) { return GetFullPathNameA(path, size, buffer, nullptr); });
}

// The parts between backslashes, empty ones included: "\Device\x" has three.
std::vector<std::wstring_view> PartsOf(std::wstring_view path) {
  std::vector<std::wstring_view> parts;
  for (size_t start = 0;;) {
    const size_t end = path.find(L'\\', start);
    parts.push_back(path.substr(start, end - start));
    if (end == path.npos) return parts;
    start = end + 1;
  }
}

// As the file system compares names: character by character, each by the system's table of
// capitals. A linguistic comparison would take a full-width letter, or one without its accent, for
// the plain one.
bool IsSameName(std::wstring_view one, std::wstring_view other) {
  return CompareStringOrdinal(one.data(), static_cast<int>(one.size()), other.data(),
                              static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

std::wstring FinalName(HANDLE file, DWORD form) {
  return AskWideText([&](wchar_t* buffer, DWORD size) {
    return GetFinalPathNameByHandleW(file, buffer, size, FILE_NAME_NORMALIZED | form);
  });
}

// The short form of the file's own path, or the path itself where its disk keeps no short names.
std::wstring ShortName(const std::wstring& path) {
  const std::wstring shortened = AskWideText(
      [&](wchar_t* buffer, DWORD size) { return GetShortPathNameW(path.c_str(), buffer, size); });
  return shortened.empty() ? path : shortened;
}

// The kernel's name of a file, and the short form of its path. Below the volume's root, the parts
// of both name the same folders and the file.
struct KernelName {
  std::wstring name, shortName;
  size_t volumeParts = 0;  // the parts of `name` that name the volume: "", "Device", "Volume2"
};

std::optional<KernelName> KernelNameOf(HANDLE file) {
  KernelName kernel = {FinalName(file, VOLUME_NAME_NT),
                       ShortName(FinalName(file, VOLUME_NAME_DOS))};
  const std::wstring inVolume = FinalName(file, VOLUME_NAME_NONE);
  const size_t parts = PartsOf(kernel.name).size(), below = PartsOf(inVolume).size() - 1;
  if (kernel.name.empty() || inVolume.empty() || kernel.shortName.empty() || below >= parts ||
      PartsOf(kernel.shortName).size() < below) {
    return {};
  }
  kernel.volumeParts = parts - below;
  return kernel;
}

// Whether each part of `image` is that part of the file's name: the volume's as it is, and each
// folder's and the file's by its long or its short name.
bool Spells(std::wstring_view image, const KernelName& file) {
  const auto given = PartsOf(image), names = PartsOf(file.name),
             shortNames = PartsOf(file.shortName);
  if (given.size() != names.size()) return false;
  for (size_t at = 0; at < names.size(); ++at) {
    const size_t fromEnd = names.size() - at;
    const bool isShort =
        at >= file.volumeParts && IsSameName(given[at], shortNames[shortNames.size() - fromEnd]);
    if (!isShort && !IsSameName(given[at], names[at])) return false;
  }
  return true;
}

}  // namespace

CString LocalFixedPath(const char* path) {
  CString text = WithBackslashes(path);
  // "\\?\C:\" is a disk's, "\\?\UNC\" a share's and anything else after "\\?\" a device's.
  if (StartsWithNoCase(text, kLongPrefix)) text = text.Mid(sizeof kLongPrefix - 1);
  // Asking for the type of a share's root would already go to that share's machine.
  if (!IsDriveRoot(text) || GetDriveTypeA(text.Left(3)) != DRIVE_FIXED) return {};
  // A reserved name such as "C:\x\COM1" would turn into a device path.
  const CString full = FullPath(text);
  return IsDriveRoot(full) ? full : CString();
}

bool IsImageOf(std::wstring_view image, const char* expected) {
  // The file is opened by the name under which the client would start it, and only on a disk of
  // this PC: another machine could answer for any file, and would learn the user's logon.
  const CString path = LocalFixedPath(expected);
  if (image.empty() || path.IsEmpty()) return false;
  const UniqueHandle file(CreateFileA(path, FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
  const std::optional<KernelName> kernel = file ? KernelNameOf(file.Get()) : std::nullopt;
  return kernel && Spells(image, *kernel);
}
