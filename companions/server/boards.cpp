#include "server/boards.h"

#include <algorithm>
#include <cwchar>

#include "q9ixatdx/results.h"
#include "server/layout.h"
#include "server/sets.h"
#include "server/values.h"

namespace {

// Values of a definition
const Text kIsDll = ToWide(kValueIsDll);
const Text kAdapter = ToWide(kValueAdapter);
const Text kPrimaryDriver = ToWide(kValuePrimaryDriver);
constexpr std::wstring_view kPlaceholders[] = {L"%i", L"%02i"};

// What Windows keeps in a driver's service key
const Text kDevices = L"Enum";
const Text kDeviceCount = L"Count";
const Text kFirstDevice = L"0";

// What a board's Ndi may hold
const Text kState = L"State";
const Text kConfigurations = L"Logical Configurations";
constexpr const wchar_t* kResources[] = {L"IRQConfig", L"MemConfig", L"IOConfig", L"DMAConfig"};

DWORD ToNumber(const Text& text) { return std::wcstoul(text.c_str(), nullptr, 10); }

// Whether `name` is `head`, a number and `tail`.
bool IsNumbered(std::wstring_view name, std::wstring_view head, std::wstring_view tail) {
  if (name.size() <= head.size() + tail.size()) return false;
  const auto digits = name.substr(head.size(), name.size() - head.size() - tail.size());
  return NameStartsWith(name, head) && SameName(name.substr(name.size() - tail.size()), tail) &&
         digits.find_first_not_of(L"0123456789") == digits.npos;
}

// A definition names one service, or with a placeholder a numbered service for each board.
LONG FindServices(const Text& deviceId, TextList* names) {
  const Key definition(kBoardDefinitions / deviceId);
  const Text wanted = definition.Find(kAdapter).value_or(definition.GetOrEmpty(kPrimaryDriver));
  if (!IsKeyName(wanted)) return ERROR_SUCCESS;

  for (const std::wstring_view placeholder : kPlaceholders) {
    const size_t at = wanted.find(placeholder);
    if (at == Text::npos) continue;
    const LONG status = ListKeys(kServices, names);
    std::erase_if(*names, [&](const Text& name) {
      return !IsNumbered(name, wanted.substr(0, at), wanted.substr(at + placeholder.size())) ||
             !SameName(Key(kServices / name / kNdi).Find(kDeviceId).value_or(deviceId), deviceId);
    });
    return status;
  }
  if (ToNumber(Key(kServices / wanted / kDevices).GetOrEmpty(kDeviceCount)) > 0)
    names->push_back(wanted);
  return ERROR_SUCCESS;
}

LONG AddBoardsOf(const Text& deviceId, Boards* boards) {
  const bool inLibrary = IsLibraryServed(deviceId);
  const Path parent = inLibrary ? kLibraryBoards / deviceId : kServices;
  TextList names;
  const LONG status = inLibrary ? ListKeys(parent, &names) : FindServices(deviceId, &names);
  for (const Text& name : names)
    boards->push_back({deviceId, parent / name, Key(parent / name / kNdi).GetOrEmpty(kBoardMap)});
  return status;
}

LONG FindBoard(const Text& deviceId, const Text& name, Board* board) {
  Boards boards;
  if (const LONG status = FindBoards(deviceId, &boards)) return status;
  const auto found = std::ranges::find_if(
      boards, [&](const Board& other) { return SameName(other.key.Name(), name); });
  if (found == boards.end()) return WQSP_ERR_KEY_NOT_FOUND;
  *board = *found;
  return ERROR_SUCCESS;
}

Text FreeNumber(const Boards& boards) {
  for (int number = 1;; ++number) {
    const Text text = std::to_wstring(number);
    if (std::ranges::find(boards, text, &Board::number) == boards.end()) return text;
  }
}

LONG StoreNumber(const Board& board) {
  if (kServices.Contains(board.key)) {
    if (const LONG status = SetNdiValue(board.key, kDeviceId, board.deviceId)) return status;
  }
  return SetNdiValue(board.key, kBoardMap, board.number);
}

TextList Describe(const Board& board) {
  const Key definition(kBoardDefinitions / board.deviceId);
  return {board.key.Name(),
          board.deviceId,
          definition.GetOrEmpty(kCpType),
          definition.Find(kHardwareId).value_or(board.deviceId),
          Key(board.key / kDevices).GetOrEmpty(kFirstDevice),
          board.number};
}

}  // namespace

// Exactly this text, as the library reads it.
bool IsLibraryServed(const Text& deviceId) {
  return Key(kBoardDefinitions / deviceId).GetOrEmpty(kIsDll) == ToWide(kTrue);
}

LONG FindBoards(const Text& deviceId, Boards* boards) {
  TextList definitions;
  if (const LONG status = ListKeys(kBoardDefinitions, &definitions)) return status;
  if (!deviceId.empty() && !HasName(definitions, deviceId)) return WQSP_ERR_KEY_NOT_FOUND;
  for (const Text& definition : definitions) {
    if (!deviceId.empty() && !SameName(definition, deviceId)) continue;
    if (const LONG status = AddBoardsOf(definition, boards)) return status;
  }
  return ERROR_SUCCESS;
}

Text ExpectedNumber(const Boards& boardsOfDefinition, const Board& board) {
  Boards numbered = boardsOfDefinition;
  for (Board& other : numbered) {
    if (other.number.empty()) other.number = FreeNumber(numbered);
    if (other.key == board.key) return other.number;
  }
  return FreeNumber(numbered);
}

Reply GetInstalledBoardAt(DWORD index) {
  Boards boards;
  if (const LONG status = FindBoards({}, &boards)) return status;
  if (index >= boards.size()) return ERROR_NO_MORE_ITEMS;
  const Board& board = boards[index];
  return Reply::Texts(Describe(board), ToNumber(Key(board.key / kNdi).GetOrEmpty(kState)));
}

Reply GetAvailableBoardAt(DWORD index) {
  TextList definitions;
  if (const LONG status = ListKeys(kBoardDefinitions, &definitions)) return status;
  for (const Text& deviceId : definitions) {
    const auto alias = Key(kBoardDefinitions / deviceId).Find(kAlias);
    if (!alias || index-- > 0) continue;
    Boards installed;
    if (const LONG status = AddBoardsOf(deviceId, &installed)) return status;
    return Reply::Texts({*alias, deviceId}, static_cast<DWORD>(installed.size()));
  }
  return ERROR_NO_MORE_ITEMS;
}

Reply GetBoardOfDefinitionAt(const Client* client, const Text& deviceId, DWORD index,
                             DWORD giveNumber) {
  Boards boards;
  if (const LONG status = FindBoards(deviceId, &boards)) return status;
  if (index >= boards.size()) return ERROR_NO_MORE_ITEMS;

  Board& board = boards[index];
  if (giveNumber && board.number.empty()) {
    if (!client->Has(kServices.Contains(board.key) ? Right::kInstall : Right::kChange))
      return ERROR_ACCESS_DENIED;
    board.number = FreeNumber(boards);
    if (const LONG status = StoreNumber(board)) return status;
  }
  return Reply::Texts({board.key.Name(), board.number, Key(board.key).GetOrEmpty(kDriverDesc)});
}

Reply GetBoardNumber(const Text& deviceId, const Text& boardName) {
  Board board;
  if (const LONG status = FindBoard(deviceId, boardName, &board)) return status;
  return board.number.empty() ? ERROR_FILE_NOT_FOUND : Reply::Texts({board.number});
}

Reply GetBoardInformation(DWORD kind, const Text& boardName, const Text& deviceId) {
  Board board;
  if (const LONG status = FindBoard(deviceId, boardName, &board)) return status;
  TextList information = Describe(board);
  information.push_back(Key(board.key).GetOrEmpty(kDriverDesc));
  return kind < information.size() ? Reply::TextAt(information, kind) : ERROR_INVALID_PARAMETER;
}

Reply GetBoardConfigurationAt(DWORD index, const Text& boardName, const Text& deviceId) {
  Board board;
  if (const LONG status = FindBoard(deviceId, boardName, &board)) return status;
  const Path configurations = board.key / kNdi / kConfigurations;
  const Reply name = GetNameAt(configurations, index);
  if (name.status) return name.status;

  const Key configuration(configurations / name.texts.front());
  TextList offered;
  for (const wchar_t* resource : kResources) offered.push_back(configuration.GetOrEmpty(resource));
  return configuration ? Reply::Texts(offered) : configuration.Status();
}
