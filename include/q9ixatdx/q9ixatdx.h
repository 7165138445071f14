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

/* Connects this process to the server, starting it if need be; every function does so by itself.
 * Returns Windows' error for the server's pipe; ERROR_ACCESS_DENIED also when the process serving
 * it runs below medium integrity or in a sandbox, or runs not our server's program and its pipe is
 * owned neither by LocalSystem or the administrators nor by this user at this process's integrity
 * level or above; and ERROR_INVALID_HANDLE once the process's connection has been closed. After
 * any other failure it may be called again. */
Q9_API LONG WQSP_StartServer(void);

/* Waits for a request under way and closes this process's connection for good: later requests give
 * ERROR_INVALID_HANDLE. The server keeps running. Returns 0, also if nothing was closed, or, with
 * the connection left open, the failure to wait: WAIT_TIMEOUT after 20 seconds, WAIT_ABANDONED,
 * ERROR_INVALID_HANDLE without the mutex, or WAIT_FAILED. */
Q9_API LONG WQSP_StopServer(void);

/* ---- Access points, parameter sets and templates ---- */

/* The first call connects to the configuration server and starts it if need be. When the server
 * refuses a request, buffers and sizes stay as they were: ERROR_FILE_NOT_FOUND is a missing value,
 * WQSP_ERR_KEY_NOT_FOUND a missing object. Enumerations count from 0 and end with
 * WQSP_ERR_NO_MORE_ITEMS; where a name and a value come back, a name that does not fit leaves the
 * value and its size untouched. */

/* Access points */

/* 0 when the access point exists. */
Q9_API LONG LogNameExists(const char* logName);
/* Creates an access point that may be deleted again. An existing one is refused and unchanged. */
Q9_API LONG LogNameCreate(const char* logName);
/* Deletes an access point. WQSP_ERR_LOG_NAME_LOCKED when another thread has locked it, and
 * WQSP_ERR_LOG_NAME_NOT_DELETABLE when it is in use or its "enable_delete" is not "true"; a refusal
 * deletes nothing. */
Q9_API LONG LogNameDel(const char* logName);

/* The name of the assigned parameter set, which is empty when the assignment was cleared. */
Q9_API LONG LogNameGetLogDevice(const char* logName, char* buffer, DWORD* size);
/* Assigns a set and copies its network type; the empty name clears the assignment. An unknown set
 * (WQSP_ERR_KEY_NOT_FOUND), another thread's lock or a refused write changes nothing. */
Q9_API LONG LogNameSetLogDevice(const char* logName, const char* logDevice);

/* Read, write and delete one value of an access point, whether or not it is locked. A write never
 * creates the access point: a missing one gives WQSP_ERR_KEY_NOT_FOUND. */
Q9_API LONG LogNameGetValue(const char* logName, const char* parameter, char* buffer, DWORD* size);
Q9_API LONG LogNameSetValue(const char* logName, const char* parameter, const char* value);
Q9_API LONG LogNameDelValue(const char* logName, const char* parameter);

/* The access point, or an access point's value, at `index`. Each call asks the server. */
Q9_API LONG LogNameGetEnum(DWORD index, char* buffer, DWORD* size);
Q9_API LONG LogNameGetEnumValue(const char* logName, DWORD index, char* name, DWORD* nameSize,
                                char* value, DWORD* valueSize);

/* Parameter sets */

/* 0 when the set exists, or with a sub-path after its name ("Card\\Ndi") that subkey of it. Pass 0
 * as `flag`, which only the server interprets. */
Q9_API LONG LogDeviceExists(const char* logDevice, DWORD flag);
/* Creates a set from the default definition of that name. An existing set is refused
 * (WQSP_ERR_KEY_EXISTS) and unchanged, and a failure makes no set. */
Q9_API LONG LogDeviceCreateFromDef(const char* logDevice, const char* definition);
/* Copies a set to a new name and marks the copy as visible and deletable. An existing target is
 * refused and unchanged. If the marks cannot be written, the copy stays and the error is returned.
 */
Q9_API LONG LogDeviceCopy(const char* from, const char* to);
/* Deletes a set, whatever its "enable_delete" says, unless another thread has locked it
 * (WQSP_ERR_LOG_DEVICE_LOCKED). */
Q9_API LONG LogDeviceDel(const char* logDevice);

/* Read and write one value, whether or not the set is locked. The values of "soft_entry",
 * "DP_MODE", "busparam" and "subnet_typ" are words here and short codes in the store. A write never
 * creates the set. */
Q9_API LONG LogDeviceGetValue(const char* logDevice, const char* parameter, char* buffer,
                              DWORD* size);
Q9_API LONG LogDeviceSetValue(const char* logDevice, const char* parameter, const char* value);
/* Deletes one value, unless another thread has locked the set (WQSP_ERR_LOG_DEVICE_LOCKED). */
Q9_API LONG LogDeviceDelValue(const char* logDevice, const char* parameter);
/* Has the server store the bus profile `value` in the set and apply it; a failure leaves the set as
 * it was. */
Q9_API LONG LogDeviceSetBusparams(const char* logDevice, const char* value);

/* Read, write and delete an NDI value: one that describes the set rather than the interface. The
 * WQSP_ forms refuse a null argument themselves; the others leave that to the server. */
Q9_API LONG LogDeviceGetNdiValue(const char* logDevice, const char* parameter, char* buffer,
                                 DWORD* size);
Q9_API LONG LogDeviceSetNdiValue(const char* logDevice, const char* parameter, const char* value);
Q9_API LONG LogDeviceDelNdiValue(const char* logDevice, const char* parameter);
Q9_API LONG WQSP_LogDeviceSetNdiEx(const char* logDevice, const char* parameter, const char* value);
Q9_API LONG WQSP_LogDeviceDelNdiEx(const char* logDevice, const char* parameter);

/* The set at `index` among those of a network type, or among all for a null `netType`. Hidden and
 * temporary sets count. Each call asks the server. */
Q9_API LONG LogDeviceGetEnum(const char* netType, DWORD index, char* buffer, DWORD* size);
/* A set's value, or NDI value, at `index`, as it is stored. Each call asks the server. */
Q9_API LONG LogDeviceGetEnumValue(const char* logDevice, DWORD index, char* name, DWORD* nameSize,
                                  char* value, DWORD* valueSize);
Q9_API LONG LogDeviceGetEnumNdiValue(const char* logDevice, DWORD index, char* name,
                                     DWORD* nameSize, char* value, DWORD* valueSize);
/* The set at `index` among those of one board definition, and the name of its board, which is empty
 * when it cannot be read. `logDeviceSize` changes only when the set's name does not fit. */
Q9_API LONG LogDeviceFromDeviceIDEnum(const char* deviceId, DWORD index, char* logDevice,
                                      DWORD* logDeviceSize, char* unit, DWORD* unitSize);

/* Cached enumerations: index 0 fetches the whole list, in one request if it fits, and later indexes
 * are answered from that snapshot, of which the process has one for each function. An object that
 * is made during a walk appears in the next one. A fetch that fails keeps no snapshot. */

/* All access points, or all sets. `size` changes only when the name does not fit. */
Q9_API LONG WQSP_LogNameGetEnum(DWORD index, char* buffer, DWORD* size);
Q9_API LONG WQSP_LogDeviceGetEnum(DWORD index, char* buffer, DWORD* size);
/* The stored values of an object, or of its subkey `subPath` if that is neither null nor empty. A
 * value too long for MAX_PATH characters is left out. A subkey's values come in one request only,
 * and more than it holds give WQSP_ERR_BUFFER_TOO_SHORT. */
Q9_API LONG WQSP_LogNameGetEnumValue(const char* logName, const char* subPath, DWORD index,
                                     char* name, DWORD* nameSize, char* value, DWORD* valueSize);
Q9_API LONG WQSP_LogDeviceGetEnumValue(const char* logDevice, const char* subPath, DWORD index,
                                       char* name, DWORD* nameSize, char* value, DWORD* valueSize);

/* Locks keep other threads, of any process, from deleting or reassigning an object. They do not
 * stop plain writes, and they outlive their process. */

/* Locks a set for the calling thread. A locked set gives WQSP_ERR_LOG_DEVICE_LOCKED or
 * WQSP_ERR_LOG_DEVICE_LOCKED_BY_YOURSELF; no failure leaves half a lock. */
Q9_API LONG LogDeviceLock(const char* logDevice);
/* 0 also when the set was not locked. Another thread's lock stays, with WQSP_ERR_LOG_DEVICE_LOCKED,
 * unless `nIgnore` is 1. */
Q9_API LONG LogDeviceUnlock(const char* logDevice, int nIgnore);
/* Locks an access point and its assigned set, or neither. WQSP_ERR_NO_LOG_DEVICE_ASSIGNED when the
 * assignment cannot be read. */
Q9_API LONG LogNameLock(const char* logName);
/* Unlocks an access point and then its set. An `nIgnore` of 1 overrides another thread's lock on
 * the access point, but never on the set. If the set cannot be unlocked, the access point is
 * unlocked all the same and the set's error is returned. */
Q9_API LONG LogNameUnlock(const char* logName, int nIgnore);

/* Temporary sets: edit a copy, then commit or delete it. */

/* Copies a set under an unused name, which comes back in `buffer`. A name that would not fit gives
 * WQSP_ERR_BUFFER_TOO_SHORT with its length in `size`, and no copy. */
Q9_API LONG LogDeviceCreateTemp(const char* logDevice, char* buffer, DWORD* size);
/* Writes a temporary set over `logDevice`, which is created if it is missing, and ends the
 * temporary set. A failure leaves `logDevice` as it was. */
Q9_API LONG LogDeviceUpdateWithTemp(const char* tempLogDevice, const char* logDevice);
/* Deletes a temporary set. Any other set is refused. */
Q9_API LONG LogDeviceDelTemp(const char* tempLogDevice);

/* Change notifications */

/* Has the server signal the event `eventName` at each change of the object. For a set the event is
 * created (auto-reset); for an access point it must exist. The caller closes `*event`, also after a
 * failed request. `watchSubtree` and `filter` are ignored; `reserved` must not be null. */
Q9_API LONG LogDeviceNotifyChange(const char* logDevice, BOOL watchSubtree, DWORD filter,
                                  const char* eventName, HANDLE* event, const void* reserved);
Q9_API LONG LogNameNotifyChange(const char* logName, BOOL watchSubtree, DWORD filter,
                                const char* eventName, HANDLE* event, const void* reserved);
/* End a notification. The event stays open. */
Q9_API LONG LogDeviceUnregisterNotifyChange(const char* logDevice, const char* eventName);
Q9_API LONG LogNameUnregisterNotifyChange(const char* logName, const char* eventName);

/* For a board's property library: has the panel store the edited set now, and waits for its answer.
 * ERROR_WRITE_FAULT when it did not store it, WQSP_ERR_KEY_NOT_FOUND when no panel listens (any
 * longer). */
Q9_API LONG LogDeviceFlush(void);

/* Templates are the definitions from which sets are made. `type` is "Boards", "Protocols" or
 * "DefaultLogdevices". A protocol is named by a path of at most five parts. */

/* The name of the template at `index`. */
Q9_API LONG TemplateGetEnum(const char* type, DWORD index, char* buffer, DWORD* size);
/* 0 when the template exists. Pass 0 as `flag`, which only the server interprets. */
Q9_API LONG TemplateExists(const char* type, const char* templateName, DWORD flag);
/* A template's value, by name or at `index`. */
Q9_API LONG TemplateGetValue(const char* type, const char* templateName, const char* parameter,
                             char* buffer, DWORD* size);
Q9_API LONG TemplateGetEnumValue(const char* type, const char* templateName, DWORD index,
                                 char* name, DWORD* nameSize, char* value, DWORD* valueSize);

/* Meta data. What is written with a `subFolder` (may be null) and a `section` is read with the same
 * two and the `folder` "data". `type` is "bool" or "string". */
Q9_API LONG WQSP_GetParameterMetaData(const char* folder, const char* subFolder,
                                      const char* section, const char* parameter, char* buffer,
                                      DWORD* size);
Q9_API LONG WQSP_SetParameterMetaData(const char* subFolder, const char* section,
                                      const char* parameter, const char* value, const char* type);

/* Read, write and delete an LLDP value of the network adapter `serviceId`. */
Q9_API LONG WQSP_LldpGetValue(const char* serviceId, const char* parameter, char* buffer,
                              DWORD* size);
Q9_API LONG WQSP_LldpSetValue(const char* serviceId, const char* parameter, const char* value);
Q9_API LONG WQSP_LldpDelValue(const char* serviceId, const char* parameter);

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

/* Bits of a panel run's mode word. */
#define WQSP_MODE_FIXED_LOG_NAME 0x01 /* the user cannot choose another access point */
#define WQSP_MODE_INSTALL 0x02        /* begin with the install dialog */
#define WQSP_MODE_SETUP 0x04          /* a set-up program is calling */
#define WQSP_MODE_BACKGROUND 0x08 /* a set-up that shows the panel only if the user must choose */
#define WQSP_MODE_SILENT 0x20     /* prepare the configuration and never show a window */

/* Runs the panel on the calling thread until it closes. It shows the access point (Q9ONLINE for
 * null) and the sets of the network type (all for null). "/lnl <access point> /map=<set>" on the
 * program's command line makes that assignment first, and "/srv" makes the run a silent set-up.
 * Gives WQSP_ERR_ONE_INSTANCE_ACTIVE while any other panel runs, and WQSP_ERR_KEY_NOT_FOUND when
 * the access point or network type could not be selected. */
Q9_API LONG RunWQPCPanal(const char* lpszLogName, const char* lpszNetType, DWORD dwMode);
/* The same after WQSP_SetLanguage. */
Q9_API LONG RunWQPCPanalLang(const char* lpszLogName, const char* lpszNetType, DWORD dwMode,
                             const char* lpszLanguage);
/* For the process with raised rights that takes over from a panel: shows the panel although another
 * runs, and takes the language and any assignment from `lpszCmdLine`. */
Q9_API LONG RunWQPCPanalAsAdmin(const char* lpszLogName, const char* lpszNetType, DWORD dwMode,
                                const char* lpszCmdLine);

/* LogDeviceCallDLL after WQSP_SetLanguage. */
Q9_API LONG LogDeviceCallDllLang(HWND owner, const char* lpszLogDevice, const char* lpszLanguage);

/* The Control Panel's entry, and the same as its double click for any other program. */
Q9_API LONG CALLBACK CPlApplet(HWND window, UINT message, LPARAM first, LPARAM second);
Q9_API LONG StartCpl(DWORD unused);

#ifdef __cplusplus
}
#endif
