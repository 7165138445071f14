#include "server/sets.h"

#include "q9ixatdx/results.h"
#include "server/layout.h"
#include "server/transaction.h"
#include "server/values.h"

namespace {

const Text kLockMarks[] = {ToWide(kValueLockedByApplication), ToWide(kValueLockedByThread)};

// The library numbers its own temporary sets from 000 to 254. Ours only count up, so that a name
// which one program still holds does not come to mean another's set.
unsigned g_temporaryNumber = 1000;

// Puts `otherwise` in the place of a missing key, if the key that is missing is only the set's Ndi.
LONG UnlessNdiIsMissing(const Path& set, LONG status, LONG otherwise) {
  return status == WQSP_ERR_KEY_NOT_FOUND && Key(set) ? otherwise : status;
}

bool Matches(const Text& setName, const Text& netType, const Text& deviceId) {
  const Key set(kSets / setName);
  return (netType.empty() || HasName(NetTypesIn(set.GetOrEmpty(kCpType)), netType)) &&
         (deviceId.empty() || SameName(set.GetOrEmpty(kDeviceId), deviceId));
}

// A walk goes on from its last step, or a walk over n sets would read n * n of them.
bool CanGoOn(const Client::Bookmark& bookmark, const Key& sets, const Text& netType, DWORD index) {
  Text name;
  return bookmark.netType == netType && bookmark.index + 1 == index && index > 0 &&
         sets.SubKeyAt(bookmark.position, &name) == ERROR_SUCCESS && name == bookmark.set;
}

LONG ReadWithoutLockMarks(const Path& source, Tree* copy) {
  if (const LONG status = ReadTree(source, copy)) return status;
  if (!copy->FindSubKey(kNdi)) return ERROR_SUCCESS;
  for (const Text& mark : kLockMarks) copy->SubKey(kNdi).EraseValue(mark);
  return ERROR_SUCCESS;
}

LONG AddSet(const Path& target, const Tree& content) {
  if (const LONG status = CheckUnused(target)) return status;
  return Apply({{target, content}});
}

}  // namespace

Reply GetNdiValue(const Path& set, const Text& name) {
  Reply reply = GetValue(set / kNdi, name);
  reply.status = UnlessNdiIsMissing(set, reply.status, ERROR_FILE_NOT_FOUND);
  return reply;
}

LONG SetNdiValue(const Path& set, const Text& name, const Text& text) {
  const LONG status = SetValue(set / kNdi, name, text);
  if (status != WQSP_ERR_KEY_NOT_FOUND || !Key(set)) return status;
  const Key ndi = Key::Create(set / kNdi);
  return ndi ? SetValue(set / kNdi, name, text) : ndi.Status();
}

LONG DeleteNdiValue(const Path& set, const Text& name) {
  return UnlessNdiIsMissing(set, DeleteValue(set / kNdi, name), ERROR_FILE_NOT_FOUND);
}

Reply GetNdiValueAt(const Path& set, DWORD index) {
  Reply reply = GetValueAt(set / kNdi, index);
  reply.status = UnlessNdiIsMissing(set, reply.status, ERROR_NO_MORE_ITEMS);
  return reply;
}

Reply GetSetValueInLanguage(const Path& set, const Text& name, const Text& language) {
  if (const LONG status = Exists(set)) return status;
  std::vector places = {set, set / kNdi};
  if (SameName(name, kDescText)) std::swap(places.front(), places.back());
  return FirstFound(places,
                    [&](const Path& key) { return GetValueInLanguage(key, name, language); });
}

Reply GetSetNameAt(Client* client, const Text& netType, DWORD index) {
  if (netType.empty()) return GetNameAt(kSets, index);

  const Key sets(kSets);
  const bool goesOn = CanGoOn(client->bookmark, sets, netType, index);
  DWORD toPass = goesOn ? 0 : index;
  for (DWORD position = goesOn ? client->bookmark.position + 1 : 0;; ++position) {
    Text name;
    const LONG status = sets.SubKeyAt(position, &name);
    if (status) return status == WQSP_ERR_KEY_NOT_FOUND ? ERROR_NO_MORE_ITEMS : status;
    if (!Matches(name, netType, {}) || toPass-- > 0) continue;
    client->bookmark = {netType, index, position, name};
    return Reply::Texts({name});
  }
}

Reply ListSetNames(const Text& netType, const Text& deviceId, DWORD capacity) {
  TextList names;
  if (const LONG status = ListKeys(kSets, &names)) return status;
  std::erase_if(names, [&](const Text& name) { return !Matches(name, netType, deviceId); });
  return Reply::List(std::move(names), capacity);
}

LONG CopySet(const Path& source, const Path& target) {
  Tree copy;
  if (const LONG status = ReadWithoutLockMarks(source, &copy)) return status;
  return AddSet(target, copy);
}

LONG CreateSet(const Path& target, const Path& definition) {
  Tree set;
  if (const LONG status = ReadNewSet(definition, &set)) return status;
  return AddSet(target, set);
}

LONG ReadNewSet(const Path& definition, Tree* set) {
  if (const LONG status = ReadWithoutLockMarks(definition, set)) return status;
  set->SubKey(kNdi).Set(Value::OfText(kDefLogDevice, definition.Name()));
  return ERROR_SUCCESS;
}

Reply CreateTemporarySet(const Path& source, DWORD capacity) {
  if (const LONG status = Exists(source)) return status;
  const auto name = [] { return kTempPrefix + std::to_wstring(g_temporaryNumber); };
  while (CheckUnused(kSets / name()) == WQSP_ERR_KEY_EXISTS) ++g_temporaryNumber;

  Reply reply = Reply::Texts({name()});
  // A set whose name does not reach the caller would never be deleted.
  reply.status = name().size() < capacity ? CopySet(source, kSets / name()) : ERROR_MORE_DATA;
  if (reply.status == ERROR_SUCCESS) ++g_temporaryNumber;
  return reply;
}

LONG CommitTemporarySet(const Path& temporary, const Path& target) {
  if (!IsTemporary(temporary.Name()) || temporary == target) return ERROR_INVALID_PARAMETER;
  Tree content;
  if (const LONG status = ReadWithoutLockMarks(temporary, &content)) return status;

  const Key targetNdi(target / kNdi);
  for (const Text& mark : kLockMarks) {
    if (const auto text = targetNdi.Find(mark))
      content.SubKey(kNdi).Set(Value::OfText(mark, *text));
  }
  return Apply({{target, content}, {temporary, std::nullopt}});
}

LONG DeleteTemporarySet(const Path& temporary) {
  return IsTemporary(temporary.Name()) ? EraseObject(temporary) : ERROR_INVALID_PARAMETER;
}
