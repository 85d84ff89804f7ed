// The SHA-256 of a file, as lowercase hex. OpenSSL's uses the processor's hashing instructions
// where there are any, several times faster on an update archive than a portable implementation;
// but its library is large, and loading it with the client cost the start to the login window
// several milliseconds for a digest wanted only when an update comes. It is loaded at the first
// digest; without it Qt's own SHA-256 gives the same digest. Any thread.
#pragma once

#include <QByteArray>

class QFile;

// Empty when the file does not read.
QByteArray sha256HexOf(QFile& file);
