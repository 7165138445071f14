// The security of the named objects that all users of the machine share.
#pragma once

#include <windows.h>

// Lets everyone wait on, release, signal, read and write an object, but not change its security or
// owner. Whoever opens such an object must ask for no more than that.
inline SECURITY_ATTRIBUTES g_sa = {};

// Fills g_sa. False, with the reason in GetLastError, when the descriptor cannot be built.
bool InitSharedSecurity();
