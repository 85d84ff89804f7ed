/*
 * Carries group chat requests from the views to the Korvo library, on a single agent thread. A
 * view emits a signal of the agent; the matching slot fills a zeroed record, hands it to
 * korvo_.common() and reads the return value, where 1 or more is the sequence number of the
 * request. Where the answer alone would not say what was asked, kept() stores the request under
 * that number in GroupPendingRequestCache, and GroupChatNotify takes it out when the answer or a
 * failure arrives. Pictures and voice go through files_ instead.
 */
#include "dorvant/agents/group_chat_agent.h"

#include "agent_thread_mgr.h"
#include "chat_db_handler.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/records/im_records.h"
#include "gearbin/logger.h"
#include "group_chat_notify.h"
#include "group_file_sender.h"
#include "group_uplink.h"
#include "korvo_common_holder.h"
#include "pending_request.h"
#include "shared_types.h"
#include "thread_check.h"

#include "korvo/IKorvoCommon.h"
#include "korvo/im_group_records.h"
#include "korvo/im_records.h"

#include <QThread>

#include <vector>

namespace {

using pending_request::putText;

// True when no putText failed. The arguments are evaluated before the call, so each text is tried
// even if an earlier one was too long; the && fold only joins the finished results.
template <typename... Fits>
bool allFit(Fits... fits) {
  return (fits && ...);
}

}  // namespace

// Collaborators left null fall back to the shared instances. notify_ and files_ are built from
// korvo_ and results_, and C++ initialises members in the order of their declaration, so the class
// has to declare those two first. The agent takes no parent, because QObject::moveToThread refuses
// an object that has one.
GroupChatAgent::GroupChatAgent(GroupChatCollaborators collaborators, QThread* home)
    : QObject(nullptr),
      korvo_(collaborators.korvo != nullptr ? *collaborators.korvo : *KorvoCommonHolder::instance()),
      results_(collaborators.results != nullptr ? *collaborators.results : *GroupChatSigSenderForUI::instance()),
      notify_(new GroupChatNotify(korvo_, results_)),
      files_(new GroupFileSender(korvo_, results_, this)),
      history_(new ChatDbHandler(this)) {
  // Done ahead of the connections: an argument can be queued between threads only when Qt's meta
  // type system knows its type.
  registerSharedTypes();
  // notify_ was built without a parent. Adopting it makes the agent its owner and lets the move
  // below carry it along; left alone, it would stay on the constructing thread and its slots would
  // run there, away from the agent's.
  notify_->setParent(this);
  // The hub on which answers and pushes come in, as opposed to results_, on which they go out to
  // the views. notify_ and files_ both listen to this one hub.
  GroupChatSigSender& answers =
      collaborators.answers != nullptr ? *collaborators.answers : *GroupChatSigSender::instance();
  notify_->connectHub(answers);
  files_->connectHub(answers);
  connectUISignals();
  connectHistory();
  // The move comes last, when the children exist, so that they change thread together with the
  // agent. From then on a signal emitted on another thread is queued, and the new thread needs a
  // running event loop to deliver it. A given home takes the place of the shared agent thread.
  if (home == nullptr)
    AgentThreadMgr::moveToAgentThread(this);
  else
    moveToThread(home);
}

// notify_ needs no delete here: as a child it is destroyed by the QObject base.
GroupChatAgent::~GroupChatAgent() = default;

// Signals and slots belong to the same object. Qt's automatic connection compares the emitting
// thread with the agent's at the time of the emission: from a view's thread the call is queued,
// from the agent's own thread it runs at once. Views therefore emit the signal and do not call the
// slot, which checks its thread on entry.
void GroupChatAgent::connectUISignals() {
  using A = GroupChatAgent;
  connect(this, &A::getGroupList, this, &A::slot_getGroupList);
  connect(this, &A::getGroupInfo, this, &A::slot_getGroupInfo);
  connect(this, &A::getGroupOptionInfo, this, &A::slot_getGroupOptionInfo);
  connect(this, &A::getGroupUsersInfo, this, &A::slot_getGroupUsersInfo);
  connect(this, &A::joinGroup, this, &A::slot_joinGroup);
  connect(this, &A::joinGroupVerify, this, &A::slot_joinGroupVerify);
  connect(this, &A::joinGroupConfirm, this, &A::slot_joinGroupConfirm);
  connect(this, &A::quitGroup, this, &A::slot_quitGroup);
  connect(this, &A::dropGroup, this, &A::slot_dropGroup);
  connect(this, &A::createGroup, this, &A::slot_createGroup);
  connect(this, &A::inviteJoinGroupRequest, this, &A::slot_inviteJoinGroupRequest);
  connect(this, &A::inviteJoinGroupReply, this, &A::slot_inviteJoinGroupReply);
  connect(this, &A::updateGroupInfo, this, &A::slot_updateGroupInfo);
  connect(this, &A::updateGroupNotice, this, &A::slot_updateGroupNotice);
  connect(this, &A::updateGroupSetting, this, &A::slot_updateGroupSetting);
  connect(this, &A::updateGroupTalkMode, this, &A::slot_updateGroupTalkMode);
  connect(this, &A::updateGroupMsgMode, this, &A::slot_updateGroupMsgMode);
  connect(this, &A::getGroupCard, this, &A::slot_getGroupCard);
  connect(this, &A::updateGroupCard, this, &A::slot_updateGroupCard);
  connect(this, &A::getGroupManagers, this, &A::slot_getGroupManagers);
  connect(this, &A::setGroupManager, this, &A::slot_setGroupManager);
  connect(this, &A::kickoutGroupUser, this, &A::slot_kickoutGroupUser);
  connect(this, &A::registerInterestedGroups, this, &A::slot_registerInterestedGroups);
  connect(this, &A::unregisterInterestedGroups, this, &A::slot_unregisterInterestedGroups);
  connect(this, &A::sendGroupTextMessage, this, &A::slot_sendGroupTextMessage);
  connect(this, &A::sendGroupPictureMessage, this, &A::slot_sendGroupPictureMessage);
  connect(this, &A::sig_encodWAVFile, this, &A::slot_encodWAVFile);
  connect(this, &A::editGroupHeadPic, this, &A::slot_editGroupHeadPic);
  connect(this, &A::sig_getOneGourpUserInfo, this, &A::slot_getOneGourpUserInfo);
}

// Stores a request for its answer, provided the call was accepted. kept(17, r) files r under 17
// and returns true; kept(0, r) returns false and leaves the cache alone, since no answer will
// come. The insert can only follow the send, because the send yields the number. The answer
// handlers share this thread, so a queued answer is handled after the slot has returned and finds
// its record.
bool GroupChatAgent::kept(int cseq, const QVariant& request) {
  if (cseq < 1) return false;
  GroupPendingRequestCache::instance()->insert(cseq, request);
  return true;
}

// Answers a request that never left the client. notify_ reports it on the same result signal a
// server answer would use, chosen by the type inside the variant, so a view needs no second path
// for errors. Returns false so that a slot can return the call directly.
bool GroupChatAgent::refused(const QVariant& request) {
  Logger::instance()->LogError(
      QStringLiteral("GroupChatAgent: a %1 request with a text too long for its field was refused")
          .arg(QLatin1String(request.typeName())));
  // The command may be 0, because answerFailed reads it only for a GroupBase, and the requests
  // refused here have record types of their own.
  notify_->answerFailed(0, request, kRequestRefused, QStringLiteral("a text is too long for its field"));
  return false;
}

// --- Requests answered without a kept record --------------------------------------------------

bool GroupChatAgent::slot_getGroupList(const GroupBase& request) {
  VY_ASSERT_THREAD(thread());
  GetGroupListRequest_s record{};
  record.user_id = request.userId;
  // Nothing is kept: the answer names its user and brings the groups. The returned bool says only
  // that Korvo took the request.
  return korvo_.common()->GetGroupList(&record) >= 1;
}

// slot_onGetGroupInfo works from the ids in the answer, so the sequence number is tested but not
// stored. A failure reported later for this number finds no entry, and slot_requestFailed passes
// over it.
bool GroupChatAgent::slot_getGroupInfo(const GroupBase& request) {
  VY_ASSERT_THREAD(thread());
  GetGroupInfoRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  return korvo_.common()->GetGroupInfo(&record) >= 1;
}

bool GroupChatAgent::slot_getGroupOptionInfo(const GroupBase& request) {
  VY_ASSERT_THREAD(thread());
  GetGroupOptionRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  return korvo_.common()->GetGroupOption(&record) >= 1;
}

// The answer carries a verify_type, which slot_onJoinGroup hands to the views. An application with
// a text for the manager is a request of its own, slot_joinGroupVerify.
bool GroupChatAgent::slot_joinGroup(const GroupBase& request) {
  VY_ASSERT_THREAD(thread());
  JoinGroupRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  return korvo_.common()->JoinGroup(&record) >= 1;
}

bool GroupChatAgent::slot_quitGroup(const GroupBase& request) {
  VY_ASSERT_THREAD(thread());
  ExitGroupRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  return korvo_.common()->ExitGroup(&record) >= 1;
}

bool GroupChatAgent::slot_getGroupCard(const GetGroupCard& request) {
  VY_ASSERT_THREAD(thread());
  GetGroupUserCardRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  return korvo_.common()->GetGroupUserCard(&record) >= 1;
}

bool GroupChatAgent::slot_registerInterestedGroups(const RegisterInterestedGroups& request) {
  VY_ASSERT_THREAD(thread());
  // An empty list is turned down before a block is built, so this slot does not send a group_count
  // of 0.
  if (request.groupNumbers.isEmpty()) return false;
  // The record ends in a list of variable length, so it is laid out in a block of bytes. The block
  // is a local of the slot and so outlives the call that reads it through the cast pointer.
  const std::vector<char> block = interestBlock(request.userId, request.groupType, request.groupNumbers);
  return korvo_.common()->RegisterInterestGroupId(reinterpret_cast<const InterestGroupIdRequest_s*>(block.data())) >= 1;
}

bool GroupChatAgent::slot_unregisterInterestedGroups(const UnRegisterInterestedGroups& request) {
  VY_ASSERT_THREAD(thread());
  if (request.groupNumbers.isEmpty()) return false;
  // The same builder serves both directions, so a group is named by the same pair of number and
  // type when it is given up as when it was registered, as long as the request repeats its
  // groupType.
  const std::vector<char> block = interestBlock(request.userId, request.groupType, request.groupNumbers);
  return korvo_.common()->UnRegisterInterestGroupId(reinterpret_cast<const InterestGroupIdRequest_s*>(block.data())) >=
         1;
}

// Asks for one member's profile with a list of length one, the same call that fetches a whole
// group. There is no return value, and a refusal by Korvo is not passed on.
void GroupChatAgent::slot_getOneGourpUserInfo(quint64 groupId, quint64 userId) {
  VY_ASSERT_THREAD(thread());
  const std::vector<char> block = memberProfilesBlock(groupId, {userId});
  korvo_.common()->GetGroupUserInfo(reinterpret_cast<const GetGroupUserInfoRequest_s*>(block.data()));
}

// --- Requests whose record is kept for the answer ---------------------------------------------

bool GroupChatAgent::slot_getGroupUsersInfo(const GroupBase& request) {
  VY_ASSERT_THREAD(thread());
  GetGroupUserListRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  // First of two steps. The answer brings only member ids; slot_onGetGroupMemberIDList then needs
  // the group id of this kept request to ask for the profiles.
  return kept(korvo_.common()->GetGroupUserList(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_joinGroupVerify(const JoinGroupVerify& request) {
  VY_ASSERT_THREAD(thread());
  JoinGroupVerifyRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  // Fields are copied before the text is checked; that does no harm, since a refused record is a
  // local that is never sent.
  record.verify_type = static_cast<uint32_t>(request.verifyType);
  record.group_manager_id = request.managerId;
  if (!putText(record.verify_msg, request.verifyMsg)) return refused(QVariant::fromValue(request));
  return kept(korvo_.common()->JoinGroupVerify(&record), QVariant::fromValue(request));
}

// Two users meet in this record: user_id is request.userId, the one who decides, and group_user_id
// is the applicant.
bool GroupChatAgent::slot_joinGroupConfirm(const JoinGroupConfirm& request) {
  VY_ASSERT_THREAD(thread());
  JoinGroupConfirmRequest_s record{};
  record.result_code = static_cast<uint32_t>(request.resultCode);
  record.user_id = request.userId;
  record.group_user_id = request.applicantId;
  record.group_id = request.groupId;
  if (!putText(record.result_msg, request.resultMsg)) return refused(QVariant::fromValue(request));
  return kept(korvo_.common()->JoinGroupConfirm(&record), QVariant::fromValue(request));
}

// Keeps a GroupBase, as the member list and the manager list do. An answer is told apart by its
// slot, a failure by its command.
bool GroupChatAgent::slot_dropGroup(const GroupBase& request) {
  VY_ASSERT_THREAD(thread());
  DeleteGroupRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  return kept(korvo_.common()->DeleteGroup(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_createGroup(const CreateGroup& request) {
  VY_ASSERT_THREAD(thread());
  CreateGroupRequest_s record{};
  record.user_id = request.userId;
  record.group_type = static_cast<uint32_t>(request.groupType);
  record.verify_type = request.verifyType;
  record.avatar_id = static_cast<uint32_t>(request.avatarId);
  record.sub_type = static_cast<uint32_t>(request.subType);
  // All three texts have to fit. If just the intro is too long, nothing is sent and the view gets
  // its whole request back with kRequestRefused.
  if (!allFit(putText(record.group_name, request.groupName), putText(record.group_icon, request.groupIcon),
              putText(record.group_intro, request.groupIntro)))
    return refused(QVariant::fromValue(request));
  return kept(korvo_.common()->CreateGroup(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_inviteJoinGroupRequest(const InviteJoinGroupRequest& request) {
  VY_ASSERT_THREAD(thread());
  // The record holds a pointer to the ids, not the ids themselves, so they are copied into an
  // array of the element type it expects. The vector must live until InviteJoinGroup has returned.
  const std::vector<uint64_t> invitees(request.userIds.cbegin(), request.userIds.cend());
  InviteJoinGroupRequest_s record{};
  record.admin_id = request.adminId;
  record.group_id = request.groupId;
  record.user_id = invitees.data();
  record.user_count = static_cast<uint32_t>(invitees.size());
  return kept(korvo_.common()->InviteJoinGroup(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_inviteJoinGroupReply(const InviteJoinGroupReply& request) {
  VY_ASSERT_THREAD(thread());
  InviteJoinGroupReply_s record{};
  record.admin_id = request.adminId;
  record.group_id = request.groupId;
  record.user_id = request.userId;
  record.reply_code = static_cast<uint32_t>(request.replyCode);
  if (!putText(record.reason, request.reason)) return refused(QVariant::fromValue(request));
  return kept(korvo_.common()->InviteJoinGroupReply(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_updateGroupInfo(const UpdateGroupInfo& request) {
  VY_ASSERT_THREAD(thread());
  UpdateGroupInfoRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  record.type = static_cast<uint32_t>(request.groupType);
  record.sub_type = static_cast<uint32_t>(request.subType);
  record.avatar_id = static_cast<uint32_t>(request.avatarId);
  // One text that is too long refuses the whole update, so a group is not left with some fields
  // changed and others not.
  if (!allFit(putText(record.group_name, request.groupName), putText(record.remark, request.remark),
              putText(record.group_intro, request.groupIntro), putText(record.group_notice, request.groupNotice),
              putText(record.avatar, request.avatar)))
    return refused(QVariant::fromValue(request));
  return kept(korvo_.common()->UpdateGroupInfo(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_updateGroupNotice(const UpdateGroupNotice& request) {
  VY_ASSERT_THREAD(thread());
  UpdateGroupNoticeRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  if (!putText(record.notice, request.notice)) return refused(QVariant::fromValue(request));
  return kept(korvo_.common()->UpdateGroupNotice(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_updateGroupSetting(const UpdateGroupSetting& request) {
  VY_ASSERT_THREAD(thread());
  UpdateGroupOptionRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  // Narrowed to 16 bits: values up to 65535 pass unchanged, while 65536 would arrive as 0.
  record.verify_type = static_cast<uint16_t>(request.verifyType);
  record.channel_id = request.channelId;  // carried, never sent
  return kept(korvo_.common()->UpdateGroupOption(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_updateGroupTalkMode(const UpdateGroupTalkMode& request) {
  VY_ASSERT_THREAD(thread());
  SetGroupTalkModeRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  record.talk_mode = static_cast<uint32_t>(request.talkMode);
  return kept(korvo_.common()->SetGroupTalkMode(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_updateGroupMsgMode(const UpdateGroupMsgMode& request) {
  VY_ASSERT_THREAD(thread());
  SetGroupMsgModeRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  record.msg_mode = static_cast<uint32_t>(request.msgMode);
  return kept(korvo_.common()->SetGroupMsgMode(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_updateGroupCard(const UpdateGroupCard& request) {
  VY_ASSERT_THREAD(thread());
  // Only the user's own card: the request names the user as the member too.
  GroupCard_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  // Any of the four texts can refuse the card, and the answer then carries the request back with
  // its full, uncut texts.
  if (!allFit(putText(record.nickname, request.nickname), putText(record.tel, request.tel),
              putText(record.email, request.email), putText(record.remark, request.remark)))
    return refused(QVariant::fromValue(request));
  return kept(korvo_.common()->UpdateGroupUserCard(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_getGroupManagers(const GroupBase& request) {
  VY_ASSERT_THREAD(thread());
  GetGroupManagerListRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  return kept(korvo_.common()->GetGroupManagerList(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_setGroupManager(const SetGroupManager& request) {
  VY_ASSERT_THREAD(thread());
  SetGroupManagerRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  record.group_user_id = request.memberId;
  // Also a 16-bit field, so the value has to stay within 0 to 65535.
  record.control_value = static_cast<uint16_t>(request.controlValue);
  return kept(korvo_.common()->SetGroupManager(&record), QVariant::fromValue(request));
}

bool GroupChatAgent::slot_kickoutGroupUser(const KickoutGroupUser& request) {
  VY_ASSERT_THREAD(thread());
  KickoutGroupUserRequest_s record{};
  record.user_id = request.userId;
  record.group_id = request.groupId;
  record.group_user_id = request.memberId;
  return kept(korvo_.common()->KickoutGroupUser(&record), QVariant::fromValue(request));
}

// --- Messages ---------------------------------------------------------------------------------

bool GroupChatAgent::slot_sendGroupTextMessage(const GroupTextMessage& request) {
  VY_ASSERT_THREAD(thread());
  // Converted first, because the length is judged on the UTF-8 bytes that are sent and not on
  // characters: a text of 10 letters "é" counts as 20.
  const QByteArray text = request.messageText.toUtf8();
  if (!group_uplink::fits(text)) return refused(QVariant::fromValue(request));
  // The kept type matters as much as the number: slot_onSendGroupMsg recognises the agent's own
  // messages by finding a GroupTextMessage.
  return kept(group_uplink::send(korvo_, request.userId, request.groupId, kGroupText, text),
              QVariant::fromValue(request));
}

bool GroupChatAgent::slot_sendGroupPictureMessage(const GroupPictureMessage& request) {
  VY_ASSERT_THREAD(thread());
  // Sending a file is left to files_, so the true below means that the job was handed over, not
  // that the picture was sent. The same holds for voice and head pictures.
  files_->sendPicture(request);
  return true;
}

bool GroupChatAgent::slot_encodWAVFile(const GroupVoiceMessage& request) {
  VY_ASSERT_THREAD(thread());
  files_->sendVoice(request);
  return true;
}

bool GroupChatAgent::slot_editGroupHeadPic(const GroupBase& group, const QByteArray& picture) {
  VY_ASSERT_THREAD(thread());
  files_->editHeadPicture(group, picture);
  return true;
}
