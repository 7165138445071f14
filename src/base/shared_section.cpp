#include "base/shared_section.h"

bool SharedSection::Open(const char* name, DWORD size, SECURITY_ATTRIBUTES* security) {
  constexpr DWORD kAccess = FILE_MAP_READ | FILE_MAP_WRITE;
  // Creating asks for rights that a section of another user does not grant, so try to open it
  // first.
  UniqueHandle section(OpenFileMappingA(kAccess, FALSE, name));
  bool isNew = false;
  if (!section) {
    section = UniqueHandle(
        CreateFileMappingA(INVALID_HANDLE_VALUE, security, PAGE_READWRITE, 0, size, name));
    isNew = GetLastError() != ERROR_ALREADY_EXISTS;
  }
  if (!section) return false;

  UniqueView view(MapViewOfFile(section.Get(), kAccess, 0, 0, 0));
  MEMORY_BASIC_INFORMATION region;
  if (!view || !VirtualQuery(view.Get(), &region, sizeof region) || region.State != MEM_COMMIT)
    return false;

  m_section = std::move(section);
  m_view = std::move(view);
  m_size = region.RegionSize;
  m_isNew = isNew;
  return true;
}
