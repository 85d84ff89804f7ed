// Receiver of chat-history answers. The database thread calls these, once per count or page
// request; an implementation must outlive every request that names it.
#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>

#include "chat_history_records.h"

class IDbHandler : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual void onGetMsgCount(const int& msgCount, quint64 id) = 0;
  virtual void onGetMsgList(QList<MessageInfo>& msgList) = 0;
  virtual void onGetGrpMsgList(QList<GroupMessageInfo>& grpMsgList) = 0;
  // The received messages a friend's stored history holds from a time on, for the request
  // `requestId` the asker numbered; a receiver that never asks need not answer.
  virtual void onGetReceivedMsgs(quint64 requestId, QList<MessageInfo>& received) {
    Q_UNUSED(requestId)
    Q_UNUSED(received)
  }
};
