// Whom the suite runs as, spelled for security descriptors.
#pragma once

#include <windows.h>

#include "framework/cstring.h"

// `sid` as text, such as "S-1-5-18".
CString TextOfSid(PSID sid);

// The SIDs of the process's account and of its integrity level.
CString OwnAccount();
CString OwnLevel();

// The security of an object owned by the suite's account and labelled with its level, as a maker
// of that account and level gives it: what a stand-in of the client's own user looks like.
CString OwnUsersSecurity();
