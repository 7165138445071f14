// Requests that read the definitions of boards, network types and default parameter sets.
#pragma once

#include "server/reply.h"

// The key of the definitions that a folder name stands for, if it is one.
std::optional<Path> FolderKey(const Text& folder);

Reply GetBoardValue(const Path& definition, const Text& name);

// A network type's sub-path is tried as it was sent, then below Params.
Reply GetNetTypeValue(const Path& definition, const Text& subPath, const Text& name);
Reply GetNetTypeValueAt(const Path& definition, const Text& subPath, DWORD index);

// Whether the key exists and, unless `member` is empty, has a value or a subkey of that name.
LONG HasMember(const Path& key, const Text& member);

// The last part of `id` names the value, and what goes before it a subkey of the definition.
Reply GetResourceString(const Path& folder, const Text& definitions, const Text& id,
                        const Text& language);
