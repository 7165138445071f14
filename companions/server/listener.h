// The server's pipe: accepts local clients and serves each on a thread of its own.
#pragma once

// Returns once clients can connect; they are served until the process ends. False when the pipe
// cannot be had, as when another program has taken its name.
bool StartListening();
