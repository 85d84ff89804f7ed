#include "glimra/system_tray_manager.h"
#include "glimra/glimra_calls.h"
#include "glimra/tip_msg_box.h"

#include <QPainter>

SystemTrayManager* SystemTrayManager::instance() {
  static SystemTrayManager* manager = new SystemTrayManager();
  return manager;
}

SystemTrayManager::SystemTrayManager() {
  qRegisterMetaType<Vy_RecvMsgData>("Vy_RecvMsgData");
  qRegisterMetaType<Vy_FriendBaseInfoData>("Vy_FriendBaseInfoData");
  qRegisterMetaType<RecvGroupMessage_UI>("RecvGroupMessage_UI");
}

QPixmap SystemTrayManager::noticePicture(bool group, bool system) {
  const QColor colour = system ? QColor(245, 180, 40) : group ? QColor(76, 196, 70) : QColor(55, 160, 232);
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 1.5));
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(1, 1, 14, 14));
  return picture;
}

void SystemTrayManager::addRecvFriendMsg(const Vy_RecvMsgData& msg, const Vy_FriendBaseInfoData& friendInfo) {
  GlimraCalls::record(QStringLiteral("SystemTrayManager::addRecvFriendMsg %1").arg(friendInfo.userId));
  add({Kind::Message, friendInfo, msg, QString(), {}});
}

void SystemTrayManager::addRecvGroupMsg(const RecvGroupMessage_UI& msg) {
  GlimraCalls::record(QStringLiteral("SystemTrayManager::addRecvGroupMsg %1").arg(msg.groupId));
  add({Kind::GroupMessage, {}, {}, QString(), msg});
}

void SystemTrayManager::addAddFriendNotifyData(const Vy_FriendBaseInfoData& friendInfo) {
  GlimraCalls::record(QStringLiteral("SystemTrayManager::addAddFriendNotifyData %1").arg(friendInfo.userId));
  add({Kind::Allowed, friendInfo, {}, QString(), {}});
}

void SystemTrayManager::addRejectFriendNotifyData(const Vy_FriendBaseInfoData& friendInfo) {
  GlimraCalls::record(QStringLiteral("SystemTrayManager::addRejectFriendNotifyData %1").arg(friendInfo.userId));
  add({Kind::Rejected, friendInfo, {}, QString(), {}});
}

void SystemTrayManager::addReplyVeryIdentityData(const Vy_FriendBaseInfoData& friendInfo, QString text) {
  GlimraCalls::record(
      QStringLiteral("SystemTrayManager::addReplyVeryIdentityData %1 %2").arg(friendInfo.userId).arg(text));
  add({Kind::VerifyIdentity, friendInfo, {}, text, {}});
}

void SystemTrayManager::add(Notice notice) {
  const bool group = isGroup(notice);
  const bool system = notice.kind != Kind::Message && !group;
  waiting_.append(std::move(notice));
  emit sig_waitingChanged();
  emit sigStartTimer(noticePicture(group, system), system  ? SystemSound
                                                   : group ? GroupMessageSound
                                                           : FriendMessageSound);
}

void SystemTrayManager::openFriendChatWindow(quint64 friendId, bool& flag) {
  const QList<Notice> messages = take(friendId, false, {Kind::Message});
  flag = !messages.isEmpty();
  GlimraCalls::record(QStringLiteral("SystemTrayManager::openFriendChatWindow %1 %2").arg(friendId).arg(int(flag)));
  openAll(messages);
}

bool SystemTrayManager::openNotices(quint64 senderId) {
  const QList<Notice> notices = take(senderId, false, {});
  GlimraCalls::record(QStringLiteral("SystemTrayManager::openNotices %1 %2").arg(senderId).arg(notices.size()));
  openAll(notices);
  return !notices.isEmpty();
}

bool SystemTrayManager::openGroupNotices(quint64 groupId) {
  const QList<Notice> notices = take(groupId, true, {});
  GlimraCalls::record(QStringLiteral("SystemTrayManager::openGroupNotices %1 %2").arg(groupId).arg(notices.size()));
  openAll(notices);
  return !notices.isEmpty();
}

bool SystemTrayManager::open(const Waiting& sender) {
  return sender.group ? openGroupNotices(sender.id) : openNotices(sender.id);
}

QList<quint64> SystemTrayManager::waitingSenders() const {
  QList<quint64> senders;
  for (const Notice& notice : waiting_)
    if (!isGroup(notice) && !senders.contains(notice.sender.userId)) senders.append(notice.sender.userId);
  return senders;
}

QList<SystemTrayManager::Waiting> SystemTrayManager::waiting() const {
  QList<Waiting> senders;
  for (const Notice& notice : waiting_) {
    const bool group = isGroup(notice);
    const quint64 id = keyOf(notice);
    auto it =
        std::find_if(senders.begin(), senders.end(), [&](const Waiting& w) { return w.group == group && w.id == id; });
    if (it == senders.end()) {
      Waiting w;
      w.group = group;
      w.id = id;
      if (group)
        w.name = QStringLiteral("群 %1").arg(id);
      else
        w.name = !notice.sender.remark.isEmpty()     ? notice.sender.remark
                 : !notice.sender.nickName.isEmpty() ? notice.sender.nickName
                                                     : QString::number(id);
      senders.append(w);
      it = senders.end() - 1;
    }
    ++it->count;
  }
  return senders;
}

TipMsgBox* SystemTrayManager::getTipMsgBox() {
  if (!tipMsgBox_) tipMsgBox_ = new TipMsgBox(this);
  return tipMsgBox_;
}

QList<SystemTrayManager::Notice> SystemTrayManager::take(quint64 senderId, bool group, const QList<Kind>& kinds) {
  QList<Notice> taken;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (isGroup(*it) == group && keyOf(*it) == senderId && (kinds.isEmpty() || kinds.contains(it->kind))) {
      taken.append(*it);
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
  return taken;
}

void SystemTrayManager::openAll(const QList<Notice>& notices) {
  if (notices.isEmpty()) return;
  emit sig_waitingChanged();
  if (waiting_.isEmpty()) emit sigStopTimer();
  for (const Notice& notice : notices) open(notice);
}

void SystemTrayManager::open(const Notice& notice) {
  switch (notice.kind) {
    case Kind::Message: emit sig_recvFriendMsg(notice.message); break;
    case Kind::GroupMessage: emit sig_recvGroupMsg(notice.groupMessage); break;
    case Kind::Allowed: emit sig_addFriendNotify(notice.sender); break;
    case Kind::Rejected: emit sig_rejectFriendNotify(notice.sender); break;
    case Kind::VerifyIdentity: emit sig_openReplyVeryIndentityWindow(notice.sender, notice.text); break;
  }
}
