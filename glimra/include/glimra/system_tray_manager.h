// The notices that wait for the user at the tray: friends' and groups' messages and the
// friend-request notices (a request accepted or refused, another user's verification message),
// kept per sender (a friend, or a group) in the order they came. Opening a sender's notices hands
// each on once, in order, through the signal of its kind, and forgets it. Every added notice asks
// the tray to flash (sigStartTimer, its picture and sound kind); once none waits any more the
// tray is told to stop (sigStopTimer), once. The notice box (getTipMsgBox) lists the waiting
// senders. The data stays data: nothing here reads a peer text as markup. UI thread; created on
// first use, never deleted.
#pragma once

#include "dorvant/records/group_records.h"
#include "dorvant/records/im_records.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

class TipMsgBox;

class SystemTrayManager : public QObject {
  Q_OBJECT
 public:
  static SystemTrayManager* instance();

  // The sound kinds the flash asks for (the common widgets' notice sounds).
  enum SoundKind { SystemSound = 1, FriendMessageSound = 2, GroupMessageSound = 4 };

  void addRecvFriendMsg(const Vy_RecvMsgData& msg, const Vy_FriendBaseInfoData& friendInfo);
  void addRecvGroupMsg(const RecvGroupMessage_UI& msg);
  void addAddFriendNotifyData(const Vy_FriendBaseInfoData& friendInfo);
  void addRejectFriendNotifyData(const Vy_FriendBaseInfoData& friendInfo);
  void addReplyVeryIdentityData(const Vy_FriendBaseInfoData& friendInfo, QString text);

  // Hands on the friend's waiting messages (sig_recvFriendMsg, oldest first). flag is true
  // afterwards when there were some, so the caller need not open the chat itself, else false.
  void openFriendChatWindow(quint64 friendId, bool& flag);
  // Every waiting notice of the sender, oldest first; false when none waited.
  bool openNotices(quint64 senderId);
  // Every waiting message of the group, oldest first (sig_recvGroupMsg); false when none waited.
  bool openGroupNotices(quint64 groupId);
  // The friends with waiting notices, in the order of each one's oldest notice.
  QList<quint64> waitingSenders() const;

  // A waiting sender as the notice box lists it: a friend or a group, how many notices wait,
  // the name to show (plain text) and the picture.
  struct Waiting {
    bool group = false;
    quint64 id = 0;
    int count = 0;
    QString name;
  };
  // Friends and groups with waiting notices, in the order of each one's oldest notice.
  QList<Waiting> waiting() const;
  // Opens the waiting notices of a friend (openNotices) or of a group (openGroupNotices).
  bool open(const Waiting& sender);

  // The notice box; this manager owns it (never deleted, like the manager).
  TipMsgBox* getTipMsgBox();
  // The picture the tray flashes for a friend's notices, a group's, and a system notice.
  static QPixmap noticePicture(bool group, bool system);

 signals:
  // Notices wait: flash this picture and play this kind of sound.
  void sigStartTimer(QPixmap pixmap, int soundKind);
  // None waits any more.
  void sigStopTimer();
  // A waiting notice was opened.
  void sig_recvFriendMsg(Vy_RecvMsgData msg);
  void sig_recvGroupMsg(RecvGroupMessage_UI msg);
  void sig_addFriendNotify(Vy_FriendBaseInfoData friendInfo);
  void sig_rejectFriendNotify(Vy_FriendBaseInfoData friendInfo);
  void sig_openReplyVeryIndentityWindow(Vy_FriendBaseInfoData friendInfo, QString text);
  // The waiting notices changed (added or opened).
  void sig_waitingChanged();

 private:
  enum class Kind { Message, Allowed, Rejected, VerifyIdentity, GroupMessage };
  struct Notice {
    Kind kind;
    Vy_FriendBaseInfoData sender;
    Vy_RecvMsgData message;
    QString text;
    RecvGroupMessage_UI groupMessage;
  };

  SystemTrayManager();
  void add(Notice notice);
  static bool isGroup(const Notice& notice) { return notice.kind == Kind::GroupMessage; }
  static quint64 keyOf(const Notice& notice) {
    return isGroup(notice) ? notice.groupMessage.groupId : notice.sender.userId;
  }
  // Takes the sender's waiting notices of the kinds asked (all of the friend's when `kinds` is
  // empty), in order.
  QList<Notice> take(quint64 senderId, bool group, const QList<Kind>& kinds);
  void open(const Notice& notice);
  void openAll(const QList<Notice>& notices);

  QList<Notice> waiting_;
  TipMsgBox* tipMsgBox_ = nullptr;
};
