// Rules the room's ranking lists share.
#pragma once

#include <QString>

// A nickname from a room answer or push: trimmed, and the user number written in decimal when
// nothing is left. Shown as text, never as markup.
inline QString shownNickname(const QString& nickname, const QString& number) {
  const QString trimmed = nickname.trimmed();
  return trimmed.isEmpty() ? number : trimmed;
}

// How many entries of an answer are read: its count field, but never past the entries that came.
template <typename List>
int entriesToRead(int count, const List& entries) {
  return qBound(0, count, entries.size());
}
