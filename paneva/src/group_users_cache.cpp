/*
 * Keeps what is known of one group's members, by user id, behind one mutex. An entry starts with
 * the id alone; base info, card and role are filled in later and independently of each other. The
 * setters go through change(), which never adds a member, so addGroupUser() has to come first or
 * the values are dropped and false is returned. Reads hand out copies, which do not follow later
 * changes.
 */
#include "paneva/group_users_cache.h"

#include <QMutexLocker>

CGroupUserInfo::CGroupUserInfo(quint64 userId) : m_userId(userId) {}

void CGroupUserInfo::setBaseInfo(const QString& nickname, qint64 avatarId, const QString& avatar, qint64 onlineState,
                                 qint64 role) {
  m_nickname = nickname;
  m_avatarId = avatarId;
  m_avatar = avatar;
  m_onlineState = onlineState;
  m_role = role;
  // Marks the values as received: an empty nickname or a 0 could not tell that by itself.
  m_baseInfoInited = true;
}

void CGroupUserInfo::setGroupCard(const QString& alias, const QString& phone, const QString& mail,
                                  const QString& remark) {
  m_alias = alias;
  m_phone = phone;
  m_mail = mail;
  m_remark = remark;
  m_cardInited = true;
}

// Texts are put in with every number at once: an inserted "%1" is never filled in turn.
QString CGroupUserInfo::toString() const {
  // The auto parameter lets QString::number choose the signed or unsigned overload, so a large
  // quint64 id is not printed as a negative number.
  const auto n = [](auto value) { return QString::number(value); };
  return QStringLiteral("CGroupMemberInfo:\r\n") +
         QStringLiteral("user_id:%1, nickname:%2, avatar_id:%3, avatar:%4, online_state:%5, role:%6\r\n")
             .arg(n(m_userId), m_nickname, n(m_avatarId), m_avatar, n(m_onlineState), n(m_role)) +
         QStringLiteral("alias:%1, phone:%2, mail:%3, remark:%4\r\n").arg(m_alias, m_phone, m_mail, m_remark);
}

bool CGroupUsers::addGroupUser(quint64 userId) {
  QMutexLocker lock(&m_mutex);
  // Adding a known member again must not replace the entry, or its card and role would be lost.
  if (m_users.contains(userId)) return false;
  m_users.insert(userId, CGroupUserInfo(userId));
  return true;
}

bool CGroupUsers::removeGroupUser(quint64 userId) {
  QMutexLocker lock(&m_mutex);
  return m_users.remove(userId) > 0;
}

CGroupUserInfo CGroupUsers::getGroupUser(quint64 userId) {
  QMutexLocker lock(&m_mutex);
  // An unknown user yields a new record with just the id, and nothing is inserted for it.
  return m_users.value(userId, CGroupUserInfo(userId));
}

// Runs the given change on the stored entry while the mutex is held, so it should be short and not
// call back into this object.
template <typename Change>
bool CGroupUsers::change(quint64 userId, Change change) {
  QMutexLocker lock(&m_mutex);
  const auto user = m_users.find(userId);
  if (user == m_users.end()) return false;
  change(*user);
  return true;
}

bool CGroupUsers::setBaseInfo(quint64 userId, const QString& nickname, qint64 avatarId, const QString& avatar,
                              qint64 onlineState, qint64 role) {
  return change(userId, [&](CGroupUserInfo& user) { user.setBaseInfo(nickname, avatarId, avatar, onlineState, role); });
}

bool CGroupUsers::setGroupCard(quint64 userId, const QString& alias, const QString& phone, const QString& mail,
                               const QString& remark) {
  return change(userId, [&](CGroupUserInfo& user) { user.setGroupCard(alias, phone, mail, remark); });
}

bool CGroupUsers::setGroupManager(quint64 userId, qint64 role) {
  return change(userId, [role](CGroupUserInfo& user) { user.setUserRole(role); });
}

void CGroupUsers::initGroupManagers(const QList<quint64>& managerIds) {
  QMutexLocker lock(&m_mutex);
  for (const quint64 id : managerIds) {
    const auto user = m_users.find(id);
    // With ids 5, 7 and 9, where 5 is the owner and 9 is unknown, only 7 becomes a manager.
    if (user != m_users.end() && user->getUserRole() != kGroupOwner) user->setUserRole(kGroupManager);
  }
}
