#include "base/safe_search.h"

#include <optional>

#include "framework/module.h"
#include "framework/text.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// One that starts at a drive's root or at a server, and so does not depend on the current
// directory.
bool IsFullPath(const CString& path) {
  return (path[1] == ':' && IsSeparator(path[2])) || (IsSeparator(path[0]) && IsSeparator(path[1]));
}

CString FolderOf(const CString& path) { return path.Left(path.ReverseFind('\\')); }

CString WithExtension(const CString& name, const char* extension) {
  return LastPathPart(name).Find('.') < 0 ? name + extension : name;
}

// The text of a function `get(buffer, size)` that returns the size it needs when it has too little.
template <class Get>
CString Ask(Get get) {
  CString text;
  const DWORD size = get(nullptr, 0);
  get(text.GetBuffer(size), size);
  text.ReleaseBuffer();
  return text;
}

CString Unquoted(const CString& folder) {
  return folder[0] == '"' ? folder.Mid(1, folder.GetLength() - 2) : folder;
}

// `hostFolder` is one that the host has added to the search.
CString FindAlongSystemSearch(const CString& name, const CString& hostFolder = {}) {
  const CString windows = Ask(GetWindowsDirectoryA);
  CStringList folders = {FolderOf(ModulePath(nullptr)), hostFolder, Ask(GetSystemDirectoryA),
                         windows + "\\System", windows};
  const CString variable =
      Ask([](char* buffer, DWORD size) { return GetEnvironmentVariableA("PATH", buffer, size); });
  for (const CString& folder : Split(variable, ";")) folders.push_back(Unquoted(folder));

  for (const CString& folder : folders) {
    const CString path = FindInFolder(folder, name);
    if (!path.IsEmpty()) return path;
  }
  return {};
}

struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const char* path) {
  if (IsEmpty(path)) return {};
  const UniqueHandle file(CreateFileA(path, FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION information;
  if (!file || !GetFileInformationByHandle(file.Get(), &information)) return {};
  return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                      information.nFileIndexLow};
}

}  // namespace

CString OwnFolder() { return FolderOf(ModulePath(OwnModule())); }

CString FindInFolder(const CString& folder, const char* name) {
  if (folder.IsEmpty()) return {};
  const CString path =
      (IsSeparator(folder[folder.GetLength() - 1]) ? folder : folder + '\\') + name;
  if (!IsFullPath(path)) return {};
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return path;
}

CString FindProgram(const char* name) {
  if (IsFullPath(name)) return name;
  const CString file = WithExtension(name, ".exe");
  const CString path = FindInFolder(OwnFolder(), file);
  return path.IsEmpty() ? FindAlongSystemSearch(file) : path;
}

bool IsSameFile(const char* path, const char* other) {
  const std::optional<FileIdentity> identity = IdentityOf(path);
  return identity && identity == IdentityOf(other);
}

UniqueLibrary LoadLibrarySafely(const char* name) {
  if (IsFullPath(name)) return UniqueLibrary(LoadLibraryA(name));
  const CString file = WithExtension(name, ".dll");
  CString path = FindInFolder(OwnFolder(), file);
  if (path.IsEmpty()) {
    UniqueLibrary loaded;
    if (GetModuleHandleExA(0, file, loaded.Put())) return loaded;
    path = FindAlongSystemSearch(
        file, Ask([](char* buffer, DWORD size) { return GetDllDirectoryA(size, buffer); }));
  }
  if (path.IsEmpty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return {};
  }
  // What the library itself imports is then looked for beside it first.
  return UniqueLibrary(LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}
