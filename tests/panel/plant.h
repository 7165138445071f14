// A small configuration for the tests of the edit buffer and the Access Path page.
#pragma once

#include <windows.h>

#include <sddl.h>

#include "framework/handle.h"
#include "support/fixture.h"

namespace plant {

inline CString Point(const char* name) { return reg::Path(kKeyLogNames, name); }
inline CString Set(const char* name) { return reg::Path(kKeyLogDevices, name); }
inline CString Ndi(const char* name) { return reg::Path(Set(name), kSubKeyNdi); }

// A set of the network type BUS that can be copied and deleted, unless the values say otherwise.
inline void PutSet(const char* name, const reg::Values& values = {}, const reg::Values& ndi = {}) {
  reg::Put(Set(name), {{"CP_TYPE", "BUS"}});
  reg::Put(Set(name), values);
  reg::Put(Ndi(name), {{"enable_delete", "true"}, {"DescText", CString("About ") + name}});
  reg::Put(Ndi(name), ndi);
}

inline CString Assignment(const char* logName) {
  return reg::Get(Point(logName), kValueLogDevice).value_or("(no value)");
}

// Everything that a user has stored.
inline CStringList Stored() {
  CStringList lines = reg::Dump(kKeyLogNames);
  for (const CString& line : reg::Dump(kKeyLogDevices)) lines.push_back(line);
  return lines;
}

// Access lists for SetAccess: nobody may read the key; everyone may read its values but not list
// its subkeys; everyone may do anything. Under each, everyone may change the list itself.
inline constexpr char kUnreadable[] = "D:P(A;;WD;;;WD)";
inline constexpr char kValuesOnly[] = "D:P(A;;0x60001;;;WD)";
inline constexpr char kEveryone[] = "D:P(A;;KA;;;WD)";

// Gives a key of the configuration an access list.
inline void SetAccess(const char* key, const char* accessList) {
  UniqueKey opened;
  UniqueLocal descriptor;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, WRITE_DAC, opened.Put()), 0);
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(accessList, SDDL_REVISION_1,
                                                                   descriptor.Put(), nullptr));
  ASSERT_EQ(RegSetKeySecurity(opened.Get(), DACL_SECURITY_INFORMATION, descriptor.Get()), 0);
}

// The marks of a thread that is not ours: ids are multiples of four.
inline const reg::Values kForeignLock = {{kValueLockedByApplication, "other.exe"},
                                         {kValueLockedByThread, "7"}};

// Q9ONLINE uses Card, MONITOR uses Card2, and nobody uses Modem.
inline void PutConfiguration() {
  reg::Put(reg::Path(kKeyNetTypeDefinitions, "BUS"), {{"Alias", "Field bus"}});
  reg::Put(reg::Path(kKeyNetTypeDefinitions, "DIAL"));
  reg::Put(Point("Q9ONLINE"),
           {{"LogDevice", "Card"}, {"CP_TYPE", "BUS"}, {"DescText", "Programming"}});
  reg::Put(Point("MONITOR"), {{"LogDevice", "Card2"}, {"enable_delete", "true"}});
  PutSet("Card", {{"address", "1"}});
  PutSet("Card2", {{"address", "2"}});
  PutSet("Modem", {{"CP_TYPE", "DIAL"}});
}

class Test : public ConfigurationTest {
 protected:
  Test() { PutConfiguration(); }
};

}  // namespace plant
