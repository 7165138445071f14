// Requests about a set's parameters: their descriptions, their choices, and bus profiles.
#pragma once

#include "server/reply.h"

// A parameter is described below Params of the set's board definition and of its network types.
// The board's description is the more specialised, and comes first.
Reply GetDescriptionValue(const Path& set, const Text& parameter, const Text& name);
Reply ListSpecializedChoices(const Path& set, const Text& parameter, DWORD capacity);
Reply ListCommonChoices(const Path& set, const Text& parameter, DWORD capacity);
Reply GetChoiceAt(const Path& definition, const Text& parameter, DWORD index);

// A collection is the key Params\<parameter>\<value> of a network type. It holds the values that a
// set takes on when its parameter has that value, and may hold further collections.
LONG CollectionExists(const Path& netType, const Text& parameter, const Text& value);
LONG ApplyCollection(const Path& set, const Text& netTypes, const Text& parameter);

// A bus profile is a collection of the parameter busparam, and a baud rate one of a profile.
LONG SetBusProfile(const Path& set, const Text& profile);
Reply GetBusProfileAt(const Path& netType, DWORD index);
Reply GetBaudRateAt(const Path& netType, const Text& profile, DWORD index);
