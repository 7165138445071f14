// What a panel run does to the configuration before it shows anything, and after it has ended.
#pragma once

#include "framework/cstring.h"
#include "services/q9ixaacc.h"

// Sets g_bReadOnly and g_bUpdateMode. `caller` is not used, but null gives ERROR_INVALID_PARAMETER.
LONG CheckRunningMode(const void* caller);

// Each of the following does only what `rights` allow, and goes on after a failure.

// Gives new boards their parameter sets, and repairs the configuration after that or a set-up.
void PrepareConfiguration(const CQ9IxaAcc& rights);

// Makes the assignment of "/lnl <access point> /map=<set>", unless that access point is in use.
void AssignFromCommandLine(const CQ9IxaAcc& rights, const CString& commandLine);

// Gives an unassigned access point the one visible set of its default network type.
enum class AutoAssignment { kSettled, kNoSetFits, kSeveralSetsFit };
AutoAssignment AssignAutomatically(const CQ9IxaAcc& rights, const CString& logName);

// Puts back the run-once entries that an installation has set aside.
void RestoreRunOnce(const CQ9IxaAcc& rights);
// Deletes the mark that a change of NB-2211 boards leaves.
void WQSP_RemoveTempEntries(const CQ9IxaAcc& rights);
