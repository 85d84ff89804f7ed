/*
 * Keeps the known groups in memory, one CGroupInfo for each id, in a single shared CGroups. A
 * group has to be added first; the setters then find it and change it under the mutex, and return
 * false for an id that is not there. The details arrive in three blocks, base, extended and
 * options, each with a flag that says it has been filled. Readers get a copy and never a reference
 * into the map.
 */
#include "paneva/group_cache.h"

#include <QMutexLocker>

#include <mutex>

CGroupInfo::CGroupInfo(quint64 groupId) : m_groupId(groupId) {}

void CGroupInfo::initGroupBaseInfo(const QString& name, unsigned short avatarId, const QString& avatar,
                                   const QString& remark) {
  m_name = name;
  m_avatarId = avatarId;
  m_avatar = avatar;
  m_remark = remark;
  m_baseInfoInited = true;
}

// Sets its flag last, as the other two init methods do; a flag says only that its block was filled
// once, not that the values are current.
void CGroupInfo::initGroupExtendInfo(unsigned int type, const QString& introduction, const QString& notice,
                                     unsigned int subType, quint64 number, quint64 ownerId) {
  m_type = type;
  m_introduction = introduction;
  m_notice = notice;
  m_subType = subType;
  m_number = number;
  m_ownerId = ownerId;
  m_extendInfoInited = true;
}

void CGroupInfo::initGroupOptionInfo(unsigned int verifyType, int msgMode, int talkMode, quint64 channelId) {
  m_verifyType = verifyType;
  m_msgMode = msgMode;
  m_talkMode = talkMode;
  m_channelId = channelId;
  m_optionInfoInited = true;
}

// Changes texts and avatar across the base and extended blocks but leaves both flags as they were.
// The order differs from initGroupBaseInfo(): the remark comes second here and last there, and as
// both are strings a mix-up would compile.
void CGroupInfo::updateGroupInfo(const QString& name, const QString& remark, const QString& introduction,
                                 const QString& notice, unsigned short avatarId, const QString& avatar) {
  m_name = name;
  m_remark = remark;
  m_introduction = introduction;
  m_notice = notice;
  m_avatarId = avatarId;
  m_avatar = avatar;
}

// Texts are put in with every number at once: an inserted "%1" is never filled in turn.
QString CGroupInfo::toString() const {
  // The form of arg() that fills several places in one pass takes strings only, so the numbers are
  // converted first. The flags go through int and print as 1 or 0.
  const auto n = [](auto value) { return QString::number(value); };
  return QStringLiteral("CGroupInfo:\r\n") + QStringLiteral("group_id:%1\r\n").arg(m_groupId) +
         QStringLiteral("BASEINFO_init:%1, name:%2, avatar_id:%3, avatar:%4, remark:%5\r\n")
             .arg(n(int(m_baseInfoInited)), m_name, n(m_avatarId), m_avatar, m_remark) +
         QStringLiteral(
             "EXTENDINFO_init:%1, type:%2, introduction:%3, notice:%4, subtype:%5, number:%6, owner_id:%7\r\n")
             .arg(n(int(m_extendInfoInited)), n(m_type), m_introduction, m_notice, n(m_subType), n(m_number),
                  n(m_ownerId)) +
         QStringLiteral("OPTIONINFO_init:%1, verify_type:%2, msg_mode:%3, talk_mode:%4\r\n")
             .arg(n(int(m_optionInfoInited)), n(m_verifyType), n(m_msgMode), n(m_talkMode));
}

CGroups* CGroups::m_pGroupsInstance = nullptr;

CGroups* CGroups::instance() {
  static std::once_flag once;
  std::call_once(once, [] { m_pGroupsInstance = new CGroups; });
  return m_pGroupsInstance;
}

// Does not overwrite: for a known id it returns false and the details already stored stay, so
// adding the same group twice does no harm.
bool CGroups::addGroup(quint64 groupId) {
  QMutexLocker lock(&m_mutex);
  if (m_groups.contains(groupId)) return false;
  m_groups.insert(groupId, CGroupInfo(groupId));
  return true;
}

bool CGroups::removeGroup(quint64 groupId) {
  QMutexLocker lock(&m_mutex);
  return m_groups.remove(groupId) > 0;
}

// An unknown id gives a record with just that id in it, and nothing is added to the map. Changing
// the returned copy does not change the stored group.
CGroupInfo CGroups::getGroupInfo(quint64 groupId) {
  QMutexLocker lock(&m_mutex);
  return m_groups.value(groupId, CGroupInfo(groupId));
}

// The one path by which stored groups are changed. The lock is held while `change` runs, so the
// passed function must not call a CGroups method, which would lock the mutex again in the same
// thread. The function is run before the return, which is why the lambdas below may capture their
// arguments by reference.
template <typename Change>
bool CGroups::change(quint64 groupId, Change change) {
  QMutexLocker lock(&m_mutex);
  const auto group = m_groups.find(groupId);
  if (group == m_groups.end()) return false;
  change(*group);
  return true;
}

bool CGroups::setGroupBaseInfo(quint64 groupId, const QString& name, unsigned short avatarId, const QString& avatar,
                               const QString& remark) {
  return change(groupId, [&](CGroupInfo& group) { group.initGroupBaseInfo(name, avatarId, avatar, remark); });
}

bool CGroups::setGroupExtendInfo(quint64 groupId, unsigned int type, const QString& introduction, const QString& notice,
                                 unsigned int subType, quint64 number, quint64 ownerId) {
  return change(groupId, [&](CGroupInfo& group) {
    group.initGroupExtendInfo(type, introduction, notice, subType, number, ownerId);
  });
}

bool CGroups::setGroupOptionInfo(quint64 groupId, unsigned int verifyType, int msgMode, int talkMode,
                                 quint64 channelId) {
  return change(groupId,
                [&](CGroupInfo& group) { group.initGroupOptionInfo(verifyType, msgMode, talkMode, channelId); });
}

// A false return means that the group was not added or has been removed; the values are then
// dropped, not kept for later.
bool CGroups::updateGroupInfo(quint64 groupId, const QString& name, const QString& remark, const QString& introduction,
                              const QString& notice, unsigned short avatarId, const QString& avatar) {
  return change(
      groupId, [&](CGroupInfo& group) { group.updateGroupInfo(name, remark, introduction, notice, avatarId, avatar); });
}

bool CGroups::updateGroupNotice(quint64 groupId, const QString& notice) {
  return change(groupId, [&](CGroupInfo& group) { group.updateGroupNotice(notice); });
}

bool CGroups::updateGroupSetting(quint64 groupId, unsigned short verifyType) {
  return change(groupId, [&](CGroupInfo& group) { group.updateGroupSetting(verifyType); });
}

bool CGroups::updateGroupMsgMode(quint64 groupId, int msgMode) {
  return change(groupId, [&](CGroupInfo& group) { group.setGroupMsgMode(msgMode); });
}

bool CGroups::updateGroupTalkMode(quint64 groupId, int talkMode) {
  return change(groupId, [&](CGroupInfo& group) { group.setGroupTalkMode(talkMode); });
}
