// Lays out a made-up machine: definitions, driver services, parameter sets and outside libraries.
#pragma once

#include "framework/handle.h"
#include "support/fixture.h"

inline constexpr char kKeyRunOnce[] = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\RunOnce)";
inline const CString kKeyRunOnceBackup = reg::Path(kKeyWqsp, "RunOnceBackup");

inline CString Definition(const char* id) { return reg::Path(kKeyBoardDefinitions, id); }
inline CString NetType(const char* name) { return reg::Path(kKeyNetTypeDefinitions, name); }
inline CString DefaultSet(const char* name) { return reg::Path(kKeyDefaultLogDevices, name); }
inline CString Set(const char* name) { return reg::Path(kKeyLogDevices, name); }
inline CString AccessPoint(const char* name) { return reg::Path(kKeyLogNames, name); }
inline CString Ndi(const CString& key) { return reg::Path(key, "Ndi"); }
inline CString Device(const char* hardwareId) { return reg::Path(kKeyRoot, "Devices", hardwareId); }

void PutWord(const char* key, const char* name, DWORD word);

// Starts with no run-once entries either, and removes the services that a test has named.
class MachineTest : public ConfigurationTest {
 protected:
  MachineTest() { reg::Erase(kKeyRunOnce); }
  ~MachineTest() override;

  CString Service(const char* name);
  // A service for which Windows lists that many devices.
  void PutDriver(const char* name, DWORD devices = 1);

 private:
  CStringList m_services;
};

// While it lives, the key is there but nobody may open it.
class UnreadableKey {
 public:
  explicit UnreadableKey(const char* key);
  ~UnreadableKey();

 private:
  UniqueKey m_key;
};

// Changes an environment variable while it lives.
class Environment {
 public:
  Environment(const char* name, const char* value);
  ~Environment();

 private:
  CString m_name;
  CString m_before;
};

// A new, empty folder in the user's temporary one.
CString NewFolder(const char* name);

// While it lives, a copy of `file` is the only library on the search path, under `name`.
Environment LibraryOnPath(const char* file, const char* name);
