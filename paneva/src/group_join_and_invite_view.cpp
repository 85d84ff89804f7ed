/*
 * Handles joining a group and being invited to one, for the user given at construction. Requests
 * put that user's id into a record and emit it as a signal on the group chat agent. Answers and
 * notices come from the shared hub, and each slot copies the fields into a record for the
 * interface and emits it. Only a join that needs no approval also changes the group cache. The
 * slots do not compare ids with the view's user, so every view passes on everything the hub sends.
 */
#include "paneva/group_join_and_invite_view.h"

#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "paneva/group_cache.h"
#include "view_records.h"

namespace {

// Asked for at each call and used at once, so the agents must have been made before the first
// request.
GroupChatAgent* agent() { return VyClient::instance()->getGroupChatAgent(); }

// A join decision and an invitation reply as the service codes them.
constexpr int kAgreed = 1;
// The value 2 has two meanings here, told apart by the field it goes in: a refusal in a join
// decision, or the verify type of an application. In the same way 1 is an agreement or, in a join
// answer, the type that needs no approval.
constexpr int kRefused = 2;
constexpr int kApplyToManager = 2;
constexpr int kAnyoneMayJoin = 1;

}  // namespace

// The hub's signals are connected once for each view, so with two views alive each notice reaches
// the interface twice.
GroupJoinAndInviteView::GroupJoinAndInviteView(quint64 userId, QObject* parent) : QObject(parent), m_userId(userId) {
  registerViewRecords();
  GroupChatSigSenderForUI* hub = GroupChatSigSenderForUI::instance();
  connect(hub, &GroupChatSigSenderForUI::sig_onJoinGroup, this, &GroupJoinAndInviteView::slot_onJoinGroup);
  connect(hub, &GroupChatSigSenderForUI::sig_onJoinGroupVerify, this, &GroupJoinAndInviteView::slot_onJoinGroupVerify);
  connect(hub, &GroupChatSigSenderForUI::sig_onJoinGroupConfirm, this,
          &GroupJoinAndInviteView::slot_onJoinGroupConfirm);
  connect(hub, &GroupChatSigSenderForUI::sig_onInviteJoinGroup, this, &GroupJoinAndInviteView::slot_onInviteJoinGroup);
  connect(hub, &GroupChatSigSenderForUI::sig_onInviteJoinGroupReply, this,
          &GroupJoinAndInviteView::slot_onInviteJoinGroupReply);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyInviteJoinGroup, this,
          &GroupJoinAndInviteView::slot_onNotifyInviteJoinGroup);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyInviteJoinGroupReply, this,
          &GroupJoinAndInviteView::slot_onNotifyInviteJoinGroupReply);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyJoinGroup, this, &GroupJoinAndInviteView::slot_onNotifyJoinGroup);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyJoinGroupAudit, this,
          &GroupJoinAndInviteView::slot_onNotifyJoinGroupAudit);
  connect(hub, &GroupChatSigSenderForUI::sig_onNotifyJoinGroupVerify, this,
          &GroupJoinAndInviteView::slot_onNotifyJoinGroupVerify);
}

GroupJoinAndInviteView::~GroupJoinAndInviteView() = default;

// --- Requests ---------------------------------------------------------------------------------

void GroupJoinAndInviteView::joinGroup(quint64 groupId) { emit agent()->joinGroup(GroupBase{m_userId, groupId}); }

// Always sends the verify type kApplyToManager; the caller chooses the manager and the text.
void GroupJoinAndInviteView::joinGroupVerify(quint64 groupId, quint64 managerId, QString reason) {
  emit agent()->joinGroupVerify(JoinGroupVerify{m_userId, groupId, managerId, kApplyToManager, reason});
}

void GroupJoinAndInviteView::joinGroupConfirm(quint64 groupId, quint64 applicantId, bool agree, QString reason) {
  // The code and the text come first, then three ids of the same type: the one who decides, the
  // applicant and the group. joinGroupConfirm(10, 20, false, reason) gives {2, reason, own id, 20,
  // 10}.
  emit agent()->joinGroupConfirm(JoinGroupConfirm{agree ? kAgreed : kRefused, reason, m_userId, applicantId, groupId});
}

// One request carries the whole list of friends, so there is one answer for all of them and not
// one for each.
void GroupJoinAndInviteView::inviteJoinGroup(quint64 groupId, QList<quint64> friendIds) {
  emit agent()->inviteJoinGroupRequest(InviteJoinGroupRequest{m_userId, groupId, friendIds});
}

void GroupJoinAndInviteView::inviteJoinGroupReply(quint64 groupId, quint64 inviterId, bool accept, QString reason) {
  // A refused invitation is sent as 0, whereas joinGroupConfirm() sends a refusal as 2; the two
  // codes must not be exchanged.
  emit agent()->inviteJoinGroupReply(InviteJoinGroupReply{m_userId, groupId, inviterId, accept ? 1 : 0, reason});
}

// Passes the caller's record on unchanged; the view's own user id is not put in.
void GroupJoinAndInviteView::registerGroup(const RegisterInterestedGroups& groups) {
  emit agent()->registerInterestedGroups(groups);
}

// --- Answers ----------------------------------------------------------------------------------

void GroupJoinAndInviteView::slot_onJoinGroup(JoinGroupResponse response) {
  VY_ASSERT_THREAD(thread());
  // With type 1 the user is in at once, so the group is cached before the signal goes out and a
  // listener can already set its details. The new entry holds only the id. For a group already
  // known addGroup() changes nothing, which makes a repeated answer harmless. Other types are only
  // signalled.
  if (response.verifyType == kAnyoneMayJoin) CGroups::instance()->addGroup(response.groupId);
  emit sig_onJoinGroup(JoinGroupResponse_UI{response.groupId, response.userId, response.verifyType});
}

void GroupJoinAndInviteView::slot_onJoinGroupVerify(JoinGroupVerifyResponse response) {
  VY_ASSERT_THREAD(thread());
  const JoinGroupVerify& apply = response.request;
  // The answer brings the original request back, and everything but the result is read from it.
  // The cast to quint32 is explicit because braces refuse narrowing; a negative type would wrap,
  // -1 becoming 4294967295.
  emit sig_onJoinGroupVerify(JoinGroupVerifyResponse_UI{response.result, apply.userId, apply.groupId, apply.managerId,
                                                        static_cast<quint32>(apply.verifyType), apply.verifyMsg});
}

void GroupJoinAndInviteView::slot_onJoinGroupConfirm(JoinGroupConfirmResponse response) {
  VY_ASSERT_THREAD(thread());
  const JoinGroupConfirm& decision = response.request;
  // Two codes travel together: `result` says how the request itself went, `resultCode` is the
  // decision that was sent, 1 or 2 when it came from joinGroupConfirm().
  emit sig_onJoinGroupConfirm(JoinGroupConfirmResponse_UI{response.result, decision.resultCode, decision.resultMsg,
                                                          decision.userId, decision.applicantId, decision.groupId});
}

void GroupJoinAndInviteView::slot_onInviteJoinGroup(InviteJoinGroupRequestResponse response) {
  VY_ASSERT_THREAD(thread());
  const InviteJoinGroupRequest& invitation = response.request;
  // The inviting user, sent as the first id of the request, comes back under the name adminId.
  emit sig_onInviteJoinGroup(
      InviteJoinGroupResponse_UI{response.result, invitation.adminId, invitation.groupId, invitation.userIds});
}

void GroupJoinAndInviteView::slot_onInviteJoinGroupReply(InviteJoinGroupReplyResponse response) {
  VY_ASSERT_THREAD(thread());
  const InviteJoinGroupReply& reply = response.request;
  emit sig_onInviteJoinGroupReply(InviteJoinGroupReplyResponse_UI{response.result, reply.userId, reply.groupId,
                                                                  reply.adminId, static_cast<quint32>(reply.replyCode),
                                                                  reply.reason});
}

// --- Notices ----------------------------------------------------------------------------------

void GroupJoinAndInviteView::slot_onNotifyInviteJoinGroup(InviteJoinGroupNotify notify) {
  VY_ASSERT_THREAD(thread());
  emit sig_onNotifyInviteJoinGroup(InviteJoinGroupNotify_UI{notify.groupId, notify.adminId});
}

void GroupJoinAndInviteView::slot_onNotifyInviteJoinGroupReply(InviteJoinGroupReplyNotify notify) {
  VY_ASSERT_THREAD(thread());
  // The order differs from the record for an own reply above: here the group leads, the reason
  // comes before the code and the user stands last. A change to one list must not be copied to the
  // other.
  emit sig_onNotifyInviteJoinGroupReply(InviteJoinGroupReplyNotify_UI{
      notify.groupId, notify.adminId, notify.reason, static_cast<quint32>(notify.replyCode), notify.userId});
}

void GroupJoinAndInviteView::slot_onNotifyJoinGroup(JoinGroupNotify notify) {
  VY_ASSERT_THREAD(thread());
  emit sig_onNotifyJoinGroup(JoinGroupNotify_UI{notify.groupId, notify.userId});
}

void GroupJoinAndInviteView::slot_onNotifyJoinGroupAudit(JoinGroupAuditNotify notify) {
  VY_ASSERT_THREAD(thread());
  // Reports the manager's decision and nothing more; the group cache is not touched here, whatever
  // the result.
  emit sig_onNotifyJoinGroupAudit(
      JoinGroupAuditNotify_UI{notify.result, notify.message, notify.userId, notify.groupId, notify.managerId});
}

void GroupJoinAndInviteView::slot_onNotifyJoinGroupVerify(JoinGroupVerifyNotify notify) {
  VY_ASSERT_THREAD(thread());
  // The manager's id goes last here, but before the type and the text in the answer to an own
  // application.
  emit sig_onNotifyJoinGroupVerify(JoinGroupVerifyNotify_UI{
      notify.userId, notify.groupId, static_cast<quint32>(notify.verifyType), notify.verifyMsg, notify.managerId});
}
