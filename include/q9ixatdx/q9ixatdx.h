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

/* A value of a board's, a network type's or a default parameter set's definition, from the subkey
 * `lpszPath` (empty for the definition itself). */
Q9_API LONG WQSP_BoardGetValueRaw(const char* lpszDeviceId, const char* lpszPath,
                                  const char* lpszParameter, char* buffer, DWORD* size);
Q9_API LONG WQSP_ProtocolGetValueRaw(const char* lpszNetType, const char* lpszPath,
                                     const char* lpszParameter, char* buffer, DWORD* size);
Q9_API LONG WQSP_DefDeviceGetValueRaw(const char* lpszDefinition, const char* lpszPath,
                                      const char* lpszParameter, char* buffer, DWORD* size);

/* The folders of definitions are "Boards", "Protocols" and "DefaultLogDevices". The first gives the
 * value at `index` of a definition's parameter; the other two give 0 when the thing exists. */
Q9_API LONG WQSP_TemplateGetEnumValueRaw(const char* lpszFolder, const char* lpszTemplate,
                                         const char* lpszParameter, DWORD index, char* buffer,
                                         DWORD* size);
Q9_API LONG WQSP_TemplateExists(const char* lpszFolder, const char* lpszTemplate, DWORD flag);
Q9_API LONG WQSP_TemplateKeyExists(const char* lpszFolder, const char* lpszTemplate,
                                   const char* lpszPath, const char* lpszParameter);

/* The network type, its bus profile, and that profile's baud rate at `index`. */
Q9_API LONG WQSP_ProtocolGetEnum(DWORD index, char* buffer, DWORD* size);
Q9_API LONG WQSP_ProtocolGetEnumBusprofiles(const char* lpszProtocol, DWORD index, char* buffer,
                                            DWORD* size);
Q9_API LONG WQSP_ProtocolGetEnumBaudrate(const char* lpszProtocol, const char* lpszProfile,
                                         DWORD index, char* buffer, DWORD* size);

/* Stores the value, then applies the bus profile that it selects. WQSP_PROFILE_NO_VALUE when the
 * value cannot be stored or the set has no network type; in the second case it stays stored. */
Q9_API LONG WQSP_LogDeviceEnumSetProfileEx(const char* lpszLogDevice, const char* lpszParameter,
                                           const char* lpszValue);

/* The ASIC type of the set's board. */
Q9_API LONG LogDeviceGetAsicType(const char* lpszLogDevice, char* buffer, DWORD* size);

/* The installed board at `index`. Its map is its number among the boards of its device id. */
Q9_API LONG WQSP_EnumInstBoard(DWORD index, char* boardName, DWORD* boardNameSize, char* deviceId,
                               DWORD* deviceIdSize, char* netType, DWORD* netTypeSize,
                               char* hardwareId, DWORD* hardwareIdSize, char* hwInstanceId,
                               DWORD* hwInstanceIdSize, char* boardMap, DWORD* boardMapSize,
                               DWORD* state);

/* The caller sets dwSize to the record's size and fills in the buffers and their sizes. */
typedef struct WQSP_ENUM_INST_BOARD {
  DWORD dwSize;
  char* pszBoardName;
  DWORD dwBoardNameLen;
  char* pszBoardMap;
  DWORD dwBoardMapLen;
  char* pszDeviceId;
  DWORD dwDeviceIdLen;
  char* pszNetType;
  DWORD dwNetTypeLen;
  char* pszHardwareId;
  DWORD dwHardwareIdLen;
  char* pszHwInstanceId;
  DWORD dwHwInstanceIdLen;
  DWORD dwReserved1[2];
  DWORD dwState;
  DWORD dwReserved2[2];
} WQSP_ENUM_INST_BOARD;

/* WQSP_EnumInstBoard with a record. The reserved fields stay untouched. */
Q9_API LONG WQSP_EnumInstBoardEx(DWORD index, WQSP_ENUM_INST_BOARD* board);

/* The installed board at `iValue` among those whose definition has an alias and the given network
 * type (null for any). The description is the definition's text, a tab and the board's name. Every
 * output is optional, and a text that does not fit is cut. */
Q9_API LONG InstDeviceGetEnum(const char* lpszNetTypeName, int iValue, char* lpszDeviceID,
                              DWORD* pcbDeviceID, char* lpszDeviceDesc, DWORD* pcbDeviceDesc,
                              char* lpszNetTypeRet, DWORD* pcbNetTypeRet, DWORD* pdwBoard);

/* A board's configuration entry at `index`, one piece of information about it, and its number. The
 * numbered texts and `infoType` mean what the configuration server makes of them. */
Q9_API LONG WQSP_EnumConfiguration(DWORD index, const char* lpszBoardName, const char* text1,
                                   const char* text2, const char* text3, char* buffer1,
                                   DWORD* size1, char* buffer2, DWORD* size2, char* buffer3,
                                   DWORD* size3, char* buffer4, DWORD* size4);
Q9_API LONG WQSP_GetBoardInfo(DWORD infoType, const char* lpszBoardName, const char* text1,
                              const char* text2, const char* text3, char* buffer, DWORD* size);
Q9_API LONG WQSP_BoardGetMapEx(const char* lpszDeviceId, const char* lpszAdapter, const char* text,
                               char* buffer, DWORD* size);

/* The server looks for boards, brings one device's parameter sets up to date, and creates the sets
 * of all boards that lack them. */
Q9_API LONG WQSP_Scan(void);
Q9_API LONG WQSP_UpdateLogdevicesForDevice(const char* lpszDeviceId, const char* lpszHardwareId);
Q9_API LONG WQSP_CreateAllLogdevices(void);

/* Not 0 when a board lacks its parameter sets, and when the server cannot be asked. */
Q9_API LONG WQSP_HasUninitializedInstances(void);

/* Not 0 only when the server answers that this user may change the configuration. */
Q9_API LONG WQSP_CanSaveParameters(void);

/* The access point that the panel showed last. */
Q9_API LONG GetCurrentLogName(char* buffer, DWORD* size);

/* Copies a key below HKEY_LOCAL_MACHINE to one that does not exist yet. */
Q9_API LONG WQSP_RegCopyKeyEx(const char* lpszFrom, const char* lpszTo);

/* Chooses the language anew and gives its letter: A German, B English, C French, D Spanish,
 * E Italian, J Japanese, K Chinese, or NUL for none. */
Q9_API void GetLanguage(char* letter);

/* Runs the property entry that the set names (board.h) and returns its result; WQSP_ERR_NO_DLL_NAME
 * when the set names no function, WQSP_ERR_CANT_START_DLL when that cannot be found. */
Q9_API LONG LogDeviceCallDLL(HWND owner, const char* lpszLogDevice);

/* Runs the hook entry (board.h) of the first visible parameter set that has one. Always 0. */
Q9_API LONG WQSP_Aut9_Update(void);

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
