#include "server/definitions.h"

#include "q9ixatdx/results.h"
#include "server/layout.h"
#include "server/values.h"

std::optional<Path> FolderKey(const Text& folder) {
  if (SameName(folder, ToWide(kFolderBoards))) return kBoardDefinitions;
  if (SameName(folder, ToWide(kFolderProtocols))) return kNetTypeDefinitions;
  if (SameName(folder, ToWide(kFolderDefaultLogDevices))) return kSetDefinitions;
  return std::nullopt;
}

Reply GetBoardValue(const Path& definition, const Text& name) {
  Reply reply = GetValue(definition, name);
  // A definition is named by its device id and need not repeat it.
  const bool isOwnName = SameName(name, kDeviceId) && definition.Parent() == kBoardDefinitions;
  if (reply.status == ERROR_FILE_NOT_FOUND && isOwnName) return Reply::Texts({definition.Name()});
  return reply;
}

Reply GetNetTypeValue(const Path& definition, const Text& subPath, const Text& name) {
  Reply asSent = GetValue(definition / subPath, name);
  if (!asSent.IsNotFound() || subPath.empty()) return asSent;
  Reply belowParams = GetValue(definition / kParams / subPath, name);
  return belowParams.status == WQSP_ERR_KEY_NOT_FOUND ? asSent : belowParams;
}

Reply GetNetTypeValueAt(const Path& definition, const Text& subPath, DWORD index) {
  Reply asSent = GetValueAt(definition / subPath, index);
  return asSent.IsNotFound() ? GetValueAt(definition / kParams / subPath, index) : asSent;
}

LONG HasMember(const Path& key, const Text& member) {
  if (const LONG status = Exists(key)) return status;
  if (member.empty() || Key(key / member)) return ERROR_SUCCESS;
  return GetValue(key, member).status;
}

Reply GetResourceString(const Path& folder, const Text& definitions, const Text& id,
                        const Text& language) {
  // Callers pass a set's CP_TYPE as it stands, and that may list several network types.
  std::vector places = {folder / definitions / id};
  if (folder == kNetTypeDefinitions) {
    for (const Text& netType : NetTypesIn(definitions)) places.push_back(folder / netType / id);
  }
  return FirstFound(places, [&](const Path& place) {
    return GetValueInLanguage(place.Parent(), place.Name(), language);
  });
}
