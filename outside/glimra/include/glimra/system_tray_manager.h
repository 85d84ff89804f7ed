// The notices that wait for the user at the tray: friends' messages and the friend-request
// notices (a request accepted or refused, another user's verification message), kept per sender
// in the order they came. Opening a sender's notices hands each on once, in order, through the
// signal of its kind, and forgets it. The data stays data: nothing here reads a peer text as
// markup. UI thread; created on first use, never deleted.
#pragma once

#include "dorvant/records/im_records.h"

#include <QList>
#include <QObject>
#include <QString>

class SystemTrayManager : public QObject {
  Q_OBJECT
 public:
  static SystemTrayManager* instance();

  void addRecvFriendMsg(const Vy_RecvMsgData& msg, const Vy_FriendBaseInfoData& friendInfo);
  void addAddFriendNotifyData(const Vy_FriendBaseInfoData& friendInfo);
  void addRejectFriendNotifyData(const Vy_FriendBaseInfoData& friendInfo);
  void addReplyVeryIdentityData(const Vy_FriendBaseInfoData& friendInfo, QString text);

  // Hands on the friend's waiting messages (sig_recvFriendMsg, oldest first). flag is true
  // afterwards when there were some, so the caller need not open the chat itself, else false.
  void openFriendChatWindow(quint64 friendId, bool& flag);
  // Every waiting notice of the sender, oldest first; false when none waited.
  bool openNotices(quint64 senderId);
  // The senders with waiting notices, in the order of each one's oldest notice.
  QList<quint64> waitingSenders() const;

 signals:
  // A waiting notice was opened.
  void sig_recvFriendMsg(Vy_RecvMsgData msg);
  void sig_addFriendNotify(Vy_FriendBaseInfoData friendInfo);
  void sig_rejectFriendNotify(Vy_FriendBaseInfoData friendInfo);
  void sig_openReplyVeryIndentityWindow(Vy_FriendBaseInfoData friendInfo, QString text);

 private:
  enum class Kind { Message, Allowed, Rejected, VerifyIdentity };
  struct Notice {
    Kind kind;
    Vy_FriendBaseInfoData sender;
    Vy_RecvMsgData message;
    QString text;
  };

  SystemTrayManager();
  void add(Notice notice);
  // Takes the sender's waiting notices of the kinds asked (all when `kinds` is empty), in order.
  QList<Notice> take(quint64 senderId, const QList<Kind>& kinds);
  void open(const Notice& notice);

  QList<Notice> waiting_;
};
