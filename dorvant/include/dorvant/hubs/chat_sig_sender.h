// Hub of one-to-one messages and history answers: emitted on the signalling client's
// callback thread, queued to the chat agent and the room chat agent.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/im_records.h"

#include <QObject>

class DORVANT_EXPORT ChatSigSender : public QObject {
  Q_OBJECT
 public:
  // The library's hub; tests make hubs of their own.
  static ChatSigSender* instance();
  ChatSigSender() = default;

 signals:
  void sig_RecvMsg_RecvMessage(Vy_RecvMsgData message);
  void sig_onSendChatMessage(int cseq, Vy_ChatResult result);
  void sig_GetHistoryMessageCountResponse(int cseq, Vy_HistoryMessageCountResponse response);
  void sig_GetHistoryMessageResponse(int cseq, Vy_HistoryMessageResponse response);

  // A request of cmd under cseq failed without an answer: code is kRequestTimedOut or
  // kRequestNotSent (dorvant/records/im_records.h). The agent that sent it answers it as failed.
  void sig_requestFailed(int cmd, int cseq, int code);
};
