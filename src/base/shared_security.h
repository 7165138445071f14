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

// The account that runs Windows' own services.
inline constexpr char kLocalSystem[] = "S-1-5-18";

// The SID of the account that `token` acts for, as text such as "S-1-5-18". Empty when the token
// cannot be read.
CString AccountOf(HANDLE token);

// The account of whoever the calling thread acts for: its own token when it has one, else the
// process's.
CString CallersAccount();

// "DOMAIN\name" for the SID `account`, or the SID itself when it has no name here.
CString AccountName(const CString& account);
