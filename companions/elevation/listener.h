// The server's pipe: accepts the panels of this machine and serves each on a thread of its own.
#pragma once

// Returns once clients can connect; they are served until the process ends. False when the pipe
// belongs to another program.
bool Listen();
