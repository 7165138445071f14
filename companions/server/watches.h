// Change registrations: events that clients want set when an object changes.
#pragma once

#include "server/client.h"

// `family` is the name of the key of the sets or of the access points.
LONG Watch(const Client* client, const Text& family, const Text& object, const Text& eventName);
LONG Unwatch(const Client* client, const Text& family, const Text& object, const Text& eventName);
void UnwatchAll(const Client* client);

// Sets the events of the object that `changed` is, or is part of.
void NotifyChanged(const Path& changed);
