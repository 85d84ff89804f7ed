// Hub of chat-group answers and events: emitted on the signalling client's callback
// thread, queued to the group notifications (UI thread) and the room chat agent.
// Incomplete: carries only the broadcast answers so far; the group answers and events,
// whose records come from the signalling interface, are still to be added.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class GroupChatSigSender : public QObject {
  Q_OBJECT
 public:
  static GroupChatSigSender* instance();

 signals:
  void sig_onSetBroadcast(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifySetBroadcast(QVariant res, int err_no, QString err_msg);

 private:
  GroupChatSigSender() = default;
};
