// Route: who answers for a registry path, and what the path means to the configuration server.
#pragma once

#include "framework/string_list.h"

enum class Family {
  kNone,  // an ordinary registry key
  kLogDevices,
  kLogNames,
  kBoards,
  kNetTypes,
  kDefaultLogDevices,
  kOtherDefinitions,  // DefDevices outside the three families above
};

struct Route {
  explicit Route(const char* key);

  bool IsBelowDefDevices() const { return folder || family == Family::kOtherDefinitions; }

  // The components below the object as one path, without the object's name and with it.
  CString SubPath() const;
  CString ObjectPath() const;

  Family family = Family::kNone;
  const char* folder = nullptr;  // the server's name for a family of definitions
  CString object;                // empty for a family's own key and outside the server's families
  CStringList subKeys;
};
