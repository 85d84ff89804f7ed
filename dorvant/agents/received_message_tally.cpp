/*
 * Counts for each key how often it was pushed and how often it is already known, and calls a
 * message new when its count goes beyond that.
 */
#include "received_message_tally.h"

#include <QtGlobal>

ReceivedMessageTally::Seen& ReceivedMessageTally::seen(const Message& message) {
  auto found = seen_.find(message.key);
  if (found != seen_.end()) return *found;
  byTime_.emplace(message.time, message.key);
  return *seen_.insert(message.key, Seen());
}

bool ReceivedMessageTally::takePush(const Message& message) {
  Seen& entry = seen(message);
  ++entry.pushed;
  // After a page listed a key twice, two pushes return false and the third returns true.
  if (entry.pushed <= entry.known) return false;
  entry.known = entry.pushed;
  return true;
}

QList<bool> ReceivedMessageTally::takePage(const QList<Message>& page, const QHash<QByteArray, int>& stored) {
  QList<bool> fresh;
  fresh.reserve(page.size());
  QHash<QByteArray, int> listed;  // of each key, how many the page listed so far
  for (const Message& message : page) {
    const int count = ++listed[message.key];
    // With one stored and two listed, the first is old and the second new.
    fresh.append(count > qMax(stored.value(message.key), seen(message).known));
  }
  for (auto it = listed.constBegin(); it != listed.constEnd(); ++it) {
    Seen& entry = seen_[it.key()];
    entry.known = qMax(entry.known, it.value());
  }
  return fresh;
}

void ReceivedMessageTally::forgetBefore(qint64 time) {
  while (!byTime_.empty() && byTime_.begin()->first < time) {
    seen_.remove(byTime_.begin()->second);
    byTime_.erase(byTime_.begin());
  }
}
