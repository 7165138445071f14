/*
 * Loads registry keys into trees in memory, edits them there and writes back only the differences.
 * WriteTree creates a missing key, passes the stored values to WriteValues, descends into the
 * tree's subkeys and last erases stored subkeys that the tree lacks. Names are matched by SameName
 * throughout. The recursive functions stop at the first status other than 0 and undo nothing.
 */
#include "server/tree.h"

#include <algorithm>

#include "q9ixatdx/results.h"

namespace {

// The result points into `items`, so it holds only until that container changes. Null means no
// match.
auto* FindNamed(auto& items, const Text& name) {
  const auto found =
      std::ranges::find_if(items, [&](const auto& item) { return SameName(item.name, name); });
  return found == items.end() ? nullptr : &*found;
}

LONG WriteValues(const Path& path, const std::vector<Value>& stored, const Tree& tree) {
  // A key that needs no change may be one that the server may not write; its status is not asked.
  const Key key(path, KEY_SET_VALUE);
  // With A=1 and B=2 stored and a tree of A=1 and C=3, A is skipped, C is set and B is deleted
  // below.
  for (const Value& value : tree.values) {
    const Value* old = FindNamed(stored, value.name);
    if (old && old->type == value.type && old->bytes == value.bytes) continue;
    if (const LONG status = key.Set(value)) return status;
  }
  for (const Value& old : stored) {
    if (tree.FindValue(old.name)) continue;
    if (const LONG status = key.DeleteValue(old.name)) return status;
  }
  return ERROR_SUCCESS;
}

}  // namespace

const Value* Tree::FindValue(const Text& valueName) const { return FindNamed(values, valueName); }
const Tree* Tree::FindSubKey(const Text& subKeyName) const {
  return FindNamed(subKeys, subKeyName);
}

Text Tree::GetOrEmpty(const Text& valueName) const {
  const Value* value = FindValue(valueName);
  return value ? value->AsText() : Text();
}

void Tree::Set(const Value& value) {
  // Erasing first keeps names unique; a replaced value moves to the end.
  EraseValue(value.name);
  values.push_back(value);
}

void Tree::EraseValue(const Text& valueName) {
  std::erase_if(values, [&](const Value& value) { return SameName(value.name, valueName); });
}

// The reference is good only until the next subkey is added to this tree, since the vector may
// then move its elements.
Tree& Tree::SubKey(const Text& subKeyName) {
  if (Tree* found = FindNamed(subKeys, subKeyName)) return *found;
  return subKeys.emplace_back(Tree{subKeyName, {}, {}});
}

LONG ReadTree(const Path& path, Tree* tree) {
  const Key key(path);
  TextList names;
  if (const LONG status = key.Values(&tree->values)) return status;
  if (const LONG status = key.SubKeys(&names)) return status;
  for (const Text& name : names) {
    // The recursion adds only below the new subkey, so the pointer to it stays valid. The name of
    // the topmost tree is left as it was.
    if (const LONG status = ReadTree(path / name, &tree->SubKey(name))) return status;
  }
  return ERROR_SUCCESS;
}

LONG WriteTree(const Path& path, const Tree& tree) {
  Key key(path);
  if (key.Status() == WQSP_ERR_KEY_NOT_FOUND) key = Key::Create(path);
  std::vector<Value> storedValues;
  TextList storedKeys;
  if (const LONG status = key.Values(&storedValues)) return status;
  if (const LONG status = key.SubKeys(&storedKeys)) return status;

  if (const LONG status = WriteValues(path, storedValues, tree)) return status;
  for (const Tree& subKey : tree.subKeys) {
    if (const LONG status = WriteTree(path / subKey.name, subKey)) return status;
  }
  // These names were listed before the loop above made any subkeys.
  for (const Text& name : storedKeys) {
    if (tree.FindSubKey(name)) continue;
    if (const LONG status = EraseTree(path / name)) return status;
  }
  return ERROR_SUCCESS;
}

// Goes depth first, because a plain registry delete refuses a key that still has subkeys. All
// names are collected before the first one is deleted.
LONG EraseTree(const Path& path) {
  TextList names;
  if (const LONG status = ListKeys(path, &names)) return status;
  for (const Text& name : names) {
    if (const LONG status = EraseTree(path / name)) return status;
  }
  const LONG status = Key::Delete(path);
  return status == WQSP_ERR_KEY_NOT_FOUND ? ERROR_SUCCESS : status;
}
