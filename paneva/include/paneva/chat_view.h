// The view behind one one-to-one chat window: sends text, pictures and voice to its friend,
// reads the stored conversation page by page, and turns the answers to its sends into display
// records. UI thread; the agents' answers arrive queued, and every chat view hears every
// answer: each keeps those to its own friend (all 64 bits of the id).
//
// A sent message is drawn only when the server's answer comes: delivered (code and local
// failure flag both 0), it is stored in the history and emitted as a display record; any other
// answer stores nothing and is told with sig_sendMsgFailed. Each send takes the friend's
// message server from the buddy agent as it is then; a friend the agent does not know is sent
// nothing (sig_sendMsgFailed at once, code kRequestUserNotFound).
#pragma once

#include "dorvant/records/chat_history_records.h"
#include "dorvant/records/im_records.h"
#include "gearbin/chat_content.h"
#include "paneva/paneva_export.h"

#include <QList>
#include <QObject>
#include <QString>

class BuddyAgent;
class ChatAgent;

class PANEVA_EXPORT ChatView : public QObject {
  Q_OBJECT
 public:
  ChatView(quint64 friendId, QObject* parent);
  ~ChatView() override;

  // The first text is not used. content: the chat text with its font header.
  void sendText(QString, QString content);
  void sendPicture(QString, QString filePath);
  // A recorded WAV file and its length.
  void sendSound(QString, QString filePath, int seconds);
  // Answered by sig_onGetDBMessageCount.
  void getDBMessageCount();
  // Pages count from 1, oldest first; answered by sig_onGetDBMessages.
  void getDBMessages(int page, int count);
  // The friend as the buddy agent knows him now (as he was when the view was made, and false,
  // when he is no longer a friend).
  bool getFriendBaseInfo(Vy_FriendBaseInfoData& out);

 signals:
  // The friend's state, remark or card changed (getFriendBaseInfo tells him as he is now).
  void sig_friendChanged();
  void sig_sendTextMsg(ChatContentInfo contentInfo);
  void sig_sendPictureMsg(ChatPicInfo chatPicInfo);
  void sig_sendSoundMsg(ChatVoiceInfo chatVoiceInfo);
  // A send to this friend that was not delivered: nothing was drawn or stored.
  void sig_sendMsgFailed(Vy_ChatResult result, Vy_SendMsgRequest request);
  // Every count the chat agent answers, whatever its friend.
  void sig_onGetDBMessageCount(int count, quint64 id);
  // A page asked by this view: this friend's rows, or empty.
  void sig_onGetDBMessages(QList<MessageInfo> page);

 private slots:
  void slot_recvSendMessageResponse(Vy_ChatResult response, Vy_SendMsgRequest requestData);
  void slot_onGetDBMessages(quint64 friendId, QList<MessageInfo> page);

 private:
  void send(int kind, const QString& content, int seconds);
  QString selfDisplayName() const;

  ChatAgent* m_pChatAgent = nullptr;
  BuddyAgent* m_pBuddyAgent = nullptr;
  const quint64 m_friendId;
  Vy_FriendBaseInfoData m_friendInfo;  // as the view was made
  bool m_friendFound = false;
};
