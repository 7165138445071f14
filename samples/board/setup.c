/* The installer and removal entries. The sample's boards have no driver: one is installed when it
 * has a key below DLLs. */
#include <stdio.h>

#include "sample_board.h"

#define BOARDS_KEY "SOFTWARE\\VORMANT\\TAVRI\\DLLs"

static Text BoardKey(const char* deviceId, const char* board) {
  Text key;
  snprintf(key.chars, sizeof key.chars, BOARDS_KEY "\\%s\\%s", deviceId, board);
  return key;
}

static LONG AddBoard(const char* deviceId) {
  for (int instance = 1;; ++instance) {
    char board[32];
    snprintf(board, sizeof board, "Sample%d", instance);
    HKEY key;
    DWORD disposition;
    const LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, BoardKey(deviceId, board).chars, 0,
                                        NULL, 0, KEY_WRITE, NULL, &key, &disposition);
    if (result != ERROR_SUCCESS) return result;
    RegCloseKey(key);
    if (disposition == REG_CREATED_NEW_KEY) return ERROR_SUCCESS;
  }
}

LONG SampleInstall(const char* lpszHardwareId, const char* lpszDeviceID, const char* lpszLangExt,
                   HWND owner) {
  UNREFERENCED_PARAMETER(lpszLangExt);
  if (MessageBoxA(owner, "Plug in the board, then click OK.",
                  BoardValue(lpszDeviceID, "Alias").chars,
                  MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
    return ERROR_CANCELLED;
  }
  /* The server makes the board's parameter sets, and the panel then gives the board its number. */
  const LONG result = AddBoard(lpszDeviceID);
  return result ? result : WQSP_UpdateLogdevicesForDevice(lpszDeviceID, lpszHardwareId);
}

static LONG DeleteSetsOfBoard(const char* deviceId, const char* board) {
  for (DWORD index = 0;;) {
    Text set, unit;
    DWORD setSize = sizeof set.chars, unitSize = sizeof unit.chars;
    LONG result =
        LogDeviceFromDeviceIDEnum(deviceId, index, set.chars, &setSize, unit.chars, &unitSize);
    if (result != ERROR_SUCCESS) return result == WQSP_ERR_NO_MORE_ITEMS ? ERROR_SUCCESS : result;
    if (lstrcmpiA(unit.chars, board) != 0) {
      ++index; /* only a set that stays keeps its index */
      continue;
    }
    result = LogDeviceDel(set.chars);
    if (result != ERROR_SUCCESS) return result;
  }
}

LONG SampleRemove(const char* lpszHardwareId, const char* lpszDeviceID, const char* lpszLangExt,
                  HWND owner, const char* lpszBoard) {
  UNREFERENCED_PARAMETER(lpszHardwareId);
  UNREFERENCED_PARAMETER(lpszLangExt);
  UNREFERENCED_PARAMETER(owner);
  /* Without a name, the key would be that of all the definition's boards. */
  if (!lpszBoard || !*lpszBoard) return ERROR_INVALID_PARAMETER;
  const LONG result = DeleteSetsOfBoard(lpszDeviceID, lpszBoard);
  if (result != ERROR_SUCCESS) return result;
  return RegDeleteTreeA(HKEY_LOCAL_MACHINE, BoardKey(lpszDeviceID, lpszBoard).chars);
}
