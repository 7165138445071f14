// Takes the place of the installation, the device-access or a property library, and notes each call
// as a value of the key SOFTWARE\VORMANT\TAVRI\Calls.
#include <windows.h>

#include <string>

namespace {

LONG Record(const char* entry, LONG result, const std::string& arguments = "") {
  RegSetKeyValueA(HKEY_LOCAL_MACHINE, R"(SOFTWARE\VORMANT\TAVRI\Calls)", entry, REG_SZ,
                  arguments.c_str(), arguments.size() + 1);
  return result;
}

}  // namespace

#define ENTRY extern "C" __declspec(dllexport) LONG

ENTRY EINST_KonvertierungVersion() { return Record("version", 11); }
ENTRY WQSP_KonvertierungSetup() { return Record("setup", 12); }
ENTRY EINST_NT_ServicesUpdateLinks() { return Record("links", 13); }

ENTRY Properties(HWND, const char* set, const char*) { return Record("properties", IDOK, set); }

// Every device is one whose installation failed.
ENTRY SoinGetDeviceState(const char*, DWORD* status, DWORD* problem) {
  *status = 0x400;
  *problem = 28;
  return 0;
}

ENTRY SoinReinstallWdmDriver(const char* service, const char* inf, const char* id, DWORD flags) {
  return Record(service, 0, std::string(inf) + ' ' + id + ' ' + std::to_string(flags));
}
