// The room's private chat pane: the current whisper partner (none when a room is entered or
// left) and the HTML lines of private messages, received ones and the user's own once the service took them. Messages
// of users the own user rejected (the rejected-text list) are dropped. Each line names its sender by the nickname the
// room's audience knows (the own one for own lines; a sender it does not know by his number), escaped like the message.
//
// One per process (instance()), made on the UI thread by its first caller and never deleted; its
// slots run there. The partner may be read from any thread (under the lock); the partner signal
// goes out after the lock is released.
#pragma once

#include "dorvant/records/im_records.h"
#include "service_records/user_info_datas_def.h"
#include "stagery/stagery_export.h"

#include <QMutex>
#include <QObject>
#include <QString>

class STAGERY_EXPORT PrivateChatDisplayView : public QObject {
  Q_OBJECT
 public:
  static PrivateChatDisplayView* instance();

  quint64 getCurPirvateChatUser();
  void setCurPirvateChatUser(quint64 userId);
  // True, with the record, when the user is in the room's audience.
  bool getUserInfoByID(SHOW_USER_INFO& info, quint64 userId);
  // Sends `second` followed by `first` to the user as one text.
  void sendPrivateMsg(quint64 toUserId, QString first, QString second);

 signals:
  // Always true, with the partner's nickname or the prompt to choose one.
  void sig_showPrivateNickName(bool, QString);
  void sig_recvPrivateMsg(QString privateChatData, QString strNickName);
  void sig_recvPrivateMsg();
  void sig_setCurPrivateChatUser(qulonglong userID);
  // A line asked for through the hub; empty for a user not in the room.
  void sig_showPrivateChatHtml(QString html);

 private slots:
  void slot_recvPrivateMessage(Vy_RecvMsgData msgData);
  void slot_onSendShowPrivateChatMessage(Vy_ChatResult result, Vy_SendMsgRequest request);
  void slot_showSendPrivateMsg(qulonglong userID);
  void slot_ShowPrivateChatMsg(qulonglong nUserId, QString msg);
  void slot_forgetPartner();

 private:
  PrivateChatDisplayView();
  // The line of a private message and the nickname it names.
  void showMessage(const QString& text, bool own, QString nickname, quint64 partner);

  static PrivateChatDisplayView* m_pInstance;

  quint64 m_curPrivateChatUserId = 0;
  QMutex m_mutex;
};
