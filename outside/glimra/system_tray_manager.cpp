/*
 * Queues notices per arrival and hands them on by signal when their sender is opened. The add
 * methods wrap their data into one notice type and append it to a single list shared by all
 * senders. Opening first takes the matching notices out of that list and then emits a signal for
 * each, so a notice is handed on once. A signal without a connected slot still uses its notice up.
 */
#include "glimra/system_tray_manager.h"
#include "glimra/glimra_calls.h"

SystemTrayManager* SystemTrayManager::instance() {
  static SystemTrayManager* manager = new SystemTrayManager();
  return manager;
}

SystemTrayManager::SystemTrayManager() {
  // Qt has to know these types by name to carry them through queued connections.
  qRegisterMetaType<Vy_RecvMsgData>("Vy_RecvMsgData");
  qRegisterMetaType<Vy_FriendBaseInfoData>("Vy_FriendBaseInfoData");
}

void SystemTrayManager::addRecvFriendMsg(const Vy_RecvMsgData& msg, const Vy_FriendBaseInfoData& friendInfo) {
  GlimraCalls::record(QStringLiteral("SystemTrayManager::addRecvFriendMsg %1").arg(friendInfo.userId));
  add({Kind::Message, friendInfo, msg, QString()});
}

void SystemTrayManager::addAddFriendNotifyData(const Vy_FriendBaseInfoData& friendInfo) {
  GlimraCalls::record(QStringLiteral("SystemTrayManager::addAddFriendNotifyData %1").arg(friendInfo.userId));
  add({Kind::Allowed, friendInfo, {}, QString()});
}

void SystemTrayManager::addRejectFriendNotifyData(const Vy_FriendBaseInfoData& friendInfo) {
  GlimraCalls::record(QStringLiteral("SystemTrayManager::addRejectFriendNotifyData %1").arg(friendInfo.userId));
  add({Kind::Rejected, friendInfo, {}, QString()});
}

void SystemTrayManager::addReplyVeryIdentityData(const Vy_FriendBaseInfoData& friendInfo, QString text) {
  GlimraCalls::record(
      QStringLiteral("SystemTrayManager::addReplyVeryIdentityData %1 %2").arg(friendInfo.userId).arg(text));
  add({Kind::VerifyIdentity, friendInfo, {}, text});
}

// Appending keeps the order of arrival, on which the oldest-first promises rest. Equal notices are
// not merged.
void SystemTrayManager::add(Notice notice) { waiting_.append(std::move(notice)); }

void SystemTrayManager::openFriendChatWindow(quint64 friendId, bool& flag) {
  // Only messages are taken; the sender's other notices stay until openNotices.
  const QList<Notice> messages = take(friendId, {Kind::Message});
  // Set before the signals go out, so a slot already finds the answer in the caller's variable.
  flag = !messages.isEmpty();
  GlimraCalls::record(QStringLiteral("SystemTrayManager::openFriendChatWindow %1 %2").arg(friendId).arg(int(flag)));
  for (const Notice& notice : messages) open(notice);
}

bool SystemTrayManager::openNotices(quint64 senderId) {
  // The notices leave the list before any signal is emitted. A slot that adds or opens notices
  // therefore neither disturbs this loop nor meets the same notice again.
  const QList<Notice> notices = take(senderId, {});
  GlimraCalls::record(QStringLiteral("SystemTrayManager::openNotices %1 %2").arg(senderId).arg(notices.size()));
  for (const Notice& notice : notices) open(notice);
  return !notices.isEmpty();
}

QList<quint64> SystemTrayManager::waitingSenders() const {
  QList<quint64> senders;
  // Notices from 7, 9 and 7 again give 7, 9: a sender keeps the place of its first notice.
  for (const Notice& notice : waiting_)
    if (!senders.contains(notice.sender.userId)) senders.append(notice.sender.userId);
  return senders;
}

QList<SystemTrayManager::Notice> SystemTrayManager::take(quint64 senderId, const QList<Kind>& kinds) {
  QList<Notice> taken;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->sender.userId == senderId && (kinds.isEmpty() || kinds.contains(it->kind))) {
      taken.append(*it);
      // erase() returns the position after the removed notice, so the iterator advances only in
      // the other branch; advancing here too would skip a notice.
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
  return taken;
}

void SystemTrayManager::open(const Notice& notice) {
  switch (notice.kind) {
    // The message goes out alone; the sender's data stored with it serves only to find the notice.
    case Kind::Message: emit sig_recvFriendMsg(notice.message); break;
    case Kind::Allowed: emit sig_addFriendNotify(notice.sender); break;
    case Kind::Rejected: emit sig_rejectFriendNotify(notice.sender); break;
    case Kind::VerifyIdentity: emit sig_openReplyVeryIndentityWindow(notice.sender, notice.text); break;
  }
}
