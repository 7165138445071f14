/*
 * Answers requests about single objects by opening a Key for each call and turning its status or
 * data into a Reply. Writes of values and new objects pass through Notified, so watchers hear of
 * them only after success. Erasing goes through Apply, which tells the watchers itself.
 */
#include "server/values.h"

#include "q9ixatdx/results.h"
#include "server/transaction.h"
#include "server/watches.h"

namespace {

struct Language {
  const wchar_t* code;
  wchar_t letter;
};
// DE and GE share the letter A, so both select the same texts.
constexpr Language kLanguages[] = {{L"DE", L'A'}, {L"GE", L'A'}, {L"EN", L'B'}, {L"FR", L'C'},
                                   {L"ES", L'D'}, {L"IT", L'E'}, {L"JA", L'J'}, {L"ZH", L'K'}};

LONG Notified(const Path& object, LONG status) {
  if (status == ERROR_SUCCESS) NotifyChanged(object);
  return status;
}

}  // namespace

LONG Exists(const Path& object) { return Key(object).Status(); }

Reply GetValue(const Path& object, const Text& name) {
  Text text;
  if (const LONG status = Key(object).Get(name, &text)) return status;
  return Reply::Texts({text});
}

LONG SetValue(const Path& object, const Text& name, const Text& text) {
  return Notified(object, Key(object, KEY_SET_VALUE).Set(Value::OfText(name, text)));
}

LONG DeleteValue(const Path& object, const Text& name) {
  return Notified(object, Key(object, KEY_SET_VALUE).DeleteValue(name));
}

Reply GetValueAt(const Path& object, DWORD index) {
  Value value;
  if (const LONG status = Key(object).ValueAt(index, &value)) return status;
  return Reply::Texts({value.name, value.AsText()});
}

Reply ListValues(const Path& object, DWORD capacity) {
  std::vector<Value> values;
  if (const LONG status = Key(object).Values(&values)) return status;
  TextList pairs;
  // Names and texts alternate in one flat list: two values give four entries.
  for (const Value& value : values) pairs.insert(pairs.end(), {value.name, value.AsText()});
  return Reply::List(std::move(pairs), capacity);
}

// For the name "Text" and the language "DE" this reads "TextA", then "Text" if that is not found.
// Any other failure is returned at once instead of being hidden by the plain value. An unlisted
// language goes straight to the plain name.
Reply GetValueInLanguage(const Path& object, const Text& name, const Text& language) {
  for (const auto [code, letter] : kLanguages) {
    if (!SameName(code, language)) continue;
    if (Reply reply = GetValue(object, name + letter); !reply.IsNotFound()) return reply;
  }
  return GetValue(object, name);
}

Reply GetNameAt(const Path& family, DWORD index) {
  Text name;
  const LONG status = Key(family).SubKeyAt(index, &name);
  // A family without a key looks like an empty one, so a walk over it simply ends.
  if (status) return status == WQSP_ERR_KEY_NOT_FOUND ? ERROR_NO_MORE_ITEMS : status;
  return Reply::Texts({name});
}

Reply ListNames(const Path& family, DWORD capacity) {
  TextList names;
  if (const LONG status = ListKeys(family, &names)) return status;
  return Reply::List(std::move(names), capacity);
}

LONG CreateObject(const Path& object) {
  if (const LONG status = CheckUnused(object)) return status;
  return Notified(object, Key::Create(object).Status());
}

LONG EraseObject(const Path& object) {
  // EraseTree counts a missing key as erased, so the caller learns of a missing object only
  // through this check.
  if (const LONG status = Exists(object)) return status;
  return Apply({{object, std::nullopt}});
}

// Turns the result of Exists round: a missing key is success and a found one an error, while other
// failures pass through unchanged.
LONG CheckUnused(const Path& object) {
  const LONG status = Exists(object);
  if (status == WQSP_ERR_KEY_NOT_FOUND) return ERROR_SUCCESS;
  return status ? status : WQSP_ERR_KEY_EXISTS;
}
