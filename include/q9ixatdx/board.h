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

/* NDI value "Diagnosis": shows the state of the set's board. The temporary set is a copy with the
 * user's unsaved changes; its NDI value "OpenConnection" tells whether the set is in use. */
typedef void Q9_DIAGNOSTICS_ENTRY(HWND owner, const char* lpszLogDevice,
                                  const char* lpszTempLogDevice);

/* NDI value "Tooltip": writes the first line of the set's tip, of at most `length` characters. The
 * buffer is all zero and has room for a terminator after them. `reserved` is not read. */
typedef void Q9_TIP_ENTRY(const char* lpszLogDevice, char* buffer, DWORD length, DWORD* reserved);

/* Values "Installer" and "Deinstaller" of a board's definition: add a board without a number, and
 * remove the board of that name. The language is a letter, as GetLanguage gives it. They return 0,
 * ERROR_CANCELLED when the user changed their mind, or a code that the panel then shows. An
 * installer may also return WQSP_RESTART_NEEDED. */
typedef LONG Q9_INSTALLER_ENTRY(const char* lpszHardwareId, const char* lpszDeviceID,
                                const char* lpszLangExt, HWND owner);
typedef LONG Q9_REMOVAL_ENTRY(const char* lpszHardwareId, const char* lpszDeviceID,
                              const char* lpszLangExt, HWND owner, const char* lpszBoard);

/* For WQSP_DLL_AddPage: adds pages to the sheet. This library stays loaded. */
typedef LONG Q9_PAGE_ENTRY(CPropertySheet* sheet);

#ifdef __cplusplus
}
#endif
