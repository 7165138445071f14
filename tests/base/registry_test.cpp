#include <future>

#include "base/change_date.h"
#include "base/q9reg.h"
#include "support/fixture.h"
#include "support/import_hook.h"
#include "support/restricted_user.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

const CString kKey = reg::Path(kKeyRoot, "Key");
const CString kCopy = reg::Path(kKeyRoot, "Copy");
const CString kMissing = reg::Path(kKeyRoot, "Missing");

class Registry : public ConfigurationTest {
 protected:
  Registry() { reg::Put(kKey, {{"ten", "0123456789"}}); }

  static void PutTree() {
    reg::PutRaw(kKey, "word", {REG_DWORD, "\1\0\0\2"s});
    reg::PutRaw(reg::Path(kKey, "A"), "", {REG_EXPAND_SZ, "%TEMP%\0"s});
    reg::PutRaw(reg::Path(kKey, "A", "B"), "list", {REG_MULTI_SZ, "a\0b\0\0"s});
    reg::PutRaw(reg::Path(kKey, "C"), "large", {REG_BINARY, std::string(5000, '\7')});
  }
};

TEST_F(Registry, BufferMustBeLongerThanTheText) {
  for (const DWORD capacity : {0, 10}) {
    GuardedBuffer small(capacity);
    EXPECT_EQ(Q9RegGetValue(kKey, "ten", small.data(), &small.size), WQSP_ERR_BUFFER_TOO_SHORT);
    EXPECT_EQ(small.size, 10u);
    EXPECT_TRUE(small.IsUntouched());
  }
  GuardedBuffer buffer(11);
  EXPECT_EQ(Q9RegGetValue(kKey, "ten", buffer.data(), &buffer.size), 0);
  EXPECT_EQ(buffer.Text(), "0123456789");
  EXPECT_EQ(buffer.size, 10u);
}

TEST_F(Registry, FailedReadKeepsTheTextUnlessTheKeyIsMissing) {
  CString text = "default";
  EXPECT_EQ(Q9RegGetValue(kKey, "other", text), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(text, "default");
  EXPECT_EQ(Q9RegGetValue(kMissing, "ten", text), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_EQ(text, "");
  EXPECT_EQ(RegText(kMissing, "ten", "default"), "default");
}

TEST_F(Registry, ReadsDataOfAnyLengthAndWithoutTerminator) {
  for (const size_t length : {0, 3, 260, 5000}) {
    reg::PutRaw(kKey, "a", {REG_BINARY, std::string(length, 'x')});
    CString name, value = LongText(6000, 'o');
    EXPECT_EQ(Q9RegEnumValue(kKey, 0, name, value), 0);
    EXPECT_EQ(value, LongText(length));
    EXPECT_EQ(RegText(kKey, name, "failed"), LongText(length));
  }
}

TEST_F(Registry, NetworkComponentIsReadInThe64BitView) {
  for (const char* key : {R"(SOFTWARE\VORMANT\keldaro_net\General)", R"(SOFTWARE\VORMANT\Other)"}) {
    UniqueKey wide;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY,
                              nullptr, wide.Put(), nullptr),
              0);
    RegSetValueExA(wide.Get(), "view", 0, REG_SZ, reinterpret_cast<const BYTE*>("64"), 3);
    reg::Put(key, {{"view", "32"}});
    EXPECT_EQ(RegText(key, "view"), ContainsNoCase(key, "Other") ? "32" : "64");
    CString view;
    EXPECT_EQ(Q9BRegGetValue(HKEY_LOCAL_MACHINE, key, "view", view), 0);
    EXPECT_EQ(view, "32");
  }
}

TEST_F(Registry, WritesAndReadsTypedValues) {
  BYTE word[4] = {1, 2, 3, 4};
  EXPECT_EQ(Q9RegSetValueTyped(kKey, "word", REG_DWORD, word, sizeof word), 0);
  EXPECT_EQ(Q9RegSetValue(kKey, nullptr, "unnamed"), 0);
  EXPECT_EQ(Q9RegSetValue(kMissing, "name", "value"), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_EQ(reg::GetRaw(kKey, "word"), (reg::RawValue{REG_DWORD, "\1\2\3\4"}));
  EXPECT_EQ(reg::GetRaw(kKey, ""), (reg::RawValue{REG_SZ, "unnamed\0"s}));

  GuardedBuffer buffer(4);
  auto* data = reinterpret_cast<BYTE*>(buffer.data());
  EXPECT_EQ(Q9RegGetValueWord(kKey, "ten", data), ERROR_MORE_DATA);
  EXPECT_EQ(Q9RegGetValueWord(kKey, "word", data), 0);
  EXPECT_EQ(buffer.Text(), "\1\2\3\4");

  CString name;
  DWORD type = 0, size = 0;
  EXPECT_EQ(Q9RegEnumValueTyped(kKey, 2, name, type, nullptr, size), 0);
  EXPECT_EQ(std::tuple(name, type, size), std::tuple("word", DWORD{REG_DWORD}, 4u));
  EXPECT_EQ(Q9RegDelValue(kKey, "word"), 0);
  EXPECT_EQ(Q9RegDelValue(kKey, "word"), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, WritesToNoNullOrEmptyBuffer) {
  reg::PutRaw(kKey, "empty", {REG_BINARY, ""});
  GuardedBuffer none(0);
  auto* data = reinterpret_cast<BYTE*>(none.data());
  CString name;
  DWORD type = 0, size = 9;
  EXPECT_EQ(Q9RegGetValueTyped(kKey, "empty", &type, data, &none.size), 0);
  EXPECT_EQ(Q9RegEnumValueTyped(kKey, 0, name, type, data, none.size), 0);

  for (const LONG result : {
           Q9RegGetValue(kKey, "ten", nullptr, &size),
           Q9RegGetValue(nullptr, "ten", name),
           Q9RegGetValueWord(kKey, "ten", nullptr),
           Q9RegEnumValue(kKey, 0, nullptr, &size, nullptr, &size),
           Q9RegEnumKey(kKeyRoot, 0, none.data(), nullptr),
           Q9RegSetValue(kKey, "ten", nullptr),
           Q9RegSetValueTyped(kKey, "ten", REG_BINARY, nullptr, 4),
           Q9RegOpenSubKey(kKeyRoot, "Key", nullptr),
           Q9RegCreateKey(nullptr),
           Q9BRegGetValue(HKEY_LOCAL_MACHINE, kKey, "ten", none.data(), &none.size),
           Q9BRegEnumKey(HKEY_LOCAL_MACHINE, kKeyRoot, 0, none.data(), &none.size),
       }) {
    EXPECT_EQ(result, ERROR_INVALID_PARAMETER);
  }
}

TEST_F(Registry, Enumerates) {
  PutTree();
  EXPECT_THAT(RegSubKeys(kKey), ElementsAre("A", "C"));
  DWORD values = 0, subKeys = 0;
  EXPECT_EQ(Q9RegQueryKeyInfo(reg::Path(kKey, "C"), &values, &subKeys), 0);
  EXPECT_EQ(std::pair(values, subKeys), std::pair(1ul, 0ul));

  GuardedBuffer name, value(10);
  EXPECT_EQ(Q9RegEnumValue(kKey, 0, name.data(), &name.size, value.data(), &value.size),
            WQSP_ERR_BUFFER_TOO_SHORT);
  EXPECT_EQ(name.Text(), "ten");
  EXPECT_EQ(value.size, 10u);
  GuardedBuffer pastName, pastValue;
  EXPECT_EQ(
      Q9RegEnumValue(kKey, 2, pastName.data(), &pastName.size, pastValue.data(), &pastValue.size),
      WQSP_ERR_NO_MORE_ITEMS);
  EXPECT_EQ(Q9RegEnumKey(kKey, 2, pastName.data(), &pastName.size), WQSP_ERR_NO_MORE_ITEMS);
  for (const GuardedBuffer* untouched : {&pastName, &pastValue}) {
    EXPECT_TRUE(untouched->IsUntouched());
    EXPECT_EQ(untouched->size, DWORD{MAX_PATH});
  }

  CString subKey = "kept";
  EXPECT_EQ(Q9RegEnumKey(kKey, 2, subKey), WQSP_ERR_NO_MORE_ITEMS);
  EXPECT_EQ(Q9RegEnumKey(kMissing, 0, subKey), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_EQ(subKey, "kept");
  EXPECT_EQ(Q9RegEnumKey(kKey, 1, subKey), 0);
  EXPECT_EQ(subKey, "C");
}

TEST_F(Registry, OpensAKeyForTheCallerOrSaysWhyNot) {
  UniqueKey opened;
  EXPECT_EQ(Q9RegOpen(kKey, *opened.Put(), KEY_WRITE), 0);
  EXPECT_EQ(RegSetValueExA(opened.Get(), "new", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1),
            0);
  EXPECT_EQ(reg::Get(kKey, "new"), "");
  EXPECT_EQ(Q9RegOpen(kMissing, *opened.Put(), KEY_READ), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_EQ(Q9RegOpen(nullptr, *opened.Put(), KEY_READ), ERROR_INVALID_PARAMETER);

  const ProtectedKey protectedKey(kKey);
  const RestrictedThread user;
  EXPECT_EQ(Q9RegOpen(kKey, *opened.Put(), KEY_WRITE), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Q9RegOpen(kKey, *opened.Put(), KEY_READ), 0);
}

TEST_F(Registry, OtherFamilyWorksBelowItsRoot) {
  constexpr char kOwnKey[] = R"(Software\Made up\Below)";
  EXPECT_EQ(Q9BRegCreateKey(HKEY_CURRENT_USER, kOwnKey), 0);
  EXPECT_EQ(Q9BRegCreateKey(HKEY_CURRENT_USER, kOwnKey), WQSP_ERR_KEY_EXISTS);
  EXPECT_EQ(Q9BRegSetValue(HKEY_CURRENT_USER, kOwnKey, "name", "ab"), 0);
  EXPECT_FALSE(reg::Exists(kOwnKey));

  GuardedBuffer buffer(5);
  EXPECT_EQ(Q9BRegGetValue(HKEY_CURRENT_USER, kOwnKey, "name", buffer.data(), &buffer.size), 0);
  EXPECT_EQ(std::string(buffer.data(), 5), "ab\0\0\0"s);
  DWORD type = REG_NONE, size = 5;
  BYTE typed[5] = {};
  EXPECT_EQ(Q9BRegGetValueTyped(HKEY_CURRENT_USER, kOwnKey, "name", &type, typed, &size), 0);
  EXPECT_EQ(std::tuple(type, size, CString(reinterpret_cast<char*>(typed))),
            std::tuple(DWORD{REG_SZ}, 3ul, "ab"));

  CString name = "kept", value = "kept";
  EXPECT_EQ(Q9BRegEnumValue(HKEY_CURRENT_USER, kOwnKey, 1, name, value), WQSP_ERR_NO_MORE_ITEMS);
  EXPECT_EQ(name + value, "keptkept");
  EXPECT_EQ(Q9BRegEnumValue(HKEY_CURRENT_USER, kOwnKey, 0, name, value), 0);
  EXPECT_EQ(name + '=' + value, "name=ab");
  EXPECT_EQ(Q9BRegEnumKey(HKEY_CURRENT_USER, R"(Software\Made up)", 1, name),
            WQSP_ERR_NO_MORE_ITEMS);
  EXPECT_EQ(Q9BRegEnumKey(HKEY_CURRENT_USER, R"(Software\Made up)", 0, name), 0);
  EXPECT_EQ(name, "Below");

  UniqueKey opened;
  EXPECT_EQ(Q9BRegOpen(HKEY_CURRENT_USER, kOwnKey, *opened.Put(), KEY_READ), 0);
  EXPECT_EQ(RegQueryValueExA(opened.Get(), "name", nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(Q9BRegDelKey(HKEY_CURRENT_USER, R"(Software\Made up)"), 0);
  EXPECT_EQ(Q9BRegKeyExists(HKEY_CURRENT_USER, kOwnKey, KEY_READ), WQSP_ERR_KEY_NOT_FOUND);
}

TEST_F(Registry, ReportsRefusalsAndWhatIsNotAvailable) {
  HKEY created = nullptr;
  EXPECT_EQ(Q9RegCreateKey(kCopy, &created), WQSP_ERR_NOT_AVAILABLE);
  EXPECT_EQ(Q9RegCopyKeyTyped(kKey, kCopy, TRUE), WQSP_ERR_NOT_AVAILABLE);
  EXPECT_FALSE(reg::Exists(kCopy));

  reg::Put(kCopy);
  const ProtectedKey protectedKey(kKey);
  const RestrictedThread user;
  EXPECT_EQ(Q9RegKeyExists(kKey, KEY_READ), 0);
  EXPECT_EQ(Q9RegSetValue(kKey, "ten", "changed"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Q9RegCreateKey(kKey), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Q9RegDelKeyKontent(kKey), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Q9RegCopyKeyEx(kCopy, kKey, kCopyIntoExisting), ERROR_ACCESS_DENIED);
}

TEST_F(Registry, CopyKeepsTypesAndBytes) {
  PutTree();
  UniqueKey key;
  constexpr wchar_t kOutsideTheCodePage[] = L"\u65E5\u672C";
  ASSERT_EQ(Q9RegOpenSubKey(kKey, "A", key.Put()), 0);
  RegSetValueExW(key.Get(), kOutsideTheCodePage, 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(kOutsideTheCodePage), sizeof kOutsideTheCodePage);

  EXPECT_EQ(Q9RegCopyKey(kKey, kCopy), 0);
  EXPECT_EQ(reg::Dump(kCopy), reg::Dump(kKey));
  wchar_t copied[8] = {};
  DWORD size = sizeof copied;
  RegGetValueW(HKEY_LOCAL_MACHINE, ToWide(reg::Path(kCopy, "A")).c_str(), kOutsideTheCodePage,
               RRF_RT_REG_SZ, nullptr, copied, &size);
  EXPECT_STREQ(copied, kOutsideTheCodePage);
}

TEST_F(Registry, CopiesIntoAnExistingKeyOnlyWhenAsked) {
  PutTree();
  reg::Put(kCopy, {{"ten", "old"}, {"own", "kept"}});
  EXPECT_EQ(Q9RegCopyKey(kMissing, kCopy), WQSP_ERR_KEY_NOT_FOUND);
  EXPECT_EQ(Q9RegCopyKey(kKey, kCopy), WQSP_ERR_KEY_EXISTS);
  EXPECT_EQ(reg::Get(kCopy, "ten"), "old");

  EXPECT_EQ(Q9RegCopyKeyEx(kKey, kCopy, kCopyIntoExisting), 0);
  EXPECT_EQ(Q9RegCopyKeyEx(kKey, kCopy, kCopyIntoExisting), WQSP_ERR_KEY_EXISTS);
  reg::Put(reg::Path(kKey, "A", "B"), {{"new", "deep"}});
  EXPECT_EQ(MergeKey(kKey, kCopy), 0);
  reg::Put(kKey, {{"own", "kept"}});
  EXPECT_EQ(reg::Dump(kCopy), reg::Dump(kKey));
}

LONG WINAPI FailForLists(HKEY, const wchar_t*, DWORD, DWORD type, const BYTE*, DWORD) {
  return type == REG_MULTI_SZ ? ERROR_DISK_FULL : ERROR_SUCCESS;
}

LONG WINAPI FailForTen(HKEY, const wchar_t* name) {
  return name == L"ten"s ? ERROR_WRITE_FAULT : ERROR_SUCCESS;
}

LONG WINAPI FailToCreate(HKEY, const wchar_t*, DWORD, wchar_t*, DWORD, REGSAM,
                         const SECURITY_ATTRIBUTES*, HKEY*, DWORD*) {
  return ERROR_KEY_DELETED;
}

TEST_F(Registry, TreeOperationsReturnTheirFirstFailure) {
  PutTree();
  {
    const ImportHook write("RegSetValueExW", FailForLists), erase("RegDeleteValueW", FailForTen);
    EXPECT_EQ(Q9RegCopyKey(kKey, kCopy), ERROR_DISK_FULL);
    EXPECT_FALSE(reg::Exists(kCopy));
    EXPECT_EQ(Q9RegDelKeyKontent(kKey), ERROR_WRITE_FAULT);
  }
  // A target that may exist is still no excuse for one that could not be made.
  const ImportHook create("RegCreateKeyExW", FailToCreate);
  EXPECT_EQ(Q9RegCopyKeyEx(kKey, kCopy, kCopyIntoExisting), ERROR_KEY_DELETED);
  EXPECT_EQ(MergeKey(kKey, kCopy), ERROR_KEY_DELETED);
}

TEST_F(Registry, DeletesTrees) {
  PutTree();
  EXPECT_EQ(Q9RegDelKeyKontent(kKey), 0);
  EXPECT_THAT(reg::Dump(kKeyRoot), ElementsAre("Key\\"));
  PutTree();
  EXPECT_EQ(Q9RegDelKey(kKey), 0);
  EXPECT_EQ(Q9RegDelKey(kKey), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, TreeOperationsRefuseTheRootAndTheirOwnSubtree) {
  for (const char* root : {static_cast<const char*>(nullptr), "", "\\", "\\\\"}) {
    EXPECT_EQ(Q9RegDelKey(root), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Q9BRegDelKey(HKEY_CURRENT_USER, root), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Q9RegDelKeyKontent(root), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Q9RegCopyKey(root, kCopy), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Q9RegCopyKeyEx(kKey, root, kCopyIntoExisting), ERROR_INVALID_PARAMETER);
  }
  EXPECT_EQ(Q9RegCopyKey(kKey + '\\', reg::Path(ToLower(kKey), "Below")), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Q9RegCopyKey(kKey, kKey + "2"), 0);
}

TEST_F(Registry, WaitsForTheMachineWideMutex) {
  CMutex mutex(R"(Global\_Q9_REGISTRY_ACCESS_MUTEX_)");
  ASSERT_EQ(mutex.Lock(), WAIT_OBJECT_0);
  auto write = std::async(std::launch::async, [] { return Q9RegSetValue(kKey, "ten", "new"); });
  EXPECT_EQ(write.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  mutex.Unlock();
  EXPECT_EQ(write.get(), 0);
}

TEST_F(Registry, ChangeDatesCompareAsTimes) {
  const CString stamp = FormatChangeDate({2011, 3, 0, 7, 0, 5, 9, 9});
  EXPECT_EQ(stamp, "2011/03/07 00:05:09:009");
  EXPECT_FALSE(WQSP_RegHasChanged("", kKeyRoot, TRUE));

  reg::Put(reg::Path(kKey, "Below"), {{"LastChangeDate", "2011/03/07 00:05:09:010"}});
  reg::Put(kKey, {{"LastChangeDate", stamp}});
  EXPECT_FALSE(WQSP_RegHasChanged(stamp, kKey, FALSE));
  EXPECT_TRUE(WQSP_RegHasChanged(stamp, kKey, TRUE));
  EXPECT_FALSE(WQSP_RegHasChanged(stamp, kKeyRoot, TRUE));

  WQSP_CurrentDateTimeSave();
  EXPECT_TRUE(WQSP_RegHasChanged(stamp, kKeyRoot, FALSE));
  EXPECT_FALSE(WQSP_RegHasChanged(WQSP_CurrentDateTimeCreate(), kKeyRoot, FALSE));
}

}  // namespace
