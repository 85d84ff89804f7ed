/*
 * Serves the chat of one group for one user: sends text, pictures and audio, stores messages and
 * fetches history. Requests go out as signals on the group chat agent, or through HistoryPages for
 * pages. The hub and HistoryPages are shared by all views, so each slot first drops what belongs
 * to another group. Answers to own sends leave by this view's signals, while received messages
 * leave by those of GroupsView, where one listener can follow every group.
 */
#include "paneva/group_chat_view.h"

#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/records/im_records.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "group_view_routes.h"
#include "history_pages.h"
#include "paneva/group_users_view.h"
#include "paneva/groups_view.h"
#include "view_records.h"

#include <QDateTime>

namespace {

// Null before the agents are made (VyClient::initConnect): then nothing is asked or stored.
GroupChatAgent* agent() { return VyClient::instance()->getGroupChatAgent(); }

// The clock of this machine when the slot runs, not a time taken from the message.
QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

}  // namespace

// No slot for received messages is connected here; for those the view is entered in
// GroupViewRoutes, and the destructor takes it out again so that no entry outlives the view.
GroupChatView::GroupChatView(quint64 groupId, quint64 userId, QObject* parent)
    : QObject(parent), m_groupId(groupId), m_userId(userId) {
  registerViewRecords();
  GroupChatSigSenderForUI* hub = GroupChatSigSenderForUI::instance();
  connect(hub, &GroupChatSigSenderForUI::sig_onSendGroupTextMessage, this, &GroupChatView::slot_onSendGroupMessage);
  connect(hub, &GroupChatSigSenderForUI::sig_onSendGroupPictureMessage, this, &GroupChatView::slot_onSendGroupPicture);
  connect(hub, &GroupChatSigSenderForUI::sig_onSendGroupVoiceMessage, this, &GroupChatView::slot_onSendGroupAudio);
  GroupViewRoutes::instance()->enter(this);
  // Tried only at construction, so a view that is to report message counts must be made once the
  // agent exists.
  if (agent() != nullptr)
    connect(agent(), &GroupChatAgent::sig_onGetDBMessageCount, this, &GroupChatView::sig_onGetDBMessageCount);
  connect(HistoryPages::instance(), &HistoryPages::sig_groupPage, this, &GroupChatView::slot_onGetDBMessages);
}

GroupChatView::~GroupChatView() { GroupViewRoutes::instance()->leave(this); }

// --- Requests ---------------------------------------------------------------------------------

void GroupChatView::sendGroupMessage(QString plainText, QString content) {
  if (agent() != nullptr) emit agent()->sendGroupTextMessage(GroupTextMessage{m_userId, m_groupId, plainText, content});
}

void GroupChatView::sendGroupPicture(QString filePath, QString second) {
  if (agent() != nullptr)
    emit agent()->sendGroupPictureMessage(GroupPictureMessage{m_userId, m_groupId, filePath, second, QString()});
}

// Starts at the agent's WAV encoding signal and not at a send signal, unlike text and pictures.
// The record takes the seconds before the path.
void GroupChatView::encodSendGroupAudio(QString wavPath, quint64 seconds, QString extra) {
  if (agent() != nullptr)
    emit agent()->sig_encodWAVFile(GroupVoiceMessage{m_userId, m_groupId, seconds, wavPath, extra, QString()});
}

void GroupChatView::getDBMessageCount() {
  if (agent() != nullptr) emit agent()->getDBMessageCount(m_groupId);
}

void GroupChatView::getDBMessages(int page, int count) {
  HistoryPages::instance()->askGroupPage(m_groupId, page, count);
}

// The nickname from the group's users comes first. If it is empty, only the view's own user has a
// second source, the user info agent; for anyone else the result is empty, so callers must accept
// an empty name.
QString GroupChatView::getUserNickName(quint64 userId) {
  const QString nickname = GroupsView::instance()->createGroupUsersView(m_groupId)->getGroupUserNickname(userId);
  if (!nickname.isEmpty() || userId != m_userId) return nickname;
  SHOW_USER_INFO self;
  if (UserInfoAgent* own = VyClient::instance()->getUserInfoAgent()) own->getCurrentUserInfo(self);
  return self.nickName;
}

// Looks the sender's name up now and stores it with the message, so a later change of nickname
// does not reach stored rows. The time is read separately from now() in the slots, and the two may
// differ by a second.
void GroupChatView::store(quint64 senderId, int kind, const QString& content) {
  if (agent() != nullptr)
    emit agent()->addMessageToDatabase(m_groupId, senderId, getUserNickName(senderId), kind, content,
                                       QDateTime::currentDateTime());
}

// --- Answers to the own sends -----------------------------------------------------------------

void GroupChatView::slot_onSendGroupMessage(GroupTextMessageResponse response) {
  VY_ASSERT_THREAD(thread());
  const GroupTextMessage& sent = response.request;
  if (sent.groupId != m_groupId) return;
  // Only a send with result 0 goes into the database, and with its display text alone. A failed
  // one is still signalled, with its result, so the interface can show it.
  if (response.result == 0) store(sent.userId, TextMessage, sent.displayText);
  emit sig_onSendGroupMessage(
      GroupTextMessage_UI{response.result, m_groupId, sent.userId, now(), sent.displayText, sent.messageText});
}

void GroupChatView::slot_onSendGroupPicture(GroupPictureMessageResponse response) {
  VY_ASSERT_THREAD(thread());
  const GroupPictureMessage& sent = response.request;
  if (sent.groupId != m_groupId) return;
  // Stores the net file and not the local path; the signal below carries both.
  if (response.result == 0) store(sent.userId, PictureMessage, sent.netFile);
  emit sig_onSendGroupPicture(GroupPictureMessage_UI{response.result, m_groupId, sent.userId, now(), sent.localFile,
                                                     sent.netFile, sent.contentPrefix});
}

void GroupChatView::slot_onSendGroupAudio(GroupVoiceMessageResponse response) {
  VY_ASSERT_THREAD(thread());
  const GroupVoiceMessage& sent = response.request;
  if (sent.groupId != m_groupId) return;
  // The record's duration is unsigned; inside braces the change to qint64 needs the cast.
  emit sig_onSendGroupAudio(GroupAudioMessage_UI{response.result, m_groupId, sent.userId, now(), sent.wavFile,
                                                 static_cast<qint64>(sent.duration), sent.netFile, sent.extraText});
}

// --- Received messages ------------------------------------------------------------------------

void GroupChatView::slot_onNotifyGroupMessage(GroupTextMessageNotify notify) {
  VY_ASSERT_THREAD(thread());
  if (notify.groupId != m_groupId) return;
  store(notify.senderId, TextMessage, notify.text);
  // The first field is where the answer to an own send carries its result. A received text puts 0
  // there, while pictures and audio put the notice's `spare`.
  emit GroupsView::instance()->sig_onNotifyGroupMessage(
      GroupTextMessage_UI{0, m_groupId, notify.senderId, now(), notify.text, notify.fontHeader});
}

void GroupChatView::slot_onNotifyGroupPicture(GroupPictureMessageNotify notify) {
  VY_ASSERT_THREAD(thread());
  if (notify.groupId != m_groupId) return;
  emit GroupsView::instance()->sig_onNotifyGroupPicture(GroupPictureMessage_UI{
      notify.spare, m_groupId, notify.senderId, now(), notify.localPath, notify.fileName, notify.fontHeader});
}

void GroupChatView::slot_onNotifyGroupAudio(GroupVoiceMessageNotify notify) {
  VY_ASSERT_THREAD(thread());
  if (notify.groupId != m_groupId) return;
  emit GroupsView::instance()->sig_onNotifyGroupAudio(GroupAudioMessage_UI{notify.spare, m_groupId, notify.senderId,
                                                                           now(), notify.localPath, notify.duration,
                                                                           notify.fileName, notify.extraText});
}

void GroupChatView::slot_onGetDBMessages(quint64 groupId, QList<GroupMessageInfo> page) {
  VY_ASSERT_THREAD(thread());
  // Two views on the same group both pass the page on, whichever of them asked for it.
  if (groupId == m_groupId) emit sig_onGetDBMessages(page);
}
