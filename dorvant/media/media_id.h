// The media engine numbers users and rooms with a signed int, the service with 64 bits. An id
// that does not fit is refused at the engine's door: cut to 32 bits it would name another
// user's stream or another room.
#pragma once

#include <QString>
#include <QtGlobal>

#include <limits>

// The id as the engine takes it; false when it does not fit a signed int.
inline bool toMediaId(quint64 id, int* out) {
  if (id > static_cast<quint64>(std::numeric_limits<int>::max())) return false;
  *out = static_cast<int>(id);
  return true;
}

// The error line of a call refused for its id: the call's own failure line, and why.
inline QString idRefused(const QString& failed) {
  return failed + QStringLiteral(" (the id does not fit the media engine)");
}
