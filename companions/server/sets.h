// Requests that only parameter sets have: NDI values, filters, copies and temporary sets.
#pragma once

#include "server/client.h"
#include "server/reply.h"
#include "server/tree.h"

// A set without the subkey Ndi has no NDI values, and gets the subkey with the first one.
Reply GetNdiValue(const Path& set, const Text& name);
LONG SetNdiValue(const Path& set, const Text& name, const Text& text);
LONG DeleteNdiValue(const Path& set, const Text& name);
Reply GetNdiValueAt(const Path& set, DWORD index);

Reply GetSetValueInLanguage(const Path& set, const Text& name, const Text& language);

// An empty network type or device id stands for any.
Reply GetSetNameAt(Client* client, const Text& netType, DWORD index);
Reply ListSetNames(const Text& netType, const Text& deviceId, DWORD capacity);

LONG CopySet(const Path& source, const Path& target);
LONG CreateSet(const Path& target, const Path& definition);
// What a set that is made from `definition` begins with.
LONG ReadNewSet(const Path& definition, Tree* set);

Reply CreateTemporarySet(const Path& source, DWORD capacity);
LONG CommitTemporarySet(const Path& temporary, const Path& target);
LONG DeleteTemporarySet(const Path& temporary);
