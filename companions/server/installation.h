// Requests that add and remove boards, and give boards their default parameter sets.
#pragma once

#include "server/path.h"

// Both give 50 for a board that needs a driver.
LONG InstallBoard(const Text& deviceId);
LONG RemoveBoard(const Text& deviceId, const Text& boardName);

// A board lacks sets when it has none at all although its definition has default ones.
bool AnyBoardLacksSets();
LONG CreateLackingSets();

// Gives each board of the definition every default set that it does not have. Unless `hardwareId`
// is empty, it becomes that of all these boards' sets.
LONG UpdateSetsOfDefinition(const Text& deviceId, const Text& hardwareId);
