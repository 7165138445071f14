#include "base/local_path.h"

#include <windows.h>

#include <algorithm>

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

// The short form of the file's own path, or the path itself where its disk keeps no short names.
CString ShortPath(const CString& path) {
  const CString shortened =
      AskText([&](char* buffer, DWORD size) { return GetShortPathNameA(path, buffer, size); });
  return shortened.IsEmpty() ? path : shortened;
}

// Whether each part of `path` is the long or the short name of that part of the file's path.
bool SpellsFile(const CString& path, const CString& file, const CString& shortFile) {
  const CStringList parts = Split(path, "\\"), longNames = Split(file, "\\"),
                    shortNames = Split(shortFile, "\\");
  if (parts.size() != longNames.size() || parts.size() != shortNames.size()) return false;
  for (size_t at = 0; at < parts.size(); ++at) {
    if (!EqualsNoCase(parts[at], longNames[at]) && !EqualsNoCase(parts[at], shortNames[at])) {
      return false;
    }
  }
  return true;
}

UniqueHandle OpenForIdentity(const char* path) {
  return UniqueHandle(CreateFileA(path, FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
}

CString FinalPath(HANDLE file) {
  return AskText([&](char* buffer, DWORD size) {
    return GetFinalPathNameByHandleA(file, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
}

bool AreOneFile(HANDLE file, HANDLE other) {
  BY_HANDLE_FILE_INFORMATION one, two;
  return GetFileInformationByHandle(file, &one) && GetFileInformationByHandle(other, &two) &&
         one.dwVolumeSerialNumber == two.dwVolumeSerialNumber &&
         one.nFileIndexHigh == two.nFileIndexHigh && one.nFileIndexLow == two.nFileIndexLow;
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

bool IsSameLocalFile(const char* image, const char* expected) {
  // A path of another machine would have this PC log on there, and that machine could answer for
  // any file. So the image is judged as text before anything is opened, and its folders are not
  // looked into even for their long names: the file's own short names stand in for that.
  const CString imagePath = LocalFixedPath(image);
  if (imagePath.IsEmpty() || IsEmpty(expected)) return false;
  const UniqueHandle found = OpenForIdentity(expected);
  const CString file = found ? LocalFixedPath(FinalPath(found.Get())) : CString();
  if (file.IsEmpty() || !SpellsFile(imagePath, file, ShortPath(file))) return false;
  // The same file's name on a disk of this PC: what lies there must be what the search found.
  const UniqueHandle running = OpenForIdentity(imagePath);
  return running && AreOneFile(running.Get(), found.Get());
}
