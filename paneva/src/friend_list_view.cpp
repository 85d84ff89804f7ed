/*
 * Stands between the interface and the buddy agent for the friend list and its branches. A request
 * method puts the signed-in user's id into a record and emits it as a signal on the agent; nothing
 * is returned. Answers and notices come back as agent signals, which the view passes on under
 * signals of its own, either directly or through slots that first check the thread. Two slots do
 * more than pass on: the branch list also goes to SessionHistory, and a notice of being removed as
 * a friend changes the agent's stored list.
 */
#include "paneva/friend_list_view.h"

#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "session_history.h"

// The agent pointer is taken once here and used by the connections and the requests, so the client
// must have its buddy agent before a view is made. The view has no parent, so no QObject parent
// will delete it.
FriendListView::FriendListView() : QObject(nullptr) {
  m_pBuddyAgent = VyClient::instance()->getBuddyAgent();
  BuddyAgent* agent = m_pBuddyAgent;
  connect(agent, &BuddyAgent::sig_getBranchListResponse, this, &FriendListView::slot_getBranchListResponse);
  connect(agent, &BuddyAgent::sig_getFriendBaseInfoListResponse, this,
          &FriendListView::slot_getFriendBaseInfoListResponse);
  connect(agent, &BuddyAgent::sig_getBranchListAndDetailInfo, this, &FriendListView::slot_getBranchListAndDetailInfo);
  connect(agent, &BuddyAgent::sig_addBranchResponse, this, &FriendListView::slot_addBranchResponse);
  connect(agent, &BuddyAgent::sig_deleteBranchResponse, this, &FriendListView::slot_deleteBranchResponse);
  connect(agent, &BuddyAgent::sig_updateBranchNameResponse, this, &FriendListView::slot_updateBranchNameResponse);
  connect(agent, &BuddyAgent::sig_changeBranchResponse, this, &FriendListView::slot_changeBranchResponse);
  connect(agent, &BuddyAgent::sig_friendVerificationResponse, this, &FriendListView::slot_friendVerificationResponse);
  connect(agent, &BuddyAgent::sig_friendVerificationNotify, this, &FriendListView::slot_friendVerificationNotify);
  connect(agent, &BuddyAgent::sig_addFriendConfirmResponse, this, &FriendListView::slot_addFriendConfirmResponse);
  connect(agent, &BuddyAgent::sig_deleteFrientResponse, this, &FriendListView::slot_deleteFrientResponse);
  connect(agent, &BuddyAgent::sig_deleteFrientNotify, this, &FriendListView::slot_deleteFrientNotify);
  connect(agent, &BuddyAgent::sig_updateFriendRemarkResponse, this, &FriendListView::slot_updateFriendRemarkResponse);
  connect(agent, &BuddyAgent::sig_friendStateNotify, this, &FriendListView::slot_friendStateNotify);
  // From here on signal is joined to signal: the arguments pass through unchanged and no slot of
  // this class runs, so the thread check made in the slots does not apply to these.
  connect(agent, &BuddyAgent::sig_requestFailed, this, &FriendListView::sig_requestFailed);

  connect(agent, &BuddyAgent::sig_allowTip, this, &FriendListView::sig_allowTip);
  connect(agent, &BuddyAgent::sig_rejectTip, this, &FriendListView::sig_rejectTip);
  connect(agent, &BuddyAgent::sig_veryIdentityTip, this, &FriendListView::sig_veryIdentityTip);
  connect(agent, &BuddyAgent::sig_answerQuestionTip, this, &FriendListView::sig_answerQuestionTip);
  connect(agent, &BuddyAgent::sig_replyVeryIdentityTip, this, &FriendListView::sig_replyVeryIdentityTip);
  connect(agent, &BuddyAgent::sig_confirmAllowTip, this, &FriendListView::sig_confirmAllowTip);
  connect(agent, &BuddyAgent::sig_answerRightAllowTip, this, &FriendListView::sig_answerRightAllowTip);
  connect(agent, &BuddyAgent::sig_answerWrong, this, &FriendListView::sig_answerWrong);
  connect(agent, &BuddyAgent::sig_answerRight, this, &FriendListView::sig_answerRight);
  connect(agent, &BuddyAgent::sig_waitVerify, this, &FriendListView::sig_waitVerify);
}

FriendListView::~FriendListView() = default;

// Read anew for each request and not kept, so a request carries the id of whoever is signed in
// when it is made. The user info agent must exist by then.
quint64 FriendListView::currentUserId() const { return VyClient::instance()->getUserInfoAgent()->getCurrentUserId(); }

// --- Requests ---------------------------------------------------------------------------------

void FriendListView::getBranchListAndDetailInfo() {
  // The signal belongs to the agent, not to this view: whatever is connected to it there does the
  // work, and in which thread depends on that connection.
  emit m_pBuddyAgent->getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest{currentUserId(), 0});
}

void FriendListView::addBranch(QString name) {
  emit m_pBuddyAgent->addBranchRequest(Vy_AddBranchRequest{currentUserId(), name});
}

void FriendListView::deleteBranch(quint64 branchId) {
  emit m_pBuddyAgent->deleteBranchRequest(Vy_DeleteBranchRequest{currentUserId(), branchId});
}

void FriendListView::updateBranchName(quint64 branchId, QString name) {
  emit m_pBuddyAgent->updateBranchNameRequest(Vy_UpdateBranchNameRequest{currentUserId(), branchId, name, 0});
}

void FriendListView::changeBranch(quint64 branchId, quint64 friendId) {
  // The record wants the friend before the branch, the reverse of the parameters. Both are
  // quint64, so the compiler would not notice a swap: changeBranch(3, 70) has to give {own id, 70,
  // 3}.
  emit m_pBuddyAgent->changeBranchRequest(Vy_ChangeBranchRequest{currentUserId(), friendId, branchId});
}

void FriendListView::addFriendConfirm(quint64 userId, ushort answer, QString text) {
  // Two user ids stand side by side: first the one who answers, then the one who is answered.
  emit m_pBuddyAgent->addFriendConfirmRequest(Vy_AddFriendConfirmRequest{currentUserId(), userId, answer, text});
}

void FriendListView::deleteFriend(quint64 friendId) {
  emit m_pBuddyAgent->deleteFriendRequest(Vy_DeleteFrientRequest{currentUserId(), friendId});
}

void FriendListView::updateFriendRemark(quint64 friendId, QString remark) {
  emit m_pBuddyAgent->updateFriendRemarkRequest(Vy_UpdateFriendRemarkRequest{currentUserId(), friendId, remark});
}

void FriendListView::sendFriendVerification(const Vy_FriendBaseInfoData& other, uint kind, uint question,
                                            QString text) {
  // A braced initialiser refuses a narrowing conversion from uint to int, hence the casts. Values
  // above the int range would not keep their meaning.
  emit m_pBuddyAgent->sendFriendVerificationRequest(
      Vy_FriendVerificationRequest{currentUserId(), other, static_cast<int>(kind), static_cast<int>(question), text});
}

// --- Answers and notices ----------------------------------------------------------------------

void FriendListView::slot_getBranchListResponse(Vy_GetBranchListResponse response) {
  VY_ASSERT_THREAD(thread());
  // The view's own signal goes out first, so directly connected receivers have handled the list
  // before SessionHistory is given it.
  emit sig_getBranchListResponse(response);
  SessionHistory::instance()->askOnceForFriendsOf(response);
}

void FriendListView::slot_getFriendBaseInfoListResponse(Vy_GetBranchListResponse response) {
  VY_ASSERT_THREAD(thread());
  emit sig_getFriendBaseInfoListResponse(response);
}

void FriendListView::slot_getBranchListAndDetailInfo(Vy_GetBranchListResponse response) {
  VY_ASSERT_THREAD(thread());
  emit sig_getBranchListAndDetailInfo(response);
}

// The request is left out here; the slots for deleting, renaming and moving pass theirs on, since
// a bare result would not say which branch it concerns.
void FriendListView::slot_addBranchResponse(Vy_AddBranchResponse response, Vy_AddBranchRequest) {
  VY_ASSERT_THREAD(thread());
  emit sig_addBranchResponse(response);
}

void FriendListView::slot_deleteBranchResponse(Vy_ChatResult result, Vy_DeleteBranchRequest request) {
  VY_ASSERT_THREAD(thread());
  emit sig_deleteBranchResponse(result, request);
}

void FriendListView::slot_updateBranchNameResponse(Vy_ChatResult result, Vy_UpdateBranchNameRequest request) {
  VY_ASSERT_THREAD(thread());
  emit sig_updateBranchNameResponse(result, request);
}

void FriendListView::slot_changeBranchResponse(Vy_ChatResult result, Vy_ChangeBranchRequest request) {
  VY_ASSERT_THREAD(thread());
  emit sig_changeBranchResponse(result, request);
}

void FriendListView::slot_friendVerificationResponse(Vy_FriendVerificationResponse response,
                                                     Vy_FriendVerificationRequest request) {
  VY_ASSERT_THREAD(thread());
  emit sig_friendVerificationResponse(response, request);
}

void FriendListView::slot_friendVerificationNotify(Vy_FriendVerificationNotify notify) {
  VY_ASSERT_THREAD(thread());
  emit sig_friendVerificationNotify(notify);
}

void FriendListView::slot_addFriendConfirmResponse(Vy_ChatResult result, Vy_AddFriendConfirmRequest request) {
  VY_ASSERT_THREAD(thread());
  emit sig_addFriendConfirmResponse(result, request);
}

// The answer to a deletion asked for by this side; it is only passed on, while the notice below
// also changes the agent's list.
void FriendListView::slot_deleteFrientResponse(Vy_ChatResult result, Vy_DeleteFrientRequest request) {
  VY_ASSERT_THREAD(thread());
  emit sig_deleteFrientResponse(result, request);
}

// Here userId is the one who did the removing and friendId the one removed. A notice with another
// friendId is dropped, with no change and no signal.
void FriendListView::slot_deleteFrientNotify(Vy_DeleteFrientNotify notify) {
  VY_ASSERT_THREAD(thread());
  // Only a notice that the signed-in user was removed concerns this client.
  if (notify.friendId != currentUserId() || m_pBuddyAgent == nullptr) return;
  // Out of every branch, once whatever the number of views: each deletion takes one entry.
  for (bool found = true; found;) {
    // The lookup decides whether another round is needed. A friend held in two branches is
    // deleted, still found, deleted again and then not found, so the loop ends after two rounds.
    // It relies on each deletion taking an entry away; `left` is there only because the lookup
    // wants a record to fill.
    m_pBuddyAgent->deleteFriend(notify.userId);
    Vy_FriendBaseInfoData left;
    m_pBuddyAgent->getFriendBaseInfo(notify.userId, left, found);
  }
  // Sent after the list is cleared, so a receiver that looks the friend up no longer finds an
  // entry. It is also sent when the friend was not in the list to begin with.
  emit sig_deleteFrientNotify(notify.userId);
}

void FriendListView::slot_updateFriendRemarkResponse(Vy_ChatResult result, Vy_UpdateFriendRemarkRequest request) {
  VY_ASSERT_THREAD(thread());
  emit sig_updateFriendRemarkResponse(result, request);
}

void FriendListView::slot_friendStateNotify(Vy_FriendStateInfo state) {
  VY_ASSERT_THREAD(thread());
  emit sig_friendStateNotify(state);
}
