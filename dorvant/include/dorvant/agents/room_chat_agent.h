// The chat of a live room. Lives on the agent thread: its request functions are signals queued
// to its own slots there; answers arrive as queued signals of the chat and group hubs.
//
// Public messages go to the room's message group: the chat form reports nothing, the show form
// is answered once with sig_onSendGroupMsg. Received room messages (group type 1) are split into
// the font header (up to and including the first "}") and the text. Private messages between
// room members travel as one-to-one messages of kind 100 through the receiver's message
// server: each waits, in order, for the receiver's address, then goes out and is answered once
// with sig_onSendShowPrivateChatMessage (the server's answer, a time-out, or kRequestNotSent
// when it could not leave); when the look-up of the address fails, with that failure, and when
// its answer leaves the receiver out, with kRequestUserNotFound. Managers' broadcasts go to the
// current room.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/group_records.h"
#include "dorvant/records/im_records.h"
#include "dorvant/records/room_chat_records.h"
#include "dorvant/records/room_converted_records.h"
#include "dorvant/records/room_requests.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class BuddyAgent;
class ChatSigSender;
class GroupChatSigSender;
class KorvoCommonHolder;
class QThread;
class RoomAgent;
struct RecvGroupMsgRequest_t;
struct Result_t;

// Where the room chat agent reaches the service, the hubs, the online states and the room;
// null ones are today's.
struct RoomChatAgentCollaborators {
  KorvoCommonHolder* korvo = nullptr;
  ChatSigSender* chatHub = nullptr;
  GroupChatSigSender* groupHub = nullptr;
  BuddyAgent* buddies = nullptr;  // null: the facade's
  RoomAgent* room = nullptr;      // null: the facade's
};

class DORVANT_EXPORT RoomChatAgent : public QObject {
  Q_OBJECT
 public:
  // home: the thread the agent lives on; null for the agent thread. The collaborators must
  // outlive the agent.
  explicit RoomChatAgent(RoomChatAgentCollaborators collaborators = RoomChatAgentCollaborators(),
                         QThread* home = nullptr);

 signals:
  // Requests (any thread).
  void sendShowPublicChatMsg(SendGroupMsgRequest request);
  void sendShowPublicMessage(Vy_SendShowGroupMessage request);
  void sendShowPrivateMessage(qulonglong fromId, qulonglong toUserId, QString conntent);
  void sendBroadcastRequest(SetBroadcastRequest request);

  // Results.
  void sig_onSendGroupMsg(Vy_Response_SendShowGroupMessage response);
  void sig_onNotifyRecvGroupMsg(GroupTextMessageNotify notify);
  void sig_onSendShowPrivateChatMessage(Vy_ChatResult result, Vy_SendMsgRequest request);
  void sig_recvPrivateMessage(Vy_RecvMsgData message);
  void sig_onSetBroadcast();
  void sig_onNotifySetBroadcast(SetBroadcastNotify notify);

 private slots:
  void slot_sendShowPublicChatMsg(SendGroupMsgRequest request);
  void slot_sendShowPublicMessage(Vy_SendShowGroupMessage request);
  void slot_sendShowPrivateMessage(qulonglong fromId, qulonglong toUserId, QString conntent);
  void slot_showUserOnlineStateInfo(Vy_UserOnlineStateInfo state);
  void slot_showUserOnlineStateNotFound(quint64 userId);
  void slot_stateRequestFailed(Vy_ChatResult result, QVariant request);
  void slot_sendMessageResponse(int cseq, Vy_ChatResult result);
  void slot_requestFailed(int cmd, int cseq, int code);
  void slot_recvMessage(Vy_RecvMsgData message);
  void slot_sendBroadcastRequest(SetBroadcastRequest request);
  void slot_onSetBroadcast(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifySetBroadcast(QVariant res, int err_no, QString err_msg);

 private:
  // The group hub's records belong to the signalling interface, which views never see: these
  // two are reached through the connections, not as slots.
  void slot_onSendGroupMsg(int cseq, const Result_t& result);
  void slot_onNotifyRecvGroupMsg(const RecvGroupMsgRequest_t& message);

  struct PrivateMessage {
    quint64 fromId = 0;
    QString text;
  };

  void initConnect(ChatSigSender& chatHub, GroupChatSigSender& groupHub);
  BuddyAgent* buddies() const;
  RoomAgent* room() const;
  static Vy_SendMsgRequest privateRequest(const PrivateMessage& message, quint64 receiverId);
  void answerPublicMessage(const Vy_SendShowGroupMessage& request, int code, const QString& text);
  // Answers every message waiting for the receiver's address with the result, and forgets them.
  void failWaiting(quint64 receiverId, const Vy_ChatResult& result);
  void sendPrivateMessage(const Vy_SendMsgRequest& request);
  // Reports a room private message's result once, when its entry is still kept.
  void answerPrivateMessage(int cseq, const Vy_ChatResult& result);

  KorvoCommonHolder& korvo_;
  BuddyAgent* const buddies_;
  RoomAgent* const room_;
  // Private messages waiting for their receiver's address, per receiver, oldest first.
  QHash<quint64, QList<PrivateMessage>> waiting_;
};
