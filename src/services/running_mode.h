// What the panel's start-up finds out about its run, for its pages and for the set-up operations.
#pragma once

#include <windows.h>

#include <memory>

#include "services/q9ixaacc.h"

inline BOOL g_bReadOnly = FALSE;         // the panel must not change the configuration
inline BOOL g_bUpdateMode = TRUE;        // the process may write the drivers' service keys
inline BOOL g_bSetupMode = FALSE;        // a set-up program started the panel; never cleared
inline BOOL g_bBackgroundStart = FALSE;  // set with g_bSetupMode, for a run in the background

// The user's rights. Null until a panel entry or an automatic installation needs them.
inline std::unique_ptr<CQ9IxaAcc> g_uac;
