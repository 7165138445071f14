// The names and the security of the objects that all users of the machine share.
#pragma once

#include <windows.h>

#include <optional>

#include "framework/cstring.h"
#include "framework/handle.h"

// Lets everyone wait on, release, signal, read and write an object, but not change its security or
// owner. Whoever opens such an object must ask for no more than that.
inline SECURITY_ATTRIBUTES g_sa = {};

// Fills g_sa. False, with the reason in GetLastError, when the descriptor cannot be built.
bool InitSharedSecurity();

// The name under which all sessions of the machine find one object.
CString MachineWideName(const char* name);

// The account that runs Windows' own services, and the group of the administrators.
inline constexpr char kLocalSystem[] = "S-1-5-18";
inline constexpr char kAdministrators[] = "S-1-5-32-544";

// `sid` as text, such as "S-1-5-18". Empty for none.
CString SidText(PSID sid);

// The SID of the account that `token` acts for, as text such as "S-1-5-18". Empty when the token
// cannot be read.
CString AccountOf(HANDLE token);

// The token of whoever the calling thread acts for: its own when it has one, else the process's.
// Opened for queries; null when it cannot be.
UniqueHandle CallersToken();

// The mandatory integrity level of `token`, as the last part of its label's SID, such as
// SECURITY_MANDATORY_HIGH_RID. Nothing when it cannot be read.
std::optional<DWORD> IntegrityOf(HANDLE token);

// The level that the SID of a mandatory label stands for, as above. Nothing for a SID that is no
// such label.
std::optional<DWORD> IntegrityOfLabel(PSID label);

// Whether `token` is an app container's. No, too, on a Windows that has none and so does not know
// the question. Nothing when it cannot be read.
std::optional<bool> IsAppContainer(HANDLE token);

// "DOMAIN\name" for the SID `account`, or the SID itself when it has no name here.
CString AccountName(const CString& account);
