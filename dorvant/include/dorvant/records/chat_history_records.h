// One stored one-to-one or group message as a history page returns it. Plain values,
// copied across threads in queued signals.
#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

struct MessageInfo {
  quint64 friendID = 0;
  QString friendName;
  bool sendOrRecv = false;  // true: the signed-in user sent it
  int type = 0;             // message kind: 0 text, 1 picture, 2 voice, 100 private room message
  QString content;
  QDateTime thenTime;  // to the second
};

struct GroupMessageInfo {
  quint64 groupID = 0;  // the group the page was asked for
  quint64 userID = 0;   // the sender
  QString userName;
  int type = 0;
  QString content;
  QDateTime thenTime;
};

Q_DECLARE_METATYPE(MessageInfo)
Q_DECLARE_METATYPE(GroupMessageInfo)
