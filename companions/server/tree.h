// Tree: a key with all its values and subkeys, held in memory.
#pragma once

#include "server/key.h"

struct Tree {
  const Value* FindValue(const Text& valueName) const;
  const Tree* FindSubKey(const Text& subKeyName) const;
  Text GetOrEmpty(const Text& valueName) const;

  // Adds the value, or takes the place of the one with its name.
  void Set(const Value& value);
  void EraseValue(const Text& valueName);
  // Adds the subkey if it is missing.
  Tree& SubKey(const Text& subKeyName);

  Text name;
  std::vector<Value> values;
  std::vector<Tree> subKeys;
};

LONG ReadTree(const Path& path, Tree* tree);

// Makes the key equal to `tree`, touching only what differs. A failure leaves it half done: stored
// objects are changed through Apply (transaction.h).
LONG WriteTree(const Path& path, const Tree& tree);

// A key that is missing counts as erased.
LONG EraseTree(const Path& path);
