// Installer entries for the tests of the install dialog. Each adds a board, as the sample's does.
#include <string>

#include "q9ixatdx/board.h"
#include "q9ixatdx/results.h"

namespace {

const std::string kRoot = R"(SOFTWARE\VORMANT\TAVRI\)";

LONG PutText(const std::string& key, const char* name, const std::string& text) {
  HKEY opened;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                &opened, nullptr);
  if (result != ERROR_SUCCESS) return result;
  result = RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  RegCloseKey(opened);
  return result;
}

LONG AddBoard(const char* deviceId) {
  return PutText(kRoot + R"(DLLs\)" + deviceId + R"(\Double1)", "DriverDesc", "Double");
}

}  // namespace

extern "C" {
__declspec(dllexport) Q9_INSTALLER_ENTRY RestartingInstall;
__declspec(dllexport) Q9_INSTALLER_ENTRY WitnessingInstall;
}

LONG RestartingInstall(const char*, const char* lpszDeviceID, const char*, HWND) {
  const LONG result = AddBoard(lpszDeviceID);
  return result != ERROR_SUCCESS ? result : WQSP_RESTART_NEEDED;
}

// Notes the definition's value InstallerAktiv as the installer sees it, in SeenActive.
LONG WitnessingInstall(const char*, const char* lpszDeviceID, const char*, HWND) {
  const std::string definition = kRoot + R"(DefDevices\DeviceID\)" + lpszDeviceID;
  char active[16] = "(none)";
  DWORD size = sizeof active;
  RegGetValueA(HKEY_LOCAL_MACHINE, definition.c_str(), "InstallerAktiv", RRF_RT_REG_SZ, nullptr,
               active, &size);
  const LONG result = PutText(definition, "SeenActive", active);
  return result != ERROR_SUCCESS ? result : AddBoard(lpszDeviceID);
}
