// What a server does when a client has started it: it lets go of its starter, and tells the
// clients that wait for it that its pipe is there.
#pragma once

#include <windows.h>

// The server outlives its starter, whose folder must stay deletable and whose output must end.
void LetGoOfStarter();

// As long as the start event exists, clients believe that a start is under way. So it is not kept.
void SignalReady();

// How a server's attempt to take its pipe ended.
enum class Listening { kStarted, kNameTaken, kFailed };

// After its first instance of the pipe could not be made, with `error`: whoever made the pipe first
// refuses us more instances, or has left no room for them. Any other failure is traced.
Listening FirstInstanceFailed(DWORD error);

// What a server that finds its name taken does: the clients that wait go to the pipe, and find out
// for themselves whom they trust. The server's exit code.
int LeaveThePipeToItsHolder();

// Serves until the process is ended, once the pipe is the server's; else its exit code.
int ServeOrLeave(Listening listening);
