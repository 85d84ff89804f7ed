// What this process knows of the one-to-one messages it received, so that a message the service
// hands over twice goes the receive road once: it pushes a message as it comes and lists it again
// in the history pages of every sign-in, in either order, and gives it no id (so a message is
// known by its ReceivedMessageKey, which two messages of one second and text share: they are
// counted). A page is checked against the stored history and against what this process took in;
// a push against the pages read before it. Only what a later page can still list is kept: the
// pages span the last 60 days. Agent thread (no locking).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <map>

class ReceivedMessageTally {
 public:
  // A message of a page, or a push: its key and its time in seconds since the epoch.
  struct Message {
    QByteArray key;
    qint64 time = 0;
  };

  // Whether a pushed message is new: false when the pages read so far listed it as often as it
  // was pushed.
  bool takePush(const Message& message);

  // Of a page's messages, whether each is new: not held by the stored history (`stored`, how many
  // of each key it holds) and not listed or pushed before as often. What the page lists is known
  // from then on.
  QList<bool> takePage(const QList<Message>& page, const QHash<QByteArray, int>& stored);

  // Forgets the messages older than `time`, which no page asked from then on lists.
  void forgetBefore(qint64 time);

  // How many keys are kept.
  int size() const { return static_cast<int>(seen_.size()); }

 private:
  struct Seen {
    int pushed = 0;  // how many pushes of it came
    int known = 0;   // how many of it this process took in or found listed
  };

  Seen& seen(const Message& message);

  QHash<QByteArray, Seen> seen_;
  std::multimap<qint64, QByteArray> byTime_;  // each key of seen_ once, at its message's time
};
