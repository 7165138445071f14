// C++ exports: completing a parameter set, repairing the configuration, and the run-once backup.
#pragma once

#include "framework/cstring.h"
#include "q9ixatdx/api.h"
#include "q9ixatdx/results.h"

// Completes a set from its default definition and its board. With `bSaveAsDefault` the result is
// stored as the board's default set if there is none yet, and `sLogDevice` receives that name.
// Gives WQSP_ERR_LOG_DEVICE_INCOMPLETE, WQSP_ERR_NO_DEFAULT_DEFINITION, WQSP_ERR_NO_BOARD or
// WQSP_ERR_NO_MPI_BOARD when something is lacking; DP_MODE and ttr are written even then.
extern "C" Q9_API LONG WQSP_LogDeviceCreateFromDef(CString& sLogDevice, BOOL bSaveAsDefault);

// The C++ names of WQSP_SpezielleBerechnungenEx and Plausibilitaet.
Q9_API void WQSP_SpezielleBerechnungen(const char* lpszLogDevice);
Q9_API LONG WQSP_Plausibilitaet(int bCorrect);

// Moves Windows' run-once entries aside, so that installing a driver does not run them. A failure
// leaves them in place; WQSP_ERR_KEY_EXISTS means that an earlier backup has one of their subkeys.
Q9_API LONG WQSP_SaveRunOnce();

// Moves them back, over entries of the same names. A failure keeps the backup.
Q9_API LONG WQSP_RestoreRunOnce();
