// What the client knows of the signed-in user's chat groups: one CGroupInfo per group, in the
// process-wide table CGroups. Values only: the group views decide when a record is added,
// filled, changed or removed; the group windows read copies. No requests, no signals.
//
// Threads: any. Each operation of CGroups holds the table's mutex for its whole body, and
// every getter returns a copy, so a reader never sees a half-written record and a window's
// copy never changes under it.
#pragma once

#include "paneva/paneva_export.h"

#include <QMap>
#include <QMutex>
#include <QString>

// One group: base, extended and option information, each with a flag saying it is filled.
class PANEVA_EXPORT CGroupInfo {
 public:
  // Every number 0, every text empty, the three flags false.
  explicit CGroupInfo(quint64 groupId = 0);

  quint64 getGroupId() const { return m_groupId; }
  QString getGroupName() const { return m_name; }
  unsigned short getGroupAvatarId() const { return m_avatarId; }
  QString getGroupAvatar() const { return m_avatar; }
  QString getGroupRemark() const { return m_remark; }
  unsigned int getGroupType() const { return m_type; }
  QString getGroupoIntroduction() const { return m_introduction; }
  QString getGroupNotice() const { return m_notice; }
  unsigned int getGroupSubType() const { return m_subType; }
  quint64 getGroupNumber() const { return m_number; }
  quint64 getGroupOwnerId() const { return m_ownerId; }
  // 1 anyone may join, 2 a manager must approve, 3 nobody may join.
  unsigned int getGroupVerifyType() const { return m_verifyType; }
  // 1 pop incoming messages up, 2 accept and show them, 3 show only their count.
  int getGroupMsgMode() const { return m_msgMode; }
  // 1 every member may write, 2 only managers may.
  int getGroupTalkMode() const { return m_talkMode; }
  quint64 getGroupChannelId() const { return m_channelId; }
  bool isInitialized4GroupBaseInfo() const { return m_baseInfoInited; }
  bool isInitialized4GroupExtendInfo() const { return m_extendInfoInited; }
  bool isInitialized4GroupOptionInfo() const { return m_optionInfoInited; }

  void initGroupBaseInfo(const QString& name, unsigned short avatarId, const QString& avatar, const QString& remark);
  void initGroupExtendInfo(unsigned int type, const QString& introduction, const QString& notice, unsigned int subType,
                           quint64 number, quint64 ownerId);
  void initGroupOptionInfo(unsigned int verifyType, int msgMode, int talkMode, quint64 channelId);
  // Replaces exactly these six; type, sub type, number, owner and the flags stay.
  void updateGroupInfo(const QString& name, const QString& remark, const QString& introduction, const QString& notice,
                       unsigned short avatarId, const QString& avatar);
  void updateGroupNotice(const QString& notice) { m_notice = notice; }
  void updateGroupSetting(unsigned short verifyType) { m_verifyType = verifyType; }
  void setGroupVerifyType(int verifyType) { m_verifyType = static_cast<unsigned int>(verifyType); }
  void setGroupMsgMode(int msgMode) { m_msgMode = msgMode; }
  void setGroupTalkMode(int talkMode) { m_talkMode = talkMode; }
  void setGroupChannelId(quint64 channelId) { m_channelId = channelId; }

  // A diagnostic dump, lines ending in "\r\n"; the channel id is not shown.
  QString toString() const;

 private:
  quint64 m_groupId;
  bool m_baseInfoInited = false;
  QString m_name;
  unsigned short m_avatarId = 0;
  QString m_avatar;
  QString m_remark;
  bool m_extendInfoInited = false;
  unsigned int m_type = 0;
  QString m_introduction;
  QString m_notice;
  unsigned int m_subType = 0;
  quint64 m_number = 0;
  quint64 m_ownerId = 0;
  bool m_optionInfoInited = false;
  unsigned int m_verifyType = 0;
  int m_msgMode = 0;
  int m_talkMode = 0;
  quint64 m_channelId = 0;
};

// The process-wide table of groups. The set and update operations never create a record:
// on a group that was not added they change nothing and return false.
class PANEVA_EXPORT CGroups {
 public:
  // Made on the first call; lives until the process ends.
  static CGroups* instance();

  // False, and the stored record kept, when the group is there already.
  bool addGroup(quint64 groupId);
  bool removeGroup(quint64 groupId);
  // A copy; CGroupInfo(groupId) when the group is not there (the table is not changed).
  CGroupInfo getGroupInfo(quint64 groupId);
  bool setGroupBaseInfo(quint64 groupId, const QString& name, unsigned short avatarId, const QString& avatar,
                        const QString& remark);
  bool setGroupExtendInfo(quint64 groupId, unsigned int type, const QString& introduction, const QString& notice,
                          unsigned int subType, quint64 number, quint64 ownerId);
  bool setGroupOptionInfo(quint64 groupId, unsigned int verifyType, int msgMode, int talkMode, quint64 channelId);
  bool updateGroupInfo(quint64 groupId, const QString& name, const QString& remark, const QString& introduction,
                       const QString& notice, unsigned short avatarId, const QString& avatar);
  bool updateGroupNotice(quint64 groupId, const QString& notice);
  bool updateGroupSetting(quint64 groupId, unsigned short verifyType);
  bool updateGroupMsgMode(quint64 groupId, int msgMode);
  bool updateGroupTalkMode(quint64 groupId, int talkMode);

  static CGroups* m_pGroupsInstance;

 private:
  CGroups() = default;
  // Runs change on the stored record under the lock; false when there is none.
  template <typename Change>
  bool change(quint64 groupId, Change change);

  QMap<quint64, CGroupInfo> m_groups;
  QMutex m_mutex;
};
