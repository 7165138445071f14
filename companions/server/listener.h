// The server's pipe: accepts local clients and serves each on a thread of its own.
#pragma once

#include "common/started_server.h"

// Returns once clients can connect; they are served until the process ends. kNameTaken when
// another process has the pipe already.
Listening StartListening();
