/*
 * Carries one group's settings edits from a window to the group chat agent and brings the answers
 * back. Each request method fills a record with the user and group ids fixed at construction and
 * returns at once; the answer comes later through a signal of the UI hub. That hub serves all
 * groups, so the update slots first compare the group id. They write the change to the CGroups
 * cache when the result is 0, then emit a UI record whether the edit succeeded or not.
 */
#include "paneva/group_setting_view.h"

#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "paneva/group_cache.h"
#include "view_records.h"

namespace {

GroupChatAgent* agent() { return VyClient::instance()->getGroupChatAgent(); }

}  // namespace

GroupSettingView::GroupSettingView(quint64 groupId, quint64 userId, QObject* parent)
    : QObject(parent), m_groupId(groupId), m_userId(userId) {
  registerViewRecords();
  GroupChatSigSenderForUI* hub = GroupChatSigSenderForUI::instance();
  // Default connections run a slot on this object's thread: directly if the hub emits there,
  // queued if it emits elsewhere. They end by themselves when the view is destroyed.
  connect(hub, &GroupChatSigSenderForUI::sig_onUpdateGroupInfo, this, &GroupSettingView::slot_onUpdateGroupInfo);
  connect(hub, &GroupChatSigSenderForUI::sig_onUpdateGroupNotice, this, &GroupSettingView::slot_onUpdateGroupNotice);
  connect(hub, &GroupChatSigSenderForUI::sig_onUpdateGroupSetting, this, &GroupSettingView::slot_onUpdateGroupSetting);
  connect(hub, &GroupChatSigSenderForUI::sig_onUpdateGroupTalkMode, this,
          &GroupSettingView::slot_onUpdateGroupTalkMode);
  connect(hub, &GroupChatSigSenderForUI::sig_onUpdateGroupMsgMode, this, &GroupSettingView::slot_onUpdateGroupMsgMode);
  connect(hub, &GroupChatSigSenderForUI::sig_onEditGroupHeadPic, this, &GroupSettingView::slot_onEditGroupHeadPic);
  // Signal to signal: a failed upload changes nothing here, so it needs no slot of its own.
  connect(hub, &GroupChatSigSenderForUI::sig_onEditGroupHeadPicFailed, this,
          &GroupSettingView::sig_onEditGroupHeadPicFailed);
}

GroupSettingView::~GroupSettingView() = default;

// --- Requests ---------------------------------------------------------------------------------

void GroupSettingView::updateGroupInfo(QString name, QString remark, QString introduction, QString notice,
                                       QString avatar, unsigned int avatarId) {
  // The values fill the record by position, so their order must follow the record's definition.
  // The cache is left alone here; it changes only when the answer comes back with result 0.
  emit agent()->updateGroupInfo(UpdateGroupInfo{m_userId, m_groupId, name, remark, 0, introduction, notice, avatar, 0,
                                                static_cast<int>(avatarId)});
}

void GroupSettingView::updateGroupNotice(QString notice) {
  // The agent returns this record as response.request, which is how the answer slot knows the
  // group and the text that was sent.
  emit agent()->updateGroupNotice(UpdateGroupNotice{m_userId, m_groupId, notice});
}

void GroupSettingView::updateGroupSetting(unsigned short verifyType, quint64 channelId) {
  emit agent()->updateGroupSetting(UpdateGroupSetting{m_userId, m_groupId, verifyType, channelId});
}

void GroupSettingView::updateGroupTalkMode(unsigned int talkMode) {
  emit agent()->updateGroupTalkMode(UpdateGroupTalkMode{m_userId, m_groupId, static_cast<int>(talkMode)});
}

void GroupSettingView::updateGroupMsgMode(unsigned int msgMode) {
  emit agent()->updateGroupMsgMode(UpdateGroupMsgMode{m_userId, m_groupId, static_cast<int>(msgMode)});
}

void GroupSettingView::editGroupHeadPic(QByteArray picture) {
  emit agent()->editGroupHeadPic(GroupBase{m_userId, m_groupId}, picture);
}

// --- Answers ----------------------------------------------------------------------------------

void GroupSettingView::slot_onUpdateGroupInfo(UpdateGroupInfoResponse response) {
  // thread() is the thread this view lives on. The slots expect to run there, as they are meant to
  // be reached through the connections made in the constructor.
  VY_ASSERT_THREAD(thread());
  const UpdateGroupInfo& info = response.request;
  // Answers for other groups' views arrive here too and must not be taken for this one's.
  if (info.groupId != m_groupId) return;
  // The cache is written before the signal, so a window that reads CGroups in its handler finds
  // the new values. On any other result the cache keeps the old ones.
  if (response.result == 0)
    CGroups::instance()->updateGroupInfo(m_groupId, info.groupName, info.remark, info.groupIntro, info.groupNotice,
                                         static_cast<unsigned short>(info.avatarId), info.avatar);
  // Sent on failure too, and then it holds the values that were asked for, not those in force: a
  // listener has to look at the result first.
  emit sig_onUpdateGroupInfo(
      UpdateGroupInfoResponse_UI{response.result, info.userId, m_groupId, info.groupName, info.remark,
                                 static_cast<quint32>(info.groupType), info.groupIntro, info.groupNotice, info.avatar,
                                 static_cast<quint32>(info.subType), static_cast<quint32>(info.avatarId)});
}

void GroupSettingView::slot_onUpdateGroupNotice(UpdateGroupNoticeResponse response) {
  VY_ASSERT_THREAD(thread());
  const UpdateGroupNotice& notice = response.request;
  if (notice.groupId != m_groupId) return;
  // The text comes from the echoed request, so the cache gets exactly what was sent, and only
  // after a 0 result.
  if (response.result == 0) CGroups::instance()->updateGroupNotice(m_groupId, notice.notice);
  emit sig_onUpdateGroupNotice(UpdateGroupNoticeResponse_UI{response.result, notice.userId, m_groupId, notice.notice});
}

void GroupSettingView::slot_onUpdateGroupSetting(UpdateGroupSettingResponse response) {
  VY_ASSERT_THREAD(thread());
  const UpdateGroupSetting& setting = response.request;
  if (setting.groupId != m_groupId) return;
  // Converted once, so the cache and the windows are given the same 16-bit value.
  const auto verifyType = static_cast<quint16>(setting.verifyType);
  if (response.result == 0) CGroups::instance()->updateGroupSetting(m_groupId, verifyType);
  emit sig_onUpdateGroupSetting(UpdateGroupSettingResponse_UI{response.result, setting.userId, m_groupId, verifyType});
}

void GroupSettingView::slot_onUpdateGroupTalkMode(UpdateGroupTalkModeResponse response) {
  VY_ASSERT_THREAD(thread());
  const UpdateGroupTalkMode& mode = response.request;
  if (mode.groupId != m_groupId) return;
  // The cache takes the mode as it stands in the request; only the UI record below needs it
  // unsigned.
  if (response.result == 0) CGroups::instance()->updateGroupTalkMode(m_groupId, mode.talkMode);
  emit sig_onUpdateGroupTalkMode(
      UpdateGroupTalkModeResponse_UI{response.result, mode.userId, m_groupId, static_cast<quint32>(mode.talkMode)});
}

void GroupSettingView::slot_onUpdateGroupMsgMode(UpdateGroupMsgModeResponse response) {
  VY_ASSERT_THREAD(thread());
  const UpdateGroupMsgMode& mode = response.request;
  if (mode.groupId != m_groupId) return;
  // A refused change leaves the cached mode as it was, so a window can go back to it after reading
  // the result.
  if (response.result == 0) CGroups::instance()->updateGroupMsgMode(m_groupId, mode.msgMode);
  emit sig_onUpdateGroupMsgMode(
      UpdateGroupMsgModeResponse_UI{response.result, mode.userId, m_groupId, static_cast<quint32>(mode.msgMode)});
}

void GroupSettingView::slot_onEditGroupHeadPic(quint64 groupId, QString avatar) {
  VY_ASSERT_THREAD(thread());
  emit sig_onEditGroupHeadPic(groupId, avatar);
}
