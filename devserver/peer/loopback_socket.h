// The socket steps that the stand-in servers share: a listener on 127.0.0.1, its port, accepting
// a client, and writing a whole buffer without raising SIGPIPE.
#pragma once

#include <cstddef>

namespace devserver {

// Listens on 127.0.0.1:port (0 lets the kernel pick). Throws std::runtime_error when it cannot.
int OpenLoopbackListener(int port);
// The port a bound socket has.
int LocalPort(int fd);
// The next client of the listener, with Nagle's delay off; -1 when there is none.
int AcceptClient(int listen_fd);
// Writes all of data; false when the client went away or stopped reading first (its close is
// seen on read).
bool SendAll(int fd, const char* data, size_t size);

}  // namespace devserver
