// The installed boards, and the requests that tell of them.
#pragma once

#include "server/client.h"
#include "server/reply.h"

struct Board {
  Text deviceId;
  Path key;     // a library's instance or a driver's service; its name is the board's name
  Text number;  // empty until the library has numbered the board
};
using Boards = std::vector<Board>;

bool IsLibraryServed(const Text& deviceId);

// The boards of one definition, or of all for an empty device id. Nothing is kept between calls.
LONG FindBoards(const Text& deviceId, Boards* boards);

// The number of the board or, if it has none, the one that numbering all boards in order gives it.
Text ExpectedNumber(const Boards& boardsOfDefinition, const Board& board);

Reply GetInstalledBoardAt(DWORD index);
Reply GetAvailableBoardAt(DWORD index);
Reply GetBoardOfDefinitionAt(const Client* client, const Text& deviceId, DWORD index,
                             DWORD giveNumber);
Reply GetBoardNumber(const Text& deviceId, const Text& boardName);

// An empty device id stands for the first definition that has a board of this name.
Reply GetBoardInformation(DWORD kind, const Text& boardName, const Text& deviceId);
Reply GetBoardConfigurationAt(DWORD index, const Text& boardName, const Text& deviceId);
