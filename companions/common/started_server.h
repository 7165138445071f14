// What a server does when a client has started it: it lets go of its starter, and tells the
// clients that wait for it that its pipe is there.
#pragma once

// The server outlives its starter, whose folder must stay deletable and whose output must end.
void LetGoOfStarter();

// As long as the start event exists, clients believe that a start is under way. So it is not kept.
void SignalReady();
