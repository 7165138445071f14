/* The C interface of q9ixatdx.cpl.
 *
 * An access point ("LogName") is the name under which a program opens a connection. A parameter set
 * ("LogDevice") is one parameterisation of one interface. Assigning a set to an access point makes
 * an access path.
 *
 * Unless a declaration says otherwise:
 * - A function returns 0 or a code of results.h, and may be called from any thread.
 * - Texts are 8-bit, in the system's code page.
 * - A text comes back in a buffer and a size. Pass the buffer's size, which must exceed the text's
 *   length; the size then holds that length. A buffer that is too small stays untouched and gives
 *   WQSP_ERR_BUFFER_TOO_SHORT. MAX_PATH characters are always enough for a name or a value. */
#pragma once

#include "api.h"
#include "results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The configuration server ---- */

/* ---- Access points, parameter sets and templates ---- */

/* ---- Definitions, language and board libraries ---- */

/* ---- Boards and maintenance ---- */

/* Clears assignments to sets that are gone and numbers the installed boards. With `bCorrect` it
 * also assigns never-assigned access points and deletes all temporary sets. Always 0. */
Q9_API LONG Plausibilitaet(int bCorrect);

/* Writes the values of a set that follow from its other values: `ttr` of an MPI set. */
Q9_API void WQSP_SpezielleBerechnungenEx(const char* lpszLogDevice);

/* For a property library: records a value that the panel then gives to every set of the same board
 * type as the one being edited. */
Q9_API LONG WQSP_ReplicateEntry(const char* lpszEntryName, const char* lpszEntryValue);

/* The status flags and the problem number, as Windows' configuration manager numbers them, of the
 * device that Q9OSOINX.DLL knows by `dwValue`. A failure leaves both untouched. */
Q9_API LONG WQSP_GetBoardState(const char* lpszHardwareId, DWORD dwValue, DWORD* pdwStatus,
                               DWORD* pdwProblem);

/* How a request picks one of the devices that share a hardware identifier. */
enum {
  DEVICE_BY_BOARD_NUMBER = 1, /* dwBoardNumber */
  DEVICE_BY_ADAPTER_NAME = 2, /* dwParameter is the address of a text, here and in the next two */
  DEVICE_BY_LOCATION = 3,
  DEVICE_BY_BUS_POSITION = 4,
  DEVICE_BY_VALUE = 6 /* dwParameter is the value given to WQSP_GetBoardState */
};

/* What the library asks of the device-access library Q9OSOINX.DLL. */
typedef struct DEVICE_STATE_REQUEST {
  DWORD dwSize; /* of this record */
  DWORD dwKind;
  DWORD dwReserved;
  DWORD dwBoardNumber;
  DWORD_PTR dwParameter;
  char* pszText1; /* receives the device's location */
  DWORD cchText1;
  DWORD* pcchText1; /* receives the length of that text */
  char* pszText2;   /* a second text, which nobody reads */
  DWORD cchText2;
  DWORD* pcchText2;
} DEVICE_STATE_REQUEST;

/* The entries of Q9OSOINX.DLL. The first two answer 0 when they have found the device and written
 * both words. */
typedef LONG SoinGetDeviceStateEntry(const char* lpszHardwareId, DWORD* pdwStatus,
                                     DWORD* pdwProblem);
typedef LONG SoinGetDeviceStateEx2Entry(const char* lpszHardwareId, DEVICE_STATE_REQUEST* pRequest,
                                        DWORD* pdwStatus, DWORD* pdwProblem);
typedef LONG SoinReinstallWdmDriverEntry(const char* lpszService, const char* lpszInfFile,
                                         const char* lpszHardwareId, DWORD dwFlags);
typedef LONG SoinGetBoardInformationEntry(const char* lpszHardwareId, const char* lpszName,
                                          char* lpszValue, DWORD* pdwSize);

/* ---- The panel ---- */

#ifdef __cplusplus
}
#endif
