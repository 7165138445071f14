#include "machine.h"

#include <sddl.h>

namespace {

void SetAccessList(HKEY key, const char* list) {
  UniqueLocal descriptor;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(list, SDDL_REVISION_1,
                                                                   descriptor.Put(), nullptr));
  EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor.Get()), ERROR_SUCCESS);
}

}  // namespace

void PutWord(const char* key, const char* name, DWORD word) {
  reg::PutRaw(key, name, {REG_DWORD, {reinterpret_cast<const char*>(&word), sizeof word}});
}

MachineTest::~MachineTest() {
  for (const CString& key : m_services) reg::Erase(key);
}

CString MachineTest::Service(const char* name) {
  return m_services.emplace_back(reg::Path(kKeyServices, name));
}

void MachineTest::PutDriver(const char* name, DWORD devices) {
  PutWord(reg::Path(Service(name), "Enum"), "Count", devices);
}

UnreadableKey::UnreadableKey(const char* key) {
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, m_key.Put()), ERROR_SUCCESS);
  SetAccessList(m_key.Get(), "D:P(A;;WD;;;WD)");
}

UnreadableKey::~UnreadableKey() { SetAccessList(m_key.Get(), "D:P(A;;KA;;;WD)"); }

Environment::Environment(const char* name, const char* value) : m_name(name) {
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  GetEnvironmentVariableA(name, m_before.GetBuffer(size), size);
  m_before.ReleaseBuffer();
  SetEnvironmentVariableA(name, value);
}

Environment::~Environment() { SetEnvironmentVariableA(m_name, m_before); }

CString NewFolder(const char* name) {
  static int count = 0;
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const CString folder = Format("%s%s-%lu-%d", temp, name, GetCurrentProcessId(), ++count);
  EXPECT_TRUE(CreateDirectoryA(folder, nullptr));
  return folder;
}

Environment LibraryOnPath(const char* file, const char* name) {
  const CString folder = NewFolder("libraries");
  EXPECT_TRUE(CopyFileA(file, folder + '\\' + name, TRUE));
  return {"PATH", folder};
}
