// Finds the handler of a request, and runs it if the request is sound and its sender has the right.
#pragma once

#include "server/client.h"
#include "server/reply.h"

// Both may be called from any thread; the server does one thing at a time.
Reply Answer(MessageReader* request, Client* client);
void Forget(const Client* client);

// The answer to a message that begins with `code` and is not a sound request.
Reply RefusalOf(BYTE code);
