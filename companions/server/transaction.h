// Changes of whole keys that happen completely or not at all, even if the server is killed.
#pragma once

#include "server/tree.h"

// What a key below the configuration root is to become. No tree stands for no key.
struct Change {
  Path path;
  std::optional<Tree> tree;
};
using Changes = std::vector<Change>;

// Makes all the changes and tells their watchers, or leaves every key as it was.
LONG Apply(const Changes& changes);

// Takes back the changes that a killed server left half made, if there are any.
LONG RollBackUnfinished();
