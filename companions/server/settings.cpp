#include "server/settings.h"

#include "q9ixatdx/results.h"
#include "server/layout.h"
#include "server/tree.h"
#include "server/values.h"

namespace {

const Path kMetaData = kRoot / L"MetaData";
const Path kLldp = kRoot / L"LLDP";
// A write names no folder.
const Text kWritableFolder = L"data";

Tree g_serviceValues;

// These keys come with their first value, so a missing key is only a missing value.
LONG ValueStatus(LONG status) {
  return status == WQSP_ERR_KEY_NOT_FOUND ? ERROR_FILE_NOT_FOUND : status;
}

Reply Get(const Path& key, const Text& name) {
  Reply reply = GetValue(key, name);
  reply.status = ValueStatus(reply.status);
  return reply;
}

LONG Put(const Path& key, const Text& name, const Text& text) {
  return Key::Create(key).Set(Value::OfText(name, text));
}

}  // namespace

Reply GetServiceValue(const Text& name) {
  const Value* value = g_serviceValues.FindValue(name);
  return value ? Reply::Texts({value->AsText()}) : ERROR_FILE_NOT_FOUND;
}

LONG SetServiceValue(const Text& name, const Text& text) {
  g_serviceValues.Set(Value::OfText(name, text));
  return ERROR_SUCCESS;
}

Reply GetMetaData(const Text& folder, const Text& subFolder, const Text& section,
                  const Text& name) {
  return Get(kMetaData / folder / subFolder / section, name);
}

LONG SetMetaData(const Text& subFolder, const Text& section, const Text& name, const Text& text) {
  for (const Text& level : {subFolder, section}) {
    if (!level.empty() && !IsKeyName(level)) return ERROR_INVALID_PARAMETER;
  }
  return Put(kMetaData / kWritableFolder / subFolder / section, name, text);
}

Reply GetLldpValue(const Text& service, const Text& name) { return Get(kLldp / service, name); }

LONG SetLldpValue(const Text& service, const Text& name, const Text& text) {
  return Put(kLldp / service, name, text);
}

LONG DeleteLldpValue(const Text& service, const Text& name) {
  return ValueStatus(DeleteValue(kLldp / service, name));
}

LONG SetValueByPath(const Text& key, const Text& name, const Text& text) {
  return kRoot.Contains(Path(key)) ? SetValue(Path(key), name, text) : ERROR_ACCESS_DENIED;
}
