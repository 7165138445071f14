/*
 * Keeps one list of client events for the whole process and sets those whose object contains a
 * changed path. The list has no lock of its own, so calls must not overlap. Clients are told apart
 * by address, so UnwatchAll has to run before a Client is destroyed.
 */
#include "server/watches.h"

#include <algorithm>

#include "q9ixatdx/results.h"
#include "server/layout.h"

namespace {

struct Registration {
  const Client* client;
  Path object;
  Text eventName;
  bool operator==(const Registration&) const = default;
};

std::vector<std::pair<Registration, UniqueHandle>> g_watches;

// Returns 0 or 1, since Watch never leaves two equal entries.
size_t Remove(const Registration& registration) {
  return std::erase_if(g_watches, [&](const auto& watch) { return watch.first == registration; });
}

bool IsWatchable(const Text& family) {
  return SameName(family, kSets.Name()) || SameName(family, kAccessPoints.Name());
}

}  // namespace

LONG Watch(const Client* client, const Text& family, const Text& object, const Text& eventName) {
  if (!IsWatchable(family)) return ERROR_INVALID_PARAMETER;
  UniqueHandle event;
  // Opened before the old entry is removed, so a failure here leaves an earlier registration
  // working.
  if (const LONG status = client->OpenItsEvent(eventName, &event)) return status;

  const Registration registration = {client, kRoot / family / object, eventName};
  Remove(registration);
  g_watches.emplace_back(registration, std::move(event));
  return ERROR_SUCCESS;
}

LONG Unwatch(const Client* client, const Text& family, const Text& object, const Text& eventName) {
  if (!IsWatchable(family)) return ERROR_INVALID_PARAMETER;
  return Remove({client, kRoot / family / object, eventName}) ? ERROR_SUCCESS
                                                              : WQSP_ERR_KEY_NOT_FOUND;
}

void UnwatchAll(const Client* client) {
  std::erase_if(g_watches, [client](const auto& watch) { return watch.first.client == client; });
}

void NotifyChanged(const Path& changed) {
  for (const auto& [registration, event] : g_watches) {
    // The search goes on after a match, because several clients may watch one object.
    if (registration.object.Contains(changed)) SetEvent(event.Get());
  }
}
