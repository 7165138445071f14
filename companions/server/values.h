// Requests for the values and subkeys of any object: a set, an access point or a definition.
#pragma once

#include "server/key.h"
#include "server/reply.h"

LONG Exists(const Path& object);
Reply GetValue(const Path& object, const Text& name);
LONG SetValue(const Path& object, const Text& name, const Text& text);
LONG DeleteValue(const Path& object, const Text& name);
Reply GetValueAt(const Path& object, DWORD index);
Reply ListValues(const Path& object, DWORD capacity);

// The value whose name has the letter of `language` appended, or else the plain one.
Reply GetValueInLanguage(const Path& object, const Text& name, const Text& language);

// The first answer that `read` finds in one of `places`, or 2. A failure to read ends the search.
Reply FirstFound(const std::vector<Path>& places, const auto& read) {
  for (const Path& place : places) {
    Reply reply = read(place);
    if (!reply.IsNotFound()) return reply;
  }
  return ERROR_FILE_NOT_FOUND;
}

// The objects of a family, whose key need not exist.
Reply GetNameAt(const Path& family, DWORD index);
Reply ListNames(const Path& family, DWORD capacity);

LONG CreateObject(const Path& object);
LONG EraseObject(const Path& object);

// 0 when no key has this path, 8010 when one has.
LONG CheckUnused(const Path& object);
