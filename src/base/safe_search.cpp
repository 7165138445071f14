#include "base/safe_search.h"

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

CString Unquoted(const CString& folder) {
  return folder[0] == '"' ? folder.Mid(1, folder.GetLength() - 2) : folder;
}

// `hostFolder` is one that the host has added to the search.
CString FindAlongSystemSearch(const CString& name, const CString& hostFolder = {}) {
  const CString windows = AskText(GetWindowsDirectoryA);
  CStringList folders = {FolderOf(ModulePath(nullptr)), hostFolder, AskText(GetSystemDirectoryA),
                         windows + "\\System", windows};
  const CString variable = AskText(
      [](char* buffer, DWORD size) { return GetEnvironmentVariableA("PATH", buffer, size); });
  for (const CString& folder : Split(variable, ";")) folders.push_back(Unquoted(folder));

  for (const CString& folder : folders) {
    const CString path = FindInFolder(folder, name);
    if (!path.IsEmpty()) return path;
  }
  return {};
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

UniqueLibrary LoadLibrarySafely(const char* name) {
  if (IsFullPath(name)) return UniqueLibrary(LoadLibraryA(name));
  const CString file = WithExtension(name, ".dll");
  CString path = FindInFolder(OwnFolder(), file);
  if (path.IsEmpty()) {
    UniqueLibrary loaded;
    if (GetModuleHandleExA(0, file, loaded.Put())) return loaded;
    path = FindAlongSystemSearch(
        file, AskText([](char* buffer, DWORD size) { return GetDllDirectoryA(size, buffer); }));
  }
  if (path.IsEmpty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return {};
  }
  // What the library itself imports is then looked for beside it first.
  return UniqueLibrary(LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}
