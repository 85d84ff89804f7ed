// The entries of the audience list's context menu on one member: forbid or allow talking and
// typing, give a role, put on the microphone queue, reject or allow the member's text and voice
// messages, add as a friend, join a chat group. No state: each entry reads the agents' copies
// and queues one request, emits one room agent signal (the audience list view keeps the reject
// lists) or, for a queue that cannot take the member, a line for the public chat. Caller's
// thread.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>

class STAGERY_EXPORT AudienceMenuView : public QObject {
  Q_OBJECT
 public:
  // The most members the microphone queue holds.
  static constexpr int kMicQueueLimit = 10;

  explicit AudienceMenuView(QObject* parent = nullptr);

  void forbidTalk(quint64 userId);
  void forbidType(quint64 userId);
  void allowTalk(quint64 userId);
  void allowType(quint64 userId);
  void setTourist(quint64 userId);
  void setVIP(quint64 userId);
  void setR(quint64 userId);
  void setMA(quint64 userId);
  void setVP(quint64 userId);
  // Sends the role change with the own user's gender and VIP level.
  void setChannelManager(quint64 userId, int level, int action);
  void rejectWordMsg(quint64 userId);
  void allowWordMsg(quint64 userId);
  void rejectVoiceMsg(quint64 userId);
  void allowVoiceMsg(quint64 userId);
  // Asks for the member to be put on the queue, unless the queue is full (a warning line) or
  // holds the member already (a line saying so); a user not in the audience is ignored.
  void addToMicOrder(quint64 userId);
  void addFriend(quint64 userId);
  bool existFriend(quint64 userId);
  void joinGroup(quint64 groupId);
};
