#include "server/parameters.h"

#include <algorithm>

#include "q9ixatdx/results.h"
#include "server/layout.h"
#include "server/transaction.h"
#include "server/values.h"

namespace {

const Text kBusParam = L"busparam";
const Text kBaudRate = L"baudrate";
const Text kEnum = L"enum";

// A set stores a bus profile as its place in this row.
constexpr const wchar_t* kProfileNames[] = {L"DP", L"STD", L"UNI", L"USER"};

Text ProfileCode(const Text& profile) {
  for (size_t code = 0; code < std::size(kProfileNames); ++code) {
    if (SameName(profile, kProfileNames[code])) return std::to_wstring(code);
  }
  return profile;
}

// The keys that describe the parameter, the most specialised first.
LONG FindDescriptions(const Path& setPath, const Text& parameter, std::vector<Path>* found) {
  const Key set(setPath);
  if (!set) return set.Status();
  const auto consider = [&](const Path& folder, const Text& definition) {
    const Path description = folder / definition / kParams / parameter;
    if (IsKeyName(definition) && Key(description)) found->push_back(description);
  };
  consider(kBoardDefinitions, set.GetOrEmpty(kDeviceId));
  for (const Text& type : NetTypesIn(set.GetOrEmpty(kCpType))) consider(kNetTypeDefinitions, type);
  return found->empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

// The values 0, 1, 2 and so on, up to the first gap.
TextList NumberedValues(const Path& path) {
  const Key key(path);
  TextList items;
  while (const auto item = key.Find(std::to_wstring(items.size()))) items.push_back(*item);
  return items;
}

// They stand in the description itself, or else in the last of its subkeys enum, enum2, enum3...
TextList ChoicesOf(const Path& description) {
  TextList choices = NumberedValues(description);
  if (!choices.empty() || !Key(description / kEnum)) return choices;
  Path last = description / kEnum;
  for (int number = 2;; ++number) {
    const Path next = description / (kEnum + std::to_wstring(number));
    if (!Key(next)) return NumberedValues(last);
    last = next;
  }
}

// A choice is a value, a slash and the text that is shown for it.
bool Offers(const TextList& choices, const Text& choice) {
  const auto valueOf = [](const Text& item) { return item.substr(0, item.find(L'/')); };
  return std::ranges::find(choices, valueOf(choice), valueOf) != choices.end();
}

// The choices of each description that has any.
LONG FindChoices(const Path& set, const Text& parameter, std::vector<TextList>* lists) {
  std::vector<Path> descriptions;
  if (const LONG status = FindDescriptions(set, parameter, &descriptions)) return status;
  for (const Path& description : descriptions) {
    if (TextList choices = ChoicesOf(description); !choices.empty()) lists->push_back(choices);
  }
  if (lists->empty()) lists->emplace_back();
  return ERROR_SUCCESS;
}

void TakeOn(const Tree& collection, Tree* set) {
  for (const Value& value : collection.values) set->Set(value);
  for (const Tree& parameter : collection.subKeys) {
    if (const Tree* inner = parameter.FindSubKey(set->GetOrEmpty(parameter.name)))
      TakeOn(*inner, set);
  }
}

// Gives `set` the collection of its parameter's value from the first network type that has one.
LONG TakeOnCollection(const Text& netTypes, const Text& parameter, Tree* set) {
  Text value = set->GetOrEmpty(parameter);
  if (SameName(parameter, kBusParam)) value = ProfileCode(value);
  if (!IsKeyName(value)) return WQSP_ERR_KEY_NOT_FOUND;
  for (const Text& type : NetTypesIn(netTypes)) {
    Tree collection;
    const LONG status =
        ReadTree(kNetTypeDefinitions / type / kParams / parameter / value, &collection);
    if (status == ERROR_SUCCESS) TakeOn(collection, set);
    if (status != WQSP_ERR_KEY_NOT_FOUND) return status;
  }
  return WQSP_ERR_KEY_NOT_FOUND;
}

}  // namespace

Reply GetDescriptionValue(const Path& set, const Text& parameter, const Text& name) {
  std::vector<Path> descriptions;
  if (const LONG status = FindDescriptions(set, parameter, &descriptions)) return status;
  return FirstFound(descriptions, [&](const Path& key) { return GetValue(key, name); });
}

Reply ListSpecializedChoices(const Path& set, const Text& parameter, DWORD capacity) {
  std::vector<TextList> lists;
  if (const LONG status = FindChoices(set, parameter, &lists)) return status;
  return Reply::List(lists.front(), capacity);
}

Reply ListCommonChoices(const Path& set, const Text& parameter, DWORD capacity) {
  std::vector<TextList> lists;
  if (const LONG status = FindChoices(set, parameter, &lists)) return status;
  TextList common = lists.front();
  for (const TextList& choices : lists)
    std::erase_if(common, [&](const Text& choice) { return !Offers(choices, choice); });
  return Reply::List(std::move(common), capacity);
}

Reply GetChoiceAt(const Path& definition, const Text& parameter, DWORD index) {
  const Path description = definition / kParams / parameter;
  if (const LONG status = Exists(description)) return status;
  return Reply::TextAt(ChoicesOf(description), index);
}

LONG CollectionExists(const Path& netType, const Text& parameter, const Text& value) {
  return Exists(netType / kParams / parameter /
                (SameName(parameter, kBusParam) ? ProfileCode(value) : value));
}

LONG ApplyCollection(const Path& set, const Text& netTypes, const Text& parameter) {
  Tree content;
  if (const LONG status = ReadTree(set, &content)) return status;
  if (!content.FindValue(parameter)) return ERROR_FILE_NOT_FOUND;
  if (const LONG status = TakeOnCollection(netTypes, parameter, &content)) return status;
  return Apply({{set, content}});
}

LONG SetBusProfile(const Path& set, const Text& profile) {
  Tree content;
  if (const LONG status = ReadTree(set, &content)) return status;
  content.Set(Value::OfText(kBusParam, ProfileCode(profile)));
  // A profile without a collection leaves the other parameters to the user.
  const LONG status = TakeOnCollection(content.GetOrEmpty(kCpType), kBusParam, &content);
  return status && status != WQSP_ERR_KEY_NOT_FOUND ? status : Apply({{set, content}});
}

Reply GetBusProfileAt(const Path& netType, DWORD index) {
  if (const LONG status = Exists(netType)) return status;
  TextList profiles;
  if (const LONG status = ListKeys(netType / kParams / kBusParam, &profiles)) return status;
  std::erase_if(profiles, [](const Text& name) { return NameStartsWith(name, kEnum); });
  return Reply::TextAt(profiles, index);
}

Reply GetBaudRateAt(const Path& netType, const Text& profile, DWORD index) {
  const Path collection = netType / kParams / kBusParam / ProfileCode(profile);
  if (const LONG status = Exists(collection)) return status;
  return GetNameAt(collection / kBaudRate, index);
}
