// Writing the values of one key of the edit buffer into the configuration.
#pragma once

#include <windows.h>

#include "panel/q9RegBuf.h"
#include "q9ixatdx/q9ixatdx.h"

// The requests for one kind of values.
struct ValueStore {
  decltype(&LogNameSetValue) set;
  decltype(&LogNameDelValue) remove;
};

inline constexpr ValueStore kLogNameValues = {LogNameSetValue, LogNameDelValue};
inline constexpr ValueStore kLogDeviceValues = {LogDeviceSetValue, LogDeviceDelValue};
inline constexpr ValueStore kNdiValues = {LogDeviceSetNdiValue, LogDeviceDelNdiValue};

// Values that the panel refreshes unasked: their set's disappearance must not block a save, nor
// are they edits of the user's.
bool IsBoardState(const char* name);

// Deletes the key's deleted values and writes its values, or only the marked ones, into `object`,
// passing over those that `skip` names. Stops at the first failure.
LONG WriteValues(const CRegKey& key, const ValueStore& store, const char* object, bool markedOnly,
                 std::initializer_list<const char*> skip = {});

// Writes the key's marked values and, when that works, clears their marks; those named in `skip`
// keep theirs. A null key has none.
LONG SaveKey(CRegKey* key, const ValueStore& store, const char* object,
             std::initializer_list<const char*> skip = {});
