// The chat agents' history receiver: turns each answer into a signal. The callbacks run on
// the database thread; the agents connect the signals queued to the agent thread, and the
// pages are copied into them.
#pragma once

#include "idb_handler.h"

class ChatDbHandler : public IDbHandler {
  Q_OBJECT
 public:
  explicit ChatDbHandler(QObject* parent = nullptr);

  void onGetMsgCount(const int& msgCount, quint64 id) override;
  void onGetMsgList(QList<MessageInfo>& msgList) override;
  void onGetGrpMsgList(QList<GroupMessageInfo>& grpMsgList) override;
  void onGetReceivedMsgs(quint64 requestId, QList<MessageInfo>& received) override;

 signals:
  void sig_onGetMsgCount(int msgCount, quint64 groupId);
  void sig_onGetMsgList(QList<MessageInfo> msgList);
  void sig_onGetGrpMsgList(QList<GroupMessageInfo> grpMsgList);
  void sig_onGetReceivedMsgs(quint64 requestId, QList<MessageInfo> received);
};
