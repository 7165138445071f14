// Key: one open registry key, as the 32-bit library sees it.
#pragma once

#include <optional>

#include "framework/handle.h"
#include "server/path.h"

// A value with its type and bytes, as it is stored.
struct Value {
  static Value OfText(Text name, const Text& text);

  // A number reads as its decimal digits, and other data that is no text as hexadecimal ones.
  Text AsText() const;

  Text name;
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

// Results are a request's statuses: 8012 for a missing key, 2 for a missing value, 259 past the
// end. A key that could not be opened gives that failure for every call.
class Key {
 public:
  explicit Key(const Path& path, REGSAM access = KEY_READ);
  // Opens the key for reading and writing; it and its parents are created where they are missing.
  static Key Create(const Path& path);
  // Deletes a key that has no subkeys.
  static LONG Delete(const Path& path);

  explicit operator bool() const { return m_status == ERROR_SUCCESS; }
  LONG Status() const { return m_status; }

  LONG Get(const Text& name, Text* text) const;
  std::optional<Text> Find(const Text& name) const;
  Text GetOrEmpty(const Text& name) const { return Find(name).value_or(Text()); }
  LONG Set(const Value& value) const;
  LONG DeleteValue(const Text& name) const;

  LONG ValueAt(DWORD index, Value* value) const;
  LONG SubKeyAt(DWORD index, Text* name) const;
  LONG Values(std::vector<Value>* values) const;
  LONG SubKeys(TextList* names) const;

 private:
  Key() = default;

  UniqueKey m_key;
  LONG m_status = ERROR_SUCCESS;
};

// The subkeys of a key that need not exist: a missing one has none.
LONG ListKeys(const Path& path, TextList* names);
