// The server's pipe: accepts local clients and serves each on a thread of its own.
#pragma once

enum class Listening { kStarted, kNameTaken, kFailed };

// Returns once clients can connect; they are served until the process ends. kNameTaken when
// another process has the pipe already.
Listening StartListening();
