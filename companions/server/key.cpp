#include "server/key.h"

#include <cstring>

#include "framework/text.h"
#include "q9ixatdx/results.h"

namespace {

constexpr std::wstring_view kSoftware = L"SOFTWARE\\";
constexpr DWORD kUsualValueSize = 1024;
constexpr DWORD kValueNameCapacity = 16384;

// Only SOFTWARE has two views, and whatever is opened from its 32-bit side lies on that side too.
// So the view is chosen once, here, and not looked up again along every path.
HKEY Software32() {
  static const UniqueKey software = [] {
    UniqueKey key;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_READ | KEY_WOW64_32KEY, key.Put());
    return key;
  }();
  return software.Get();
}

struct Location {
  HKEY base;
  const wchar_t* subKey;
};

Location Locate(const Path& path) {
  const Text& whole = path.Whole();
  if (NameStartsWith(whole + L'\\', kSoftware))
    return {Software32(), whole.c_str() + std::min(whole.size(), kSoftware.size())};
  return {HKEY_LOCAL_MACHINE, whole.c_str()};
}

// Another program may delete a key while it is open here.
LONG CallStatus(LONG error) { return error == ERROR_KEY_DELETED ? WQSP_ERR_KEY_NOT_FOUND : error; }

LONG OpenStatus(LONG error) {
  const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  return missing ? WQSP_ERR_KEY_NOT_FOUND : CallStatus(error);
}

// Calls `read` with a growing buffer until the data fits.
LONG ReadBytes(std::vector<BYTE>* bytes, const auto& read) {
  for (DWORD capacity = kUsualValueSize;; capacity *= 2) {
    bytes->resize(capacity);
    DWORD size = capacity;
    const LONG error = read(bytes->data(), &size);
    if (error == ERROR_SUCCESS) bytes->resize(size);
    if (error != ERROR_MORE_DATA) return CallStatus(error);
  }
}

template <class Item>
LONG Collect(const Key& key, LONG (Key::*itemAt)(DWORD, Item*) const, std::vector<Item>* items) {
  for (DWORD index = 0;; ++index) {
    Item item;
    const LONG status = (key.*itemAt)(index, &item);
    if (status) return status == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : status;
    items->push_back(std::move(item));
  }
}

}  // namespace

Value Value::OfText(Text name, const Text& text) {
  const auto* first = reinterpret_cast<const BYTE*>(text.c_str());
  return {std::move(name), REG_SZ, {first, first + (text.size() + 1) * sizeof(wchar_t)}};
}

Text Value::AsText() const {
  if (bytes.empty()) return {};
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
    Text text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
  }
  if (DWORD number = 0; type == REG_DWORD && bytes.size() == sizeof number) {
    std::memcpy(&number, bytes.data(), sizeof number);
    return std::to_wstring(number);
  }
  CString digits;
  for (const BYTE byte : bytes) digits += Format("%02X", byte);
  return ToWide(digits);
}

Key::Key(const Path& path, REGSAM access) {
  const auto [base, subKey] = Locate(path);
  m_status = OpenStatus(RegOpenKeyExW(base, subKey, 0, access, m_key.Put()));
}

Key Key::Create(const Path& path) {
  const auto [base, subKey] = Locate(path);
  Key key;
  key.m_status = OpenStatus(RegCreateKeyExW(base, subKey, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                            nullptr, key.m_key.Put(), nullptr));
  return key;
}

LONG Key::Delete(const Path& path) {
  const auto [base, subKey] = Locate(path);
  return OpenStatus(RegDeleteKeyW(base, subKey));
}

LONG Key::Get(const Text& name, Text* text) const {
  if (m_status) return m_status;
  Value value;
  const LONG status = ReadBytes(&value.bytes, [&](BYTE* data, DWORD* size) {
    return RegQueryValueExW(m_key.Get(), name.c_str(), nullptr, &value.type, data, size);
  });
  if (status == ERROR_SUCCESS) *text = value.AsText();
  return status;
}

std::optional<Text> Key::Find(const Text& name) const {
  Text text;
  if (Get(name, &text)) return std::nullopt;
  return text;
}

LONG Key::Set(const Value& value) const {
  if (m_status) return m_status;
  return CallStatus(RegSetValueExW(m_key.Get(), value.name.c_str(), 0, value.type,
                                   value.bytes.data(), static_cast<DWORD>(value.bytes.size())));
}

LONG Key::DeleteValue(const Text& name) const {
  return m_status ? m_status : CallStatus(RegDeleteValueW(m_key.Get(), name.c_str()));
}

LONG Key::ValueAt(DWORD index, Value* value) const {
  if (m_status) return m_status;
  return ReadBytes(&value->bytes, [&](BYTE* data, DWORD* size) {
    wchar_t name[kValueNameCapacity];
    DWORD length = kValueNameCapacity;
    const LONG error =
        RegEnumValueW(m_key.Get(), index, name, &length, nullptr, &value->type, data, size);
    if (error == ERROR_SUCCESS) value->name.assign(name, length);
    return error;
  });
}

LONG Key::SubKeyAt(DWORD index, Text* name) const {
  if (m_status) return m_status;
  // The registry takes the index -1 for the key itself.
  if (index > MAXLONG) return ERROR_NO_MORE_ITEMS;
  wchar_t found[MAX_PATH];
  const LONG error = RegEnumKeyW(m_key.Get(), index, found, MAX_PATH);
  if (error == ERROR_SUCCESS) *name = found;
  return CallStatus(error);
}

LONG Key::Values(std::vector<Value>* values) const { return Collect(*this, &Key::ValueAt, values); }
LONG Key::SubKeys(TextList* names) const { return Collect(*this, &Key::SubKeyAt, names); }

LONG ListKeys(const Path& path, TextList* names) {
  const Key key(path);
  return key.Status() == WQSP_ERR_KEY_NOT_FOUND ? ERROR_SUCCESS : key.SubKeys(names);
}
