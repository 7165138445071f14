// A board library whose installer adds a board, as the sample's does, and then asks for a restart.
#include <string>

#include "q9ixatdx/board.h"
#include "q9ixatdx/results.h"

extern "C" {
__declspec(dllexport) Q9_INSTALLER_ENTRY RestartingInstall;
}

LONG RestartingInstall(const char*, const char* lpszDeviceID, const char*, HWND) {
  const std::string key =
      std::string(R"(SOFTWARE\VORMANT\TAVRI\DLLs\)") + lpszDeviceID + R"(\Restart1)";
  HKEY board;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &board,
                      nullptr) != ERROR_SUCCESS) {
    return ERROR_CANTWRITE;
  }
  RegCloseKey(board);
  return WQSP_RESTART_NEEDED;
}
