/*
 * Turns the answers and pushes arriving on the hub into the records the views use, and emits them
 * on results_. An answer to a kept request first passes takeRequest, which matches sequence number
 * and record type against the shared GroupPendingRequestCache, so that the response can carry the
 * question with it. Other answers are identified by the ids they hold, and pushes have no sequence
 * number at all. Some answers lead to another call: group lists are registered for messages, and a
 * list of member ids becomes a request for profiles. Requests that fail end in answerFailed.
 */
#include "group_chat_notify.h"

#include "commands/command_table.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/records/im_records.h"
#include "gearbin/chat_content.h"
#include "gearbin/common_fun.h"
#include "gearbin/logger.h"
#include "group_file_receiver.h"
#include "im_record_conversions.h"
#include "korvo_common_holder.h"
#include "pending_request.h"
#include "thread_check.h"

#include "korvo/IKorvoCommon.h"

#include <cstring>
#include <vector>

namespace {

using im_records::text;

// Used when an answer cannot be tied to a request. No result signal follows, so the log line is
// what remains of it; answer is just a name for the reader of the log.
void logDropped(const char* answer, int cseq) {
  Logger::instance()->LogError(QStringLiteral("GroupChatNotify: %1 answer %2 matches no waiting request; dropped")
                                   .arg(QLatin1String(answer))
                                   .arg(cseq));
}

// The result pair of an answer: the code, and "success" for 0, else the server's text.
template <typename Response>
void setResult(Response& response, int code, const QString& serverText) {
  response.result = code;
  response.message = code == 0 ? QStringLiteral("success") : serverText;
}

// The part every kind of received group message shares: where, from whom and when.
template <typename Notify>
Notify receivedIn(const RecvGroupMsgRequest_t& message) {
  // Works for any Notify with groupId, senderId and time; the caller then adds what belongs to its
  // kind of message. message_pts is narrowed to int.
  Notify notify;
  notify.groupId = message.group_id;
  notify.senderId = message.from_user_id;
  notify.time = static_cast<int>(message.message_pts);
  return notify;
}

}  // namespace

// Builds the record for registering or unregistering groups: a fixed head and one GroupId_s for
// each id, in a single zeroed block. For three ids the block has sizeof(InterestGroupIdRequest_s)
// + 3 * sizeof(GroupId_s) bytes and group_count is 3. The entries all get the same groupType. The
// caller owns the block and must hold on to it for as long as a pointer into it is in use.
std::vector<char> interestBlock(quint64 userId, int groupType, const QList<quint64>& groupIds) {
  std::vector<char> block(sizeof(InterestGroupIdRequest_s) + sizeof(GroupId_s) * static_cast<size_t>(groupIds.size()),
                          0);
  auto* record = reinterpret_cast<InterestGroupIdRequest_s*>(block.data());
  record->user_id = userId;
  record->group_count = static_cast<uint32_t>(groupIds.size());
  // The list starts at the offset of its member, which may lie before the end of the struct if
  // that has padding or declares a first element. The size computed above is then somewhat
  // generous but not short.
  char* entries = block.data() + offsetof(InterestGroupIdRequest_s, groupid_list);
  for (const quint64 id : groupIds) {
    // Each entry is filled in a local and copied as bytes, so its place in the block needs no
    // particular alignment.
    GroupId_s entry{};
    entry.number = id;
    entry.type = static_cast<uint32_t>(groupType);
    std::memcpy(entries, &entry, sizeof entry);
    entries += sizeof entry;
  }
  return block;
}

// Serves a whole member list and a single user alike. listBlock makes the block from the ids, and
// the count written here must agree with that same list: one id gives a user_count of 1, two
// hundred give 200.
std::vector<char> memberProfilesBlock(quint64 groupId, const QList<quint64>& userIds) {
  std::vector<char> block = pending_request::listBlock<GetGroupUserInfoRequest_s>(userIds);
  auto* record = reinterpret_cast<GetGroupUserInfoRequest_s*>(block.data());
  record->group_id = groupId;
  record->user_count = static_cast<uint32_t>(userIds.size());
  return block;
}

// Starts without a parent, since the agent adopts it after construction. files_ gets the same
// results_ and this object as its last argument.
GroupChatNotify::GroupChatNotify(KorvoCommonHolder& korvo, GroupChatSigSenderForUI& results)
    : QObject(nullptr), korvo_(korvo), results_(results), files_(new GroupFileReceiver(results, this)) {}

// To be called once for a hub. Qt does not merge repeated connections, so a second call would run
// the slots twice: a push would be shown twice, and the second run for a kept request would find
// it already taken and log the answer as dropped. Naming this object as receiver makes Qt run the
// slots on the thread it lives in and cut the connections when either side is destroyed.
void GroupChatNotify::connectHub(GroupChatSigSender& hub) {
  using H = GroupChatSigSender;
  using N = GroupChatNotify;
  connect(&hub, &H::sig_onGetGroupList, this, &N::slot_onGetGroupList);
  connect(&hub, &H::sig_onJoinGroup, this, &N::slot_onJoinGroup);
  connect(&hub, &H::sig_onQuitGroup, this, &N::slot_onQuitGroup);
  connect(&hub, &H::sig_onJoinGroupVerify, this, &N::slot_onJoinGroupVerify);
  connect(&hub, &H::sig_onJoinGroupConfirm, this, &N::slot_onJoinGroupConfirm);
  connect(&hub, &H::sig_onGetGroupManagerList, this, &N::slot_onGetGroupManagerList);
  connect(&hub, &H::sig_onGetGroupUserBaseInfo, this, &N::slot_onGetGroupUserBaseInfo);
  connect(&hub, &H::sig_onGetGroupMemberIDList, this, &N::slot_onGetGroupMemberIDList);
  connect(&hub, &H::sig_onGetGroupOption, this, &N::slot_onGetGroupOption);
  connect(&hub, &H::sig_onKickoutGroupMember, this, &N::slot_onKickoutGroupMember);
  connect(&hub, &H::sig_onSetGroupManager, this, &N::slot_onSetGroupManager);
  connect(&hub, &H::sig_onCreateGroup, this, &N::slot_onCreateGroup);
  connect(&hub, &H::sig_onDropGroup, this, &N::slot_onDropGroup);
  connect(&hub, &H::sig_onUpdateGroupInfo, this, &N::slot_onUpdateGroupInfo);
  connect(&hub, &H::sig_onUpdateGroupSetting, this, &N::slot_onUpdateGroupSetting);
  connect(&hub, &H::sig_onGetGroupInfo, this, &N::slot_onGetGroupInfo);
  connect(&hub, &H::sig_onUpdateGroupNotice, this, &N::slot_onUpdateGroupNotice);
  connect(&hub, &H::sig_onGetGroupCard, this, &N::slot_onGetGroupCard);
  connect(&hub, &H::sig_onUpdateGroupCard, this, &N::slot_onUpdateGroupCard);
  connect(&hub, &H::sig_onSetGroupMsgMode, this, &N::slot_onSetGroupMsgMode);
  connect(&hub, &H::sig_onSetGroupTalkMode, this, &N::slot_onSetGroupTalkMode);
  connect(&hub, &H::sig_onRegisterInterestedGroups, this, &N::slot_onRegisterInterestedGroups);
  connect(&hub, &H::sig_onUnregisterInterestedGroups, this, &N::slot_onUnregisterInterestedGroups);
  connect(&hub, &H::sig_onSendGroupMsg, this, &N::slot_onSendGroupMsg);
  connect(&hub, &H::sig_onNotifyRecvGroupMsg, this, &N::slot_onNotifyRecvGroupMsg);
  connect(&hub, &H::sig_onNotifyUpdateGroupInfo, this, &N::slot_onNotifyUpdateGroupInfo);
  connect(&hub, &H::sig_onNotifyUpdateGroupSetting, this, &N::slot_onNotifyUpdateGroupSetting);
  connect(&hub, &H::sig_onNotifyUpdateGroupNotice, this, &N::slot_onNotifyUpdateGroupNotice);
  connect(&hub, &H::sig_onNotifyUpdateGroupCard, this, &N::slot_onNotifyUpdateGroupCard);
  connect(&hub, &H::sig_onNotifyJoinGroup, this, &N::slot_onNotifyJoinGroup);
  connect(&hub, &H::sig_onNotifyQuitGroup, this, &N::slot_onNotifyQuitGroup);
  connect(&hub, &H::sig_onNotifyDropGroup, this, &N::slot_onNotifyDropGroup);
  connect(&hub, &H::sig_onNotifyJoinGroupAudit, this, &N::slot_onNotifyJoinGroupAudit);
  connect(&hub, &H::sig_onNotifyJoinGroupVerify, this, &N::slot_onNotifyJoinGroupVerify);
  connect(&hub, &H::sig_onNotifyKickoutGroupMember, this, &N::slot_onNotifyKickoutGroupMember);
  connect(&hub, &H::sig_onNotifySetGroupManager, this, &N::slot_onNotifySetGroupManager);
  connect(&hub, &H::sig_onInviteJoinGroup, this, &N::slot_onInviteJoinGroup);
  connect(&hub, &H::sig_onNotifyInviteJoinGroup, this, &N::slot_onNotifyInviteJoinGroup);
  connect(&hub, &H::sig_onInviteJoinGroupReply, this, &N::slot_onInviteJoinGroupReply);
  connect(&hub, &H::sig_onNotifyInviteJoinGroupReply, this, &N::slot_onNotifyInviteJoinGroupReply);
  connect(&hub, &H::sig_requestFailed, this, &N::slot_requestFailed);
}

// Finds the request an answer belongs to. The cache is shared with another agent, so the entry is
// first read and compared by type, and only a match is removed. If there is no entry, or one of a
// foreign type, the answer is logged, out stays untouched and false tells the caller to stop.
template <typename Record>
bool GroupChatNotify::takeRequest(int cseq, Record& out, const char* answer) {
  GroupPendingRequestCache* cache = GroupPendingRequestCache::instance();
  QVariant kept;
  cache->value(cseq, &kept);
  if (kept.userType() != qMetaTypeId<Record>()) {
    logDropped(answer, cseq);
    return false;
  }
  // Removing the entry makes an answer count once: a repeated one with the same number fails the
  // type test above.
  cache->take(cseq, &kept);
  out = kept.value<Record>();
  return true;
}

// Does the whole work for an answer that holds just a code and a text. Response is deduced from
// the signal, and the type of its request field decides which record must be waiting:
// sig_onKickoutGroupMember takes a KickoutGroupUserResponse, so only a kept KickoutGroupUser fits.
// A further answer of this sort needs no more than a slot with one call.
template <typename Response>
void GroupChatNotify::answerResult(int cseq, const Result_t& answer, void (GroupChatSigSenderForUI::*signal)(Response),
                                   const char* name) {
  Response response;
  if (!takeRequest<decltype(response.request)>(cseq, response.request, name)) return;
  setResult(response, answer.code, text(answer.text));
  // signal is a pointer to a member function, so this calls it on results_; emit itself expands to
  // nothing.
  emit(results_.*signal)(response);
}

// Subscribes the user to the messages of these groups. The entries get type 0, the one that
// slot_onNotifyRecvGroupMsg lets through. A refusal is only logged, and the callers go on to
// report their own result either way.
void GroupChatNotify::registerGroups(quint64 userId, const QList<quint64>& groupIds) {
  const std::vector<char> block = interestBlock(userId, 0, groupIds);  // the generic group type
  const auto* record = reinterpret_cast<const InterestGroupIdRequest_s*>(block.data());
  if (korvo_.common()->RegisterInterestGroupId(record) < 1)
    Logger::instance()->LogError(
        QStringLiteral("GroupChatNotify: registering %1 groups was refused").arg(groupIds.size()));
}

// --- Answers to kept requests ----------------------------------------------------------------

void GroupChatNotify::slot_onJoinGroupConfirm(int cseq, Result_t response) {
  VY_ASSERT_THREAD(thread());
  // The kind of request is not named here but follows from the signal; the text serves the log
  // when nothing matches.
  answerResult(cseq, response, &GroupChatSigSenderForUI::sig_onJoinGroupConfirm, "join confirmation");
}

void GroupChatNotify::slot_onJoinGroupVerify(int cseq, JoinGroupVerifyResponse_t answer) {
  VY_ASSERT_THREAD(thread());
  JoinGroupVerifyResponse response;
  if (!takeRequest(cseq, response.request, "join verification")) return;
  // The codes of this answer run the other way round from the usual ones. 1 means that the
  // application now waits for a manager and becomes result 0; 0 becomes result 1 with the server's
  // text, so a view can go on reading 0 as success. Any other code, say 7, stays 7.
  if (answer.code == 1) {
    response.result = 0;
    response.message = QStringLiteral("success:manager will confirm!");
  } else if (answer.code == 0) {
    response.result = 1;
    response.message = text(answer.text);
  } else {
    response.result = answer.code;
    response.message = text(answer.text);
  }
  emit results_.sig_onJoinGroupVerify(response);
}

// The ids arrive beside the answer's record, which is left unnamed because only the list is used.
// The kept GroupBase tells the views which group was asked about.
void GroupChatNotify::slot_onGetGroupManagerList(int cseq, GetGroupManagerListResponse_t, QList<uint64> managerIds) {
  VY_ASSERT_THREAD(thread());
  GetGroupManagersResponse response;
  if (!takeRequest(cseq, response.request, "manager list")) return;
  response.managerIds = managerIds;
  emit results_.sig_onGetGroupManagerList(response);
}

// Second step of fetching a group's members: slot_getGroupUsersInfo asked for the ids, and this
// asks for the profiles that go with them. The views hear nothing yet; their signal comes from
// slot_onGetGroupUserBaseInfo.
void GroupChatNotify::slot_onGetGroupMemberIDList(int cseq, GetGroupMemberIDListResponse_t, QList<uint64> memberIds) {
  VY_ASSERT_THREAD(thread());
  GroupBase request;
  if (!takeRequest(cseq, request, "member id list")) return;
  const std::vector<char> block = memberProfilesBlock(request.groupId, memberIds);
  const auto* record = reinterpret_cast<const GetGroupUserInfoRequest_s*>(block.data());
  // The new sequence number is tested but not kept, because the profile answer carries its own
  // group id.
  if (korvo_.common()->GetGroupUserInfo(record) < 1)
    Logger::instance()->LogError(
        QStringLiteral("GroupChatNotify: the member profiles of group %1 were refused").arg(request.groupId));
}

void GroupChatNotify::slot_onKickoutGroupMember(int cseq, Result_t response) {
  VY_ASSERT_THREAD(thread());
  answerResult(cseq, response, &GroupChatSigSenderForUI::sig_onKickoutGroupMember, "kick");
}

void GroupChatNotify::slot_onSetGroupManager(int cseq, Result_t response) {
  VY_ASSERT_THREAD(thread());
  answerResult(cseq, response, &GroupChatSigSenderForUI::sig_onSetGroupManager, "set manager");
}

// The request cannot know the id of the new group, so id and number are taken from the answer. A
// failed creation reaches the views too, with the server's code and text, but is not registered.
void GroupChatNotify::slot_onCreateGroup(int cseq, CreateGroupReqsponse_t answer) {
  VY_ASSERT_THREAD(thread());
  CreateGroupResponse response;
  if (!takeRequest(cseq, response.request, "create group")) return;
  response.groupId = answer.group_id;
  response.groupNumber = static_cast<int>(answer.group_number);
  setResult(response, answer.code, text(answer.msg));
  // Registered before the views hear of it, so the group's first message is not missed.
  if (answer.code == 0) registerGroups(answer.user_id, {answer.group_id});
  emit results_.sig_onCreateGroup(response);
}

// The same course as answerResult, written out because this answer has a record of its own instead
// of a Result_t. The request that must be waiting is a GroupBase.
void GroupChatNotify::slot_onDropGroup(int cseq, DropGroupReqsponse_t answer) {
  VY_ASSERT_THREAD(thread());
  DropGroupResponse response;
  if (!takeRequest(cseq, response.request, "drop group")) return;
  setResult(response, answer.code, text(answer.msg));
  emit results_.sig_onDropGroup(response);
}

void GroupChatNotify::slot_onUpdateGroupInfo(int cseq, Result_t response) {
  VY_ASSERT_THREAD(thread());
  answerResult(cseq, response, &GroupChatSigSenderForUI::sig_onUpdateGroupInfo, "group information");
}

void GroupChatNotify::slot_onUpdateGroupSetting(int cseq, Result_t response) {
  VY_ASSERT_THREAD(thread());
  answerResult(cseq, response, &GroupChatSigSenderForUI::sig_onUpdateGroupSetting, "group setting");
}

void GroupChatNotify::slot_onUpdateGroupNotice(int cseq, Result_t response) {
  VY_ASSERT_THREAD(thread());
  answerResult(cseq, response, &GroupChatSigSenderForUI::sig_onUpdateGroupNotice, "group notice");
}

void GroupChatNotify::slot_onUpdateGroupCard(int cseq, Result_t response) {
  VY_ASSERT_THREAD(thread());
  answerResult(cseq, response, &GroupChatSigSenderForUI::sig_onUpdateGroupCard, "group card");
}

void GroupChatNotify::slot_onSetGroupMsgMode(int cseq, Result_t response) {
  VY_ASSERT_THREAD(thread());
  // The hub says Set where the views' signal says Update. The signal decides, so the record that
  // must be waiting is an UpdateGroupMsgMode.
  answerResult(cseq, response, &GroupChatSigSenderForUI::sig_onUpdateGroupMsgMode, "message mode");
}

void GroupChatNotify::slot_onSetGroupTalkMode(int cseq, Result_t response) {
  VY_ASSERT_THREAD(thread());
  answerResult(cseq, response, &GroupChatSigSenderForUI::sig_onUpdateGroupTalkMode, "talk mode");
}

// Tells how the server took the invitation itself. What an invited user replies is a separate
// push, handled in slot_onNotifyInviteJoinGroupReply.
void GroupChatNotify::slot_onInviteJoinGroup(int cseq, Result_t response) {
  VY_ASSERT_THREAD(thread());
  answerResult(cseq, response, &GroupChatSigSenderForUI::sig_onInviteJoinGroup, "invitation");
}

void GroupChatNotify::slot_onInviteJoinGroupReply(int cseq, Result_t response) {
  VY_ASSERT_THREAD(thread());
  answerResult(cseq, response, &GroupChatSigSenderForUI::sig_onInviteJoinGroupReply, "invitation reply");
}

// --- Answers without a kept request ----------------------------------------------------------

void GroupChatNotify::slot_onGetGroupList(int, GetGroupListResponse_t answer, QList<GroupBaseInfo_t> groups) {
  VY_ASSERT_THREAD(thread());
  GroupListResponse response;
  // The answer names its user, so the sequence number is left unnamed and the cache is not asked.
  response.userId = answer.user_id;
  QList<quint64> ids;
  // One pass fills both the list for the views and the ids for the registration.
  for (const GroupBaseInfo_t& group : groups) {
    GroupItem item;
    item.groupId = group.group_id;
    item.groupName = text(group.group_name);
    item.avatarId = group.avatar_id;
    item.avatar = text(group.avatar);
    item.remark = text(group.remark);
    response.groups.append(item);
    ids.append(group.group_id);
    // Fetched now, so the list's pictures are at hand when it is drawn.
    CommonFun::downloadPixmap(item.avatar, CommonFun::GroupHeadPicture, nullptr);
  }
  // As with a new group, the registration goes out before the views hear of the list, so messages
  // are already asked for when a view reacts to it.
  registerGroups(answer.user_id, ids);
  emit results_.sig_onGetGroupList(response);
}

// verify_type is handed on as it came, and the response has no result filled in here: the two ids
// tell a view which attempt to join is meant.
void GroupChatNotify::slot_onJoinGroup(int, JoinGroupResponse_t answer) {
  VY_ASSERT_THREAD(thread());
  JoinGroupResponse response;
  response.groupId = answer.group_id;
  response.userId = answer.user_id;
  response.verifyType = answer.verify_type;
  emit results_.sig_onJoinGroup(response);
}

void GroupChatNotify::slot_onQuitGroup(int, QuitGroupResponse_t answer) {
  VY_ASSERT_THREAD(thread());
  QuitGroupResponse response;
  response.groupId = answer.group_id;
  response.userId = answer.user_id;
  // No request was kept, yet the answer has a code, so it follows the same rule as the others: 0
  // gives "success", any other code the server's text.
  setResult(response, answer.code, text(answer.msg));
  emit results_.sig_onQuitGroup(response);
}

// Final step of fetching members. The profiles of a whole group and the single one asked for by
// slot_getOneGourpUserInfo use the same Korvo call, so a list with one entry need not mean a group
// of one. Views should update members by userId and not take the list as complete.
void GroupChatNotify::slot_onGetGroupUserBaseInfo(int, GetGroupUserBaseInfoResponse_t answer,
                                                  QList<GroupMemberInfo_t> members) {
  VY_ASSERT_THREAD(thread());
  GetGroupUsersInfoResponse response;
  response.groupId = answer.group_id;
  for (const GroupMemberInfo_t& member : members) {
    GroupMemberItem item;
    item.userId = member.user_id;
    item.nickName = text(member.nick_name);
    item.avatarId = member.avatar_id;
    item.avatar = text(member.avatar);
    item.onlineState = member.online_state;
    item.role = member.role;
    response.members.append(item);
  }
  emit results_.sig_onGetGroupUserBaseInfo(response);
}

void GroupChatNotify::slot_onGetGroupOption(int, GetGroupOptionResponse_t answer) {
  VY_ASSERT_THREAD(thread());
  GetGroupOptionResponse response;
  // Cast to the int that setResult takes. The fields below are filled whatever the code is, so a
  // view has to look at the result before it uses them.
  setResult(response, static_cast<int>(answer.code), text(answer.msg));
  response.userId = answer.user_id;
  response.groupId = answer.group_id;
  response.verifyType = static_cast<int>(answer.verify_type);
  response.channelId = answer.channel_id;
  response.msgMode = answer.msg_mode;
  response.talkMode = answer.talk_mode;
  emit results_.sig_onGetGroupOption(response);
}

// No result code is read from this answer. The user and group ids are what a view has to compare
// with the group it is showing.
void GroupChatNotify::slot_onGetGroupInfo(int, GetGroupInfoResponse_t answer) {
  VY_ASSERT_THREAD(thread());
  GetGroupInfoResponse response;
  response.userId = answer.user_id;
  response.groupId = answer.group_id;
  response.groupName = text(answer.group_name);
  response.remark = text(answer.remark);
  response.groupType = static_cast<int>(answer.type);
  response.groupIntro = text(answer.group_intro);
  response.groupNotice = text(answer.group_notice);
  response.avatar = text(answer.avatar);
  response.subType = static_cast<int>(answer.sub_type);
  response.groupNumber = answer.group_number;
  response.avatarId = static_cast<int>(answer.avatar_id);
  response.ownerId = answer.owner_id;
  emit results_.sig_onGetGroupInfo(response);
}

void GroupChatNotify::slot_onGetGroupCard(int, GetGroupCardResponse_t answer) {
  VY_ASSERT_THREAD(thread());
  GetGroupCardResponse response;
  response.userId = answer.user_id;
  response.groupId = answer.group_id;
  response.nickname = text(answer.nickname);
  response.tel = text(answer.tel);
  response.email = text(answer.email);
  response.remark = text(answer.remark);
  emit results_.sig_onGetGroupCard(response);
}

// Nothing waits for these: the subscription is renewed with every group list.
void GroupChatNotify::slot_onRegisterInterestedGroups(int, Result_t) { VY_ASSERT_THREAD(thread()); }
void GroupChatNotify::slot_onUnregisterInterestedGroups(int, Result_t) { VY_ASSERT_THREAD(thread()); }

// --- Messages ------------------------------------------------------------------------------

void GroupChatNotify::slot_onNotifyRecvGroupMsg(RecvGroupMsgRequest_t message) {
  VY_ASSERT_THREAD(thread());
  if (message.group_type != 0) return;  // a room's group: the room chat agent's
  const QString content = QString::fromUtf8(message.message);
  // The kinds are tested in turn and each branch returns, so a message is handled once. A new kind
  // needs its branch ahead of the log entry at the end, which otherwise catches it.
  if (message.message_type == kGroupText) {
    // splitHeader parts the font header from the words, and the view receives the two separately.
    const chat_content::Split split = chat_content::splitHeader(content);
    auto notify = receivedIn<GroupTextMessageNotify>(message);
    notify.text = split.text;
    notify.fontHeader = split.header;
    emit results_.sig_onNotifyRecvGroupTextMessage(notify);
    return;
  }
  if (message.message_type == kGroupPicture) {
    const chat_content::Split split = chat_content::splitHeader(content);
    auto notify = receivedIn<GroupPictureMessageNotify>(message);
    // For a picture, what remains beside the header is a file name and not a text to show.
    notify.fileName = split.text;
    notify.fontHeader = split.header;
    // No signal is emitted at this point. The prepared notification goes to files_, which holds
    // results_ as well.
    files_->receivePicture(notify);
    return;
  }
  if (message.message_type == kGroupVoice) {
    // "duration;net name"; a duration that is no number is 0, a missing name no usable file.
    const QStringList parts = content.split(QLatin1Char(';'));
    // "12;a.amr" gives duration 12 and fileName "a.amr"; "x;a.amr" gives 0 and "a.amr"; "12" alone
    // gives 12 and an empty name, because value() returns a default for an index outside the list
    // where at() would not. Parts after the second are ignored.
    auto notify = receivedIn<GroupVoiceMessageNotify>(message);
    notify.duration = parts.value(0).toLongLong();
    notify.fileName = parts.value(1);
    files_->receiveVoice(notify);
    return;
  }
  Logger::instance()->LogError(QStringLiteral("GroupChatNotify: a group message of kind %1 from %2 in group %3 "
                                              "cannot be shown by this client")
                                   .arg(message.message_type)
                                   .arg(message.from_user_id)
                                   .arg(message.group_id));
}

void GroupChatNotify::slot_onSendGroupMsg(int cseq, Result_t answer) {
  VY_ASSERT_THREAD(thread());
  // The room chat agent sends its public messages the same way: look before taking.
  QVariant kept;
  GroupPendingRequestCache::instance()->value(cseq, &kept);
  // An answer for someone else, or for no entry at all, is passed over in silence. Going straight
  // to answerResult would leave the foreign entry in place too, but would log each room message as
  // a dropped answer.
  if (kept.userType() != qMetaTypeId<GroupTextMessage>()) return;
  answerResult(cseq, answer, &GroupChatSigSenderForUI::sig_onSendGroupTextMessage, "group text");
}

// --- Pushes ----------------------------------------------------------------------------------

void GroupChatNotify::slot_onNotifyUpdateGroupInfo(UpdateGroupInfo_t push) {
  VY_ASSERT_THREAD(thread());
  // A push comes unasked, so it has no sequence number and the cache plays no part. This slot and
  // the push slots after it translate the fields and emit, and keep no state between calls.
  UpdateGroupInfoNotify notify;
  notify.userId = push.user_id;
  notify.groupId = push.group_id;
  notify.groupName = text(push.group_name);
  notify.remark = text(push.remark);
  notify.groupType = static_cast<int>(push.type);
  notify.groupIntro = text(push.group_intro);
  notify.groupNotice = text(push.group_notice);
  notify.avatar = text(push.avatar);
  notify.subType = static_cast<int>(push.sub_type);
  notify.avatarId = static_cast<int>(push.avatar_id);
  emit results_.sig_onNotifyUpdateGroupInfo(notify);
}

// Carries only the verify type and the channel. Message mode and talk mode, which
// slot_onGetGroupOption also delivers, are not part of this push.
void GroupChatNotify::slot_onNotifyUpdateGroupSetting(UpdateGroupSettingRequest_t push) {
  VY_ASSERT_THREAD(thread());
  UpdateGroupSettingNotify notify;
  notify.groupId = push.group_id;
  notify.userId = push.user_id;
  notify.verifyType = push.verify_type;
  notify.channelId = push.channel_id;
  emit results_.sig_onNotifyUpdateGroupSetting(notify);
}

void GroupChatNotify::slot_onNotifyUpdateGroupNotice(UpdateGroupNoticeNotify_t push) {
  VY_ASSERT_THREAD(thread());
  UpdateGroupNoticeNotify notify;
  notify.userId = push.user_id;
  notify.groupId = push.group_id;
  notify.notice = text(push.notice);
  emit results_.sig_onNotifyUpdateGroupNotice(notify);
}

void GroupChatNotify::slot_onNotifyUpdateGroupCard(UpdateGroupCardNotify_t push) {
  VY_ASSERT_THREAD(thread());
  UpdateGroupCardNotify notify;
  // The views' userId is filled from group_user_id, the member within the group, and not from a
  // field called user_id as in most other pushes.
  notify.userId = push.group_user_id;
  notify.groupId = push.group_id;
  notify.nickname = text(push.nick_name);
  notify.tel = text(push.tel);
  notify.email = text(push.email);
  notify.remark = text(push.remark);
  emit results_.sig_onNotifyUpdateGroupCard(notify);
}

void GroupChatNotify::slot_onNotifyJoinGroup(JoinGroupNotify_t push) {
  VY_ASSERT_THREAD(thread());
  JoinGroupNotify notify;
  notify.groupId = push.group_id;
  notify.userId = push.user_id;
  emit results_.sig_onNotifyJoinGroup(notify);
}

void GroupChatNotify::slot_onNotifyQuitGroup(QuitGroupNotify_t push) {
  VY_ASSERT_THREAD(thread());
  QuitGroupNotify notify;
  notify.groupId = push.group_id;
  notify.userId = push.user_id;
  emit results_.sig_onNotifyQuitGroup(notify);
}

void GroupChatNotify::slot_onNotifyDropGroup(DropGroupRequest_t push) {
  VY_ASSERT_THREAD(thread());
  DropGroupNotify notify;
  notify.groupId = push.group_id;
  // Here the acting user is read from super_admin_user_id, while a kick reads admin_user_id; both
  // reach the views as adminId.
  notify.adminId = push.super_admin_user_id;
  emit results_.sig_onNotifyDropGroup(notify);
}

void GroupChatNotify::slot_onNotifyJoinGroupAudit(JoinGroupAuditNotify_t push) {
  VY_ASSERT_THREAD(thread());
  JoinGroupAuditNotify notify;
  // The code goes on as it came, without setResult, so message holds the server's text even when
  // the code is 0.
  notify.result = static_cast<int>(push.code);
  notify.message = text(push.msg);
  notify.userId = push.user_id;
  notify.groupId = push.group_id;
  notify.managerId = push.group_manager_id;
  emit results_.sig_onNotifyJoinGroupAudit(notify);
}

// Brings a user's application to be decided on. The decision goes back through
// GroupChatAgent::slot_joinGroupConfirm, where the userId given here belongs in applicantId.
void GroupChatNotify::slot_onNotifyJoinGroupVerify(JoinGroupVerifyRequest_t push) {
  VY_ASSERT_THREAD(thread());
  JoinGroupVerifyNotify notify;
  notify.groupId = push.group_id;
  notify.userId = push.user_id;
  notify.verifyType = static_cast<int>(push.verify_type);
  notify.verifyMsg = text(push.verify_msg);
  notify.managerId = push.group_manager_id;
  emit results_.sig_onNotifyJoinGroupVerify(notify);
}

// Separate from slot_onNotifyQuitGroup because two users are involved: userId is the member who
// was removed, adminId the one who did it.
void GroupChatNotify::slot_onNotifyKickoutGroupMember(KickoutGroupMemberInfo_t push) {
  VY_ASSERT_THREAD(thread());
  KickoutGroupUserNotify notify;
  notify.groupId = push.group_id;
  notify.userId = push.group_user_id;
  notify.adminId = push.admin_user_id;
  emit results_.sig_onNotifyKickoutGroupMember(notify);
}

void GroupChatNotify::slot_onNotifySetGroupManager(SetGroupManagerInfo_t push) {
  VY_ASSERT_THREAD(thread());
  SetGroupManagerNotify notify;
  notify.groupId = push.group_id;
  notify.userId = push.group_user_id;
  notify.adminId = push.super_admin_user_id;
  // Handed on without being interpreted; it is the counterpart of the control_value that
  // slot_setGroupManager sends.
  notify.controlValue = push.control_value;
  emit results_.sig_onNotifySetGroupManager(notify);
}

// Both ids are needed again for the reply, which goes out through
// GroupChatAgent::slot_inviteJoinGroupReply.
void GroupChatNotify::slot_onNotifyInviteJoinGroup(InviteJoinGroupInfo push) {
  VY_ASSERT_THREAD(thread());
  InviteJoinGroupNotify notify;
  notify.adminId = push.admin_id;
  notify.groupId = push.group_id;
  emit results_.sig_onNotifyInviteJoinGroup(notify);
}

// The other end of an invitation: userId is the one who replied, and replyCode and reason are
// passed on as given.
void GroupChatNotify::slot_onNotifyInviteJoinGroupReply(InviteJoinGroupReplyInfo push) {
  VY_ASSERT_THREAD(thread());
  InviteJoinGroupReplyNotify notify;
  notify.adminId = push.admin_id;
  notify.groupId = push.group_id;
  notify.userId = push.user_id;
  notify.replyCode = static_cast<int>(push.reply_code);
  notify.reason = text(push.reason);
  emit results_.sig_onNotifyInviteJoinGroupReply(notify);
}

// --- Requests without an answer --------------------------------------------------------------

void GroupChatNotify::slot_requestFailed(int cmd, int cseq, int code) {
  VY_ASSERT_THREAD(thread());
  // Closes a request that got no answer: look it up, let answerFailed report it, then remove it.
  // Without this the entry would stay in the cache and the view that asked would go on waiting.
  GroupPendingRequestCache* cache = GroupPendingRequestCache::instance();
  QVariant kept;
  cache->value(cseq, &kept);
  if (!kept.isValid()) return;  // kept by nobody: the answer goes unheard either way
  // Any code other than kRequestTimedOut is worded as a failure to send; the code itself goes to
  // the view unchanged.
  const QString message = code == kRequestTimedOut ? QStringLiteral("the server did not answer in time")
                                                   : QStringLiteral("the request could not be sent");
  // Only our own kinds are taken; another owner's entry stays for its owner.
  if (!answerFailed(cmd, kept, code, message)) return;
  // Reached only once a result signal has gone out, so no entry is removed unreported.
  cache->take(cseq, &kept);
}

// Reports a failure on the signal that a proper answer would have used, chosen by the type of the
// request. It serves both slot_requestFailed and the agent's refused(), and does not touch the
// cache. True means that the views were told; false means that the request is not one of these
// kinds. A new kind of kept request needs a branch here, or its failures go unreported and its
// entry stays.
bool GroupChatNotify::answerFailed(int cmd, const QVariant& request, int code, const QString& message) {
  // Takes an empty response and the signal that carries it. The type of response.request says what
  // to unpack from the variant, so a branch must pair a response with the request type it has just
  // tested. The true it returns becomes the result of the whole method.
  auto fill = [&](auto response, auto signal) {
    response.request = request.value<decltype(response.request)>();
    response.result = code;
    response.message = message;
    emit(results_.*signal)(response);
    return true;
  };
  using UI = GroupChatSigSenderForUI;
  // Compared with each known type in turn; a variant holds one type, so at most one branch applies
  // and their order does not matter.
  const int type = request.userType();
  if (type == qMetaTypeId<JoinGroupVerify>()) return fill(JoinGroupVerifyResponse(), &UI::sig_onJoinGroupVerify);
  if (type == qMetaTypeId<JoinGroupConfirm>()) return fill(JoinGroupConfirmResponse(), &UI::sig_onJoinGroupConfirm);
  if (type == qMetaTypeId<KickoutGroupUser>()) return fill(KickoutGroupUserResponse(), &UI::sig_onKickoutGroupMember);
  if (type == qMetaTypeId<SetGroupManager>()) return fill(SetGroupManagerResponse(), &UI::sig_onSetGroupManager);
  if (type == qMetaTypeId<UpdateGroupInfo>()) return fill(UpdateGroupInfoResponse(), &UI::sig_onUpdateGroupInfo);
  if (type == qMetaTypeId<UpdateGroupSetting>())
    return fill(UpdateGroupSettingResponse(), &UI::sig_onUpdateGroupSetting);
  if (type == qMetaTypeId<UpdateGroupNotice>()) return fill(UpdateGroupNoticeResponse(), &UI::sig_onUpdateGroupNotice);
  if (type == qMetaTypeId<UpdateGroupCard>()) return fill(UpdateGroupCardResponse(), &UI::sig_onUpdateGroupCard);
  if (type == qMetaTypeId<UpdateGroupMsgMode>())
    return fill(UpdateGroupMsgModeResponse(), &UI::sig_onUpdateGroupMsgMode);
  if (type == qMetaTypeId<UpdateGroupTalkMode>())
    return fill(UpdateGroupTalkModeResponse(), &UI::sig_onUpdateGroupTalkMode);
  if (type == qMetaTypeId<InviteJoinGroupRequest>())
    return fill(InviteJoinGroupRequestResponse(), &UI::sig_onInviteJoinGroup);
  if (type == qMetaTypeId<InviteJoinGroupReply>())
    return fill(InviteJoinGroupReplyResponse(), &UI::sig_onInviteJoinGroupReply);
  if (type == qMetaTypeId<GroupTextMessage>()) return fill(GroupTextMessageResponse(), &UI::sig_onSendGroupTextMessage);
  if (type == qMetaTypeId<CreateGroup>()) return fill(CreateGroupResponse(), &UI::sig_onCreateGroup);
  // From here on only a GroupBase is left; anything else, such as a record of the room chat agent,
  // is turned away for its owner to deal with.
  if (type != qMetaTypeId<GroupBase>()) return false;
  // Three requests keep a GroupBase: the command tells them apart.
  const GroupBase base = request.value<GroupBase>();
  // The response for dropping a group has a result field, so it can use fill like the kinds above.
  if (cmd == vycmd::kDeleteGroup) return fill(DropGroupResponse(), &UI::sig_onDropGroup);
  if (cmd == vycmd::kGetGroupManagerList) {
    // No result field: an empty list, as for a group without managers.
    GetGroupManagersResponse response;
    // The request goes along even though the list is empty, so a view can tell which group the
    // answer is about.
    response.request = base;
    emit results_.sig_onGetGroupManagerList(response);
    return true;
  }
  // The members' response has no place for an error either. It carries the group id and an empty
  // member list, which lets a waiting view finish.
  if (cmd == vycmd::kGetGroupUserList || cmd == vycmd::kGetGroupUserInfo) {
    GetGroupUsersInfoResponse response;
    response.groupId = base.groupId;
    emit results_.sig_onGetGroupUserBaseInfo(response);
    return true;
  }
  // A GroupBase with any other command, 0 included, cannot be matched to a signal, so nothing is
  // emitted and the caller leaves the entry where it is.
  return false;
}
