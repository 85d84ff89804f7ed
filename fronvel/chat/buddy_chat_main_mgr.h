// One one-to-one chat window per friend: opened (shown or kept hidden) and closed here, and the
// automatic replies' turns: the replies walk one list for every window, and a friend is answered
// once until the user's own state changes or the user writes to him. UI thread; created on first use, never deleted.
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

#include "fronvel/fronvel_export.h"

class BuddyChatMain;

class FRONVEL_EXPORT BuddyChatMainMgr : public QObject {
  Q_OBJECT

 public:
  static BuddyChatMainMgr* instance();

  // The friend's window, made when there is none; shown normal and activated, or hidden.
  BuddyChatMain* open(quint64 friendId, bool show);
  bool hasWidget(quint64 friendId) const;
  // The session ended: every window goes, and the automatic replies start afresh.
  void closeAll();
  bool isWidgetVisible(quint64 friendId) const;

  // Whether the friend may be answered automatically now (then not again until the own state
  // changes), and which reply of `count` comes next.
  bool takeAutoReplyTurn(quint64 friendId);
  int nextAutoReply(int count);

 public slots:
  void slot_close(quint64 friendId);
  // The user's own online state changed: every friend may be answered again.
  void slot_ownStateChanged();
  // The user wrote to the friend himself: the friend may be answered again.
  void slot_userWrote(quint64 friendId);

 private:
  BuddyChatMainMgr() = default;

  QHash<quint64, BuddyChatMain*> windows_;
  QSet<quint64> answered_;
  int replyCounter_ = 0;
};
