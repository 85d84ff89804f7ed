// The members of one chat group as its members view knows them: one CGroupUserInfo per user,
// in a CGroupUsers that the view owns. Values only; the view decides what changes.
//
// Threads: any. Each operation of CGroupUsers but setGroupId holds its mutex for its whole
// body, and getGroupUser returns a copy.
#pragma once

#include "paneva/paneva_export.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

// Roles of a member in a group.
enum GroupRole : int { kGroupOwner = 0, kGroupManager = 1, kGroupMember = 2 };

// One member: base information and group card, each with a flag saying it is filled.
class PANEVA_EXPORT CGroupUserInfo {
 public:
  // Numbers 0, texts empty, both flags false.
  explicit CGroupUserInfo(quint64 userId = 0);

  void setBaseInfo(const QString& nickname, qint64 avatarId, const QString& avatar, qint64 onlineState, qint64 role);
  void setGroupCard(const QString& alias, const QString& phone, const QString& mail, const QString& remark);

  quint64 getUserId() const { return m_userId; }
  void setUserId(quint64 userId) { m_userId = userId; }
  QString getUserNickname() const { return m_nickname; }
  void setUserNickname(const QString& nickname) { m_nickname = nickname; }
  qint64 getUserAvatarId() const { return m_avatarId; }
  void setUserAvatarId(qint64 avatarId) { m_avatarId = avatarId; }
  QString getUserAvatar() const { return m_avatar; }
  void setUserAvatar(const QString& avatar) { m_avatar = avatar; }
  qint64 getUserOnlineState() const { return m_onlineState; }
  void setUserOnlineState(qint64 onlineState) { m_onlineState = onlineState; }
  qint64 getUserRole() const { return m_role; }
  void setUserRole(qint64 role) { m_role = role; }
  QString getUserAlias() const { return m_alias; }
  void setUserAlias(const QString& alias) { m_alias = alias; }
  QString getUserPhone() const { return m_phone; }
  void setUserPhone(const QString& phone) { m_phone = phone; }
  QString getUserMail() const { return m_mail; }
  void setUserMail(const QString& mail) { m_mail = mail; }
  QString getUserRemark() const { return m_remark; }
  void setUserRemark(const QString& remark) { m_remark = remark; }
  bool isInitialized4MemberBaseInfo() const { return m_baseInfoInited; }
  bool isInitialized4MemberGroupCard() const { return m_cardInited; }

  // A diagnostic dump, lines ending in "\r\n"; the flags are not shown.
  QString toString() const;

 private:
  quint64 m_userId;
  QString m_nickname;
  qint64 m_avatarId = 0;
  QString m_avatar;
  qint64 m_onlineState = 0;
  qint64 m_role = 0;
  bool m_baseInfoInited = false;
  QString m_alias;
  QString m_phone;
  QString m_mail;
  QString m_remark;
  bool m_cardInited = false;
};

class PANEVA_EXPORT CGroupUsers {
 public:
  CGroupUsers() = default;
  CGroupUsers(const CGroupUsers&) = delete;
  CGroupUsers& operator=(const CGroupUsers&) = delete;

  void setGroupId(quint64 groupId) { m_groupId = groupId; }
  quint64 getGroupId() const { return m_groupId; }

  // False, and the stored member kept, when the member is there already.
  bool addGroupUser(quint64 userId);
  bool removeGroupUser(quint64 userId);
  // A copy; CGroupUserInfo(userId) when the member is not there.
  CGroupUserInfo getGroupUser(quint64 userId);
  // False, nothing changed, for a member who is not there.
  bool setBaseInfo(quint64 userId, const QString& nickname, qint64 avatarId, const QString& avatar, qint64 onlineState,
                   qint64 role);
  bool setGroupCard(quint64 userId, const QString& alias, const QString& phone, const QString& mail,
                    const QString& remark);
  bool setGroupManager(quint64 userId, qint64 role);
  // Every listed member who is there and is not the owner becomes a manager; nobody is added
  // and nobody else changes.
  void initGroupManagers(const QList<quint64>& managerIds);

 private:
  // Runs change on the stored member under the lock; false when there is none.
  template <typename Change>
  bool change(quint64 userId, Change change);

  QMap<quint64, CGroupUserInfo> m_users;
  QMutex m_mutex;
  quint64 m_groupId = 0;
};
