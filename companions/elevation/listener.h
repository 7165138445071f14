// The server's pipe: accepts the panels of this machine and serves each on a thread of its own.
#pragma once

#include "common/started_server.h"

// Returns once clients can connect; they are served until the process ends. kNameTaken when the
// pipe belongs to another program.
Listening Listen();
