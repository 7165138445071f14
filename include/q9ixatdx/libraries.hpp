// C++ exports: loading other libraries and starting other programs.
#pragma once

#include "q9ixatdx/api.h"
#include "q9ixatdx/board.h"

// Loads a library by the search that board.h describes; the caller frees it. A failure stores a
// null handle, gives WQSP_ERR_CANT_FIND_DLL and, unless `captionId` is 0, tells the user under the
// caption with that string id.
Q9_API LONG WQSP_DllLoad(const char* lpszLibrary, HINSTANCE* library, UINT captionId);

// Calls a Q9_PAGE_ENTRY and returns its result. A missing library is reported as by WQSP_DllLoad; a
// missing entry gives WQSP_ERR_CANT_START_DLL.
Q9_API LONG WQSP_DLL_AddPage(const char* lpszLibrary, const char* lpszEntry, CPropertySheet* sheet);

// Starts a program; the caller closes the handles in `process`. A failure is shown to the user and
// gives WQSP_ERR_CANT_START_PROGRAM.
Q9_API LONG WQSP_ExeStart(const char* lpszCommandLine, DWORD creationFlags,
                          PROCESS_INFORMATION* process);
