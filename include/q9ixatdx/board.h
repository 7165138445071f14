/* The entries that a board's library exports for q9ixatdx.cpl to call.
 *
 * A parameter set or a definition names an entry in a value of the form "library,function". The
 * entries use the C calling convention and run on the caller's thread. The library is loaded for
 * the call and freed after it. A name without a path is looked for beside q9ixatdx.cpl and then by
 * the system's search, but never in the current directory. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
class CPropertySheet;
extern "C" {
#else
typedef struct CPropertySheet CPropertySheet;
#endif

/* NDI value "PropSheet": lets the user edit the set. Returns IDOK when the changes are to be kept.
 */
typedef LONG Q9_PROPERTY_ENTRY(HWND owner, const char* lpszLogDevice, const char* lpszCaption);

/* NDI value "AUT9_WriteDLL": passes the set's parameters on after the configuration was saved. */
typedef void Q9_HOOK_ENTRY(const char* lpszLogDevice);

/* For WQSP_DLL_AddPage: adds pages to the sheet. This library stays loaded. */
typedef LONG Q9_PAGE_ENTRY(CPropertySheet* sheet);

#ifdef __cplusplus
}
#endif
