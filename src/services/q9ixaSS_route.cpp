#include "services/q9ixaSS_route.h"

#include "base/names.h"
#include "q9ixatdx/strings.hpp"

namespace {

struct FamilyKey {
  const char* key;
  Family family;
  const char* folder = nullptr;
};

constexpr FamilyKey kFamilies[] = {
    {kKeyLogDevices, Family::kLogDevices},
    {kKeyLogNames, Family::kLogNames},
    {kKeyBoardDefinitions, Family::kBoards, kFolderBoards},
    {kKeyNetTypeDefinitions, Family::kNetTypes, kFolderProtocols},
    {kKeyDefaultLogDevices, Family::kDefaultLogDevices, kFolderDefaultLogDevices},
};

// Whole components only: a sibling such as "LogDevicesOld" is not part of "LogDevices".
bool IsAtOrBelow(const char* path, const char* key) {
  return StartsWithNoCase(CString(path) + '\\', CString(key) + '\\');
}

}  // namespace

Route::Route(const char* key) {
  for (const FamilyKey& candidate : kFamilies) {
    if (!IsAtOrBelow(key, candidate.key)) continue;
    family = candidate.family;
    folder = candidate.folder;
    for (const CString& component : Split(key + std::strlen(candidate.key), "\\")) {
      if (object.IsEmpty()) {
        object = component;
      } else if (!component.IsEmpty()) {
        subKeys.push_back(component);
      }
    }
    return;
  }
  if (IsAtOrBelow(key, kKeyDefDevices)) family = Family::kOtherDefinitions;
}

CString Route::SubPath() const {
  CString path;
  for (const CString& subKey : subKeys) path = sKeyConcat(path, subKey);
  return path;
}

CString Route::ObjectPath() const { return sKeyConcat(object, SubPath()); }
