// The names and the security of the objects that all users of the machine share.
#pragma once

#include <windows.h>

#include "framework/cstring.h"

// Lets everyone wait on, release, signal, read and write an object, but not change its security or
// owner. Whoever opens such an object must ask for no more than that.
inline SECURITY_ATTRIBUTES g_sa = {};

// Fills g_sa. False, with the reason in GetLastError, when the descriptor cannot be built.
bool InitSharedSecurity();

// The name under which all sessions of the machine find one object.
CString MachineWideName(const char* name);
