#include "server/installation.h"

#include <algorithm>

#include "q9ixatdx/results.h"
#include "server/boards.h"
#include "server/layout.h"
#include "server/sets.h"
#include "server/transaction.h"
#include "server/values.h"

namespace {

const Text kOneSetOnly = ToWide(kValueOneLogDeviceOnly);
const Text kAnyUnit = ToWide(kAnyBoard);
constexpr size_t kLongestNameStem = 200;

// A parameter set or a default set, as far as it tells whose it is.
struct Summary {
  Text name, deviceId, unit, netTypes;
};
using Summaries = std::vector<Summary>;

LONG Summarize(const Path& family, Summaries* summaries) {
  TextList names;
  if (const LONG status = ListKeys(family, &names)) return status;
  for (const Text& name : names) {
    if (IsTemporary(name)) continue;
    const Key key(family / name);
    if (!key) return key.Status();
    summaries->push_back(
        {name, key.GetOrEmpty(kDeviceId), key.GetOrEmpty(kUnit), key.GetOrEmpty(kCpType)});
  }
  return ERROR_SUCCESS;
}

Summaries OfDefinition(Summaries summaries, const Text& deviceId) {
  std::erase_if(summaries, [&](const Summary& set) { return !SameName(set.deviceId, deviceId); });
  return summaries;
}

// All boards of such a definition use the same sets.
bool SharesSets(const Text& deviceId) {
  return SameName(Key(kBoardDefinitions / deviceId).GetOrEmpty(kOneSetOnly), ToWide(kTrue));
}

// Works out the changes that give boards their sets, so that they can be made all at once.
class SetPlan {
 public:
  LONG Load() {
    if (const LONG status = Summarize(kSetDefinitions, &m_defaults)) return status;
    return m_defaults.empty() ? ERROR_SUCCESS : Summarize(kSets, &m_sets);
  }

  // `siblings` are all boards of the board's definition.
  bool LacksSets(const Board& board, const Boards& siblings) const {
    return !OfDefinition(m_defaults, board.deviceId).empty() && SetsOf(board, siblings).empty();
  }

  LONG AddMissingSets(const Board& board, const Boards& siblings, const Text& hardwareId = {}) {
    const Summaries own = SetsOf(board, siblings);
    for (const Summary& definition : OfDefinition(m_defaults, board.deviceId)) {
      if (std::ranges::any_of(own, [&](const Summary& set) { return Serves(set, definition); }))
        continue;
      if (const LONG status = AddSet(definition, board, siblings, hardwareId)) return status;
    }
    return ERROR_SUCCESS;
  }

  Changes changes;

 private:
  // As in the library, a set that names no board is the first board's.
  Summaries SetsOf(const Board& board, const Boards& siblings) const {
    Summaries sets = OfDefinition(m_sets, board.deviceId);
    if (SharesSets(board.deviceId)) return sets;
    std::erase_if(sets, [&](const Summary& set) {
      return !SameName(set.unit.empty() ? siblings.front().key.Name() : set.unit, board.key.Name());
    });
    return sets;
  }

  static bool Serves(const Summary& set, const Summary& definition) {
    const auto origin = Key(kSets / set.name / kNdi).Find(kDefLogDevice);
    return origin ? SameName(*origin, definition.name)
                  : SameName(set.netTypes, definition.netTypes);
  }

  // The definition's name and the board's number, or a higher one: no set is ever overwritten.
  Text FreeSetName(const Text& definition, const Text& boardNumber) const {
    for (unsigned long number = std::wcstoul(boardNumber.c_str(), nullptr, 10);; ++number) {
      const Text name = number == 1 ? definition
                                    : definition.substr(0, kLongestNameStem) + L"<Board " +
                                          std::to_wstring(number) + L'>';
      if (std::ranges::none_of(m_sets,
                               [&](const Summary& set) { return SameName(set.name, name); }))
        return name;
    }
  }

  LONG AddSet(const Summary& definition, const Board& board, const Boards& siblings,
              const Text& hardwareId) {
    const bool shared = SharesSets(board.deviceId);
    const Text name = FreeSetName(definition.name, shared ? L"1" : ExpectedNumber(siblings, board));
    const Text unit = shared ? kAnyUnit : board.key.Name();

    Tree set;
    if (const LONG status = CheckUnused(kSets / name)) return status;
    if (const LONG status = ReadNewSet(kSetDefinitions / definition.name, &set)) return status;
    set.Set(Value::OfText(kUnit, unit));
    if (!hardwareId.empty()) set.Set(Value::OfText(kHardwareId, hardwareId));
    changes.push_back({kSets / name, std::move(set)});
    m_sets.push_back({name, board.deviceId, unit, definition.netTypes});
    return ERROR_SUCCESS;
  }

  Summaries m_defaults, m_sets;
};

Boards SiblingsOf(const Board& board, Boards all) {
  std::erase_if(all, [&](const Board& other) { return other.deviceId != board.deviceId; });
  return all;
}

LONG PlanLackingSets(SetPlan* plan) {
  Boards boards;
  if (const LONG status = FindBoards({}, &boards); status || boards.empty()) return status;
  if (const LONG status = plan->Load()) return status;
  for (const Board& board : boards) {
    const Boards siblings = SiblingsOf(board, boards);
    if (!plan->LacksSets(board, siblings)) continue;
    if (const LONG status = plan->AddMissingSets(board, siblings)) return status;
  }
  return ERROR_SUCCESS;
}

LONG FindLibraryBoards(const Text& deviceId, Boards* boards) {
  if (const LONG status = FindBoards(deviceId, boards)) return status;
  return IsLibraryServed(deviceId) ? ERROR_SUCCESS : ERROR_NOT_SUPPORTED;
}

// The device id without its star, and the lowest count that is free: VRMA010_1.
Path NewInstanceKey(const Text& deviceId) {
  const Text stem = deviceId.substr(deviceId.starts_with(L'*') ? 1 : 0, kLongestNameStem);
  for (int count = 1;; ++count) {
    const Path key = kLibraryBoards / deviceId / (stem + L'_' + std::to_wstring(count));
    if (CheckUnused(key) != WQSP_ERR_KEY_EXISTS) return key;
  }
}

LONG PlanHardwareId(const Text& deviceId, const Text& hardwareId, Changes* changes) {
  Summaries sets;
  if (const LONG status = Summarize(kSets, &sets)) return status;
  for (const Summary& summary : OfDefinition(sets, deviceId)) {
    Tree set;
    if (const LONG status = ReadTree(kSets / summary.name, &set)) return status;
    if (set.GetOrEmpty(kHardwareId) == hardwareId) continue;
    set.Set(Value::OfText(kHardwareId, hardwareId));
    changes->push_back({kSets / summary.name, std::move(set)});
  }
  return ERROR_SUCCESS;
}

}  // namespace

LONG InstallBoard(const Text& deviceId) {
  Boards boards;
  if (const LONG status = FindLibraryBoards(deviceId, &boards)) return status;
  const Board& board = boards.emplace_back(Board{deviceId, NewInstanceKey(deviceId), {}});

  SetPlan plan;
  if (const LONG status = plan.Load()) return status;
  if (const LONG status = plan.AddMissingSets(board, boards)) return status;

  Tree instance;
  const Text description = Key(kBoardDefinitions / deviceId).Find(kAlias).value_or(deviceId);
  instance.Set(Value::OfText(kDriverDesc, description));
  plan.changes.push_back({board.key, std::move(instance)});
  return Apply(plan.changes);
}

LONG RemoveBoard(const Text& deviceId, const Text& boardName) {
  Boards boards;
  Summaries sets;
  const Path instance = kLibraryBoards / deviceId / boardName;
  if (const LONG status = FindLibraryBoards(deviceId, &boards)) return status;
  if (const LONG status = Exists(instance)) return status;
  if (const LONG status = Summarize(kSets, &sets)) return status;

  Changes changes = {{instance, std::nullopt}};
  const bool isLast = boards.size() == 1;
  for (const Summary& set : OfDefinition(sets, deviceId)) {
    if (SameName(set.unit, boardName) || (isLast && SameName(set.unit, kAnyUnit)))
      changes.push_back({kSets / set.name, std::nullopt});
  }
  return Apply(changes);
}

bool AnyBoardLacksSets() {
  SetPlan plan;
  PlanLackingSets(&plan);
  return !plan.changes.empty();
}

LONG CreateLackingSets() {
  SetPlan plan;
  if (const LONG status = PlanLackingSets(&plan)) return status;
  return Apply(plan.changes);
}

LONG UpdateSetsOfDefinition(const Text& deviceId, const Text& hardwareId) {
  Boards boards;
  SetPlan plan;
  if (const LONG status = FindBoards(deviceId, &boards)) return status;
  if (const LONG status = plan.Load()) return status;
  for (const Board& board : boards) {
    if (const LONG status = plan.AddMissingSets(board, boards, hardwareId)) return status;
  }
  if (!hardwareId.empty()) {
    if (const LONG status = PlanHardwareId(deviceId, hardwareId, &plan.changes)) return status;
  }
  return Apply(plan.changes);
}
