/*
 * Turns friend, branch and online-state requests into records for the messaging library, matches
 * each answer to its waiting request by sequence number, and reports the outcome as signals.
 * Request signals are wired to the agent's own slots and the hub's signals to the answer slots, so
 * both run on the agent's home thread. Loading runs as a chain: branch list, then friend details,
 * then online states, each answer sending the next request. The kept friend list and two state
 * caches are guarded by dataMutex_, and signals are emitted after the lock is released, from
 * copies where kept data is sent.
 */
#include "dorvant/agents/buddy_agent.h"

#include "agent_thread_mgr.h"
#include "dorvant/hubs/buddy_sig_sender.h"
#include "kept_friends.h"
#include "korvo_common_holder.h"
#include "pending_request.h"
#include "shared_types.h"
#include "thread_check.h"

#include "korvo/IKorvoCommon.h"
#include "korvo/im_records.h"

#include <QThread>

#include <algorithm>

#include <cstring>
#include <vector>

// Compared character by character with the branch names in the kept list, so a translated or
// edited text would leave getBranchId without its fallback and allowAllFriend without a branch to
// add to.
const QString BuddyAgent::kDefaultBranchName = QStringLiteral("我的好友");

namespace {

// Both texts reach receivers as spareMsg when an answer finds no waiting request. Confirm, delete
// and remark answers use the first; setting, branch and own-state answers use the second.
const QString kCastFailed = QStringLiteral("类型转换失败");
const QString kCastError = QStringLiteral("类型转换错误");

// A friend entry the agent makes itself: only the id, the state not known yet.
Vy_FriendBaseInfoData newFriend(quint64 userId) {
  Vy_FriendBaseInfoData entry;
  entry.userId = userId;
  entry.onlineState = kUnknownOnlineState;
  return entry;
}

Vy_ChatResult notPending(const QString& text) {
  Vy_ChatResult result;
  // Only the spare fields are set, so a receiver has to look at spareCode, not at code, to tell an
  // answer without a request from an ordinary result.
  result.spareCode = kSpareNoPendingRequest;
  result.spareMsg = text;
  return result;
}

// The result pattern: the answer goes out with the request it answers; when none waits, with
// a mark and an empty request. onSuccess changes the kept data first, on a success code only.
template <typename Request, typename OnSuccess>
void answerResult(BuddyAgent* agent, void (BuddyAgent::*signal)(Vy_ChatResult, Request), int cseq,
                  const Vy_ChatResult& result, const QString& text, OnSuccess onSuccess) {
  Request request;
  if (!pending_request::take(cseq, request)) {
    emit(agent->*signal)(notPending(text), Request());
    return;
  }
  // Runs before the signal, so a directly connected receiver that looks the data up again already
  // sees the change. A non-zero code skips this step but is still announced with its request.
  if (result.code == 0) onSuccess(request);
  emit(agent->*signal)(result, request);
}

// For answers that change nothing in the kept data: the empty callback leaves only the matching
// and the signal.
template <typename Request>
void answerResult(BuddyAgent* agent, void (BuddyAgent::*signal)(Vy_ChatResult, Request), int cseq,
                  const Vy_ChatResult& result, const QString& text) {
  answerResult(agent, signal, cseq, result, text, [](const Request&) {});
}

}  // namespace

BuddyAgent::BuddyAgent() : BuddyAgent(*KorvoCommonHolder::instance(), *BuddySigSender::instance()) {}

// The object has no parent because Qt refuses to move a child to another thread. The connections
// may be made before the move, since an automatic connection picks direct or queued delivery when
// the signal is emitted, by the thread the receiver lives on at that moment.
BuddyAgent::BuddyAgent(KorvoCommonHolder& korvo, BuddySigSender& hub, QThread* home)
    : QObject(nullptr), korvo_(korvo), hub_(hub), kept_(std::make_unique<KeptFriends>()) {
  // Queued connections copy their arguments through Qt's meta-type system, so the types are
  // registered before a signal can carry them between threads.
  registerSharedTypes();
  initRequestConnect();
  initConnect();
  if (home == nullptr)
    AgentThreadMgr::moveToAgentThread(this);
  else
    moveToThread(home);
}

// Defined here, where KeptFriends is a complete type, because the unique_ptr needs its destructor
// to delete it.
BuddyAgent::~BuddyAgent() = default;

// Connecting the agent's request signals to its own slots lets any thread ask: an emit from
// another thread is queued to the home thread, one from the home thread runs the slot at once. The
// slots' return values are lost on this way, so failures have to be told by signal as well.
void BuddyAgent::initRequestConnect() {
  connect(this, &BuddyAgent::addFriendRequest, this, &BuddyAgent::slot_addFriendRequest);
  connect(this, &BuddyAgent::sendFriendVerificationRequest, this, &BuddyAgent::slot_sendFriendVerificationRequest);
  connect(this, &BuddyAgent::addFriendConfirmRequest, this, &BuddyAgent::slot_addFriendConfirmRequest);
  connect(this, &BuddyAgent::deleteFriendRequest, this, &BuddyAgent::slot_deleteFriendRequest);
  connect(this, &BuddyAgent::updateFriendRemarkRequest, this, &BuddyAgent::slot_updateFriendRemarkRequest);
  connect(this, &BuddyAgent::setFriendSettingRequest, this, &BuddyAgent::slot_setFriendSettingRequest);
  connect(this, &BuddyAgent::getFriendSettingRequest, this, &BuddyAgent::slot_getFriendSettingRequest);
  connect(this, &BuddyAgent::getBranchListAndDetailInfoRequest, this,
          &BuddyAgent::slot_getBranchListAndDetailInfoRequest);
  connect(this, &BuddyAgent::addBranchRequest, this, &BuddyAgent::slot_addBranchRequest);
  connect(this, &BuddyAgent::deleteBranchRequest, this, &BuddyAgent::slot_deleteBranchRequest);
  connect(this, &BuddyAgent::updateBranchNameRequest, this, &BuddyAgent::slot_updateBranchNameRequest);
  connect(this, &BuddyAgent::changeBranchRequest, this, &BuddyAgent::slot_changeBranchRequest);
  connect(this, &BuddyAgent::updateOnlineStateRequest, this, &BuddyAgent::slot_updateOnlineStateRequest);
  connect(this, &BuddyAgent::getGroupUserOnlineStateInfo, this, &BuddyAgent::slot_getGroupUserOnlineStateInfo);
  connect(this, &BuddyAgent::getShowUserOnlineStateInfo, this, &BuddyAgent::slot_getShowUserOnlineStateInfo);
}

void BuddyAgent::initConnect() {
  connect(&hub_, &BuddySigSender::sig_addFriendResponse, this, &BuddyAgent::slot_addFriendResponse);
  connect(&hub_, &BuddySigSender::sig_addFriendNotify, this, &BuddyAgent::slot_addFriendNotify);
  connect(&hub_, &BuddySigSender::sig_friendVerificationRequestResponse, this,
          &BuddyAgent::slot_friendVerificationResponse);
  connect(&hub_, &BuddySigSender::sig_friendVerificationRequestNotify, this,
          &BuddyAgent::slot_friendVerificationNotify);
  connect(&hub_, &BuddySigSender::sig_addFriendConfirmResponse, this, &BuddyAgent::slot_addFriendConfirmResponse);
  connect(&hub_, &BuddySigSender::sig_deleteFrientResponse, this, &BuddyAgent::slot_deleteFrientResponse);
  connect(&hub_, &BuddySigSender::sig_deleteFrientNotify, this, &BuddyAgent::slot_deleteFrientNotify);
  connect(&hub_, &BuddySigSender::sig_updateFriendRemarkResponse, this, &BuddyAgent::slot_updateFriendRemarkResponse);
  connect(&hub_, &BuddySigSender::sig_addBranchResponse, this, &BuddyAgent::slot_addBranchResponse);
  connect(&hub_, &BuddySigSender::sig_deleteBranchResponse, this, &BuddyAgent::slot_deleteBranchResponse);
  connect(&hub_, &BuddySigSender::sig_updateBranchNameResponse, this, &BuddyAgent::slot_updateBranchNameResponse);
  connect(&hub_, &BuddySigSender::sig_changeBranchResponse, this, &BuddyAgent::slot_changeBranchResponse);
  connect(&hub_, &BuddySigSender::sig_getBranchListResponse, this, &BuddyAgent::slot_getBranchListResponse);
  connect(&hub_, &BuddySigSender::sig_getFriendBaseInfoListResponse, this,
          &BuddyAgent::slot_getFriendBaseInfoListResponse);
  connect(&hub_, &BuddySigSender::sig_setFriendSettingResponse, this, &BuddyAgent::slot_setfriendSettingResponse);
  connect(&hub_, &BuddySigSender::sig_getFriendSettingResponse, this, &BuddyAgent::slot_getFriendSettingResponse);
  connect(&hub_, &BuddySigSender::sig_getUserOnlineStateResponse, this, &BuddyAgent::slot_getUserOnlineStateResponse);
  connect(&hub_, &BuddySigSender::sig_updateOnlineStateResponse, this, &BuddyAgent::slot_updateOnlineStateResponse);
  connect(&hub_, &BuddySigSender::sig_friendStateNotify, this, &BuddyAgent::slot_friendStateNotify);
  connect(&hub_, &BuddySigSender::sig_requestFailed, this, &BuddyAgent::slot_requestFailed);
}

// --- Look-ups -------------------------------------------------------------------------------

void BuddyAgent::getFriendBaseInfo(quint64 friendId, Vy_FriendBaseInfoData& info, bool& found) {
  QMutexLocker lock(&dataMutex_);
  const Vy_FriendBaseInfoData* entry = kept_->first(friendId);
  found = entry != nullptr;
  if (found) info = *entry;
}

// An exact name wins at once; otherwise the default branch noted on the way is the answer, and
// kNoBranch when there is none. With 5 as the default branch and 7 named "Work", "Work" gives 7
// and an unknown "Play" gives 5, so a returned id does not prove that the name exists.
quint64 BuddyAgent::getBranchId(const QString& name) {
  QMutexLocker lock(&dataMutex_);
  quint64 defaultBranch = kNoBranch;
  const Vy_GetBranchListResponse& kept = kept_->list();
  for (const quint64 id : kept.branchIds) {
    const QString branchName = kept.branches.value(id).branchName;
    if (branchName == name) return id;
    if (branchName == kDefaultBranchName) defaultBranch = id;
  }
  return defaultBranch;
}

// Changes the kept data alone; the server is asked by slot_deleteFriendRequest, whose success
// answer leads here.
void BuddyAgent::deleteFriend(quint64 friendId) {
  QMutexLocker lock(&dataMutex_);
  kept_->removeFirst(friendId);
}

// --- Keeping requests and answering failures ------------------------------------------------

int BuddyAgent::keep(int cseq, const QVariant& request) {
  if (cseq < 1) {
    Vy_ChatResult result;
    result.code = kRequestNotSent;
    result.msg = QStringLiteral("the request could not be sent");
    fail(request, result);
    return cseq;
  }
  // Stored after the send because the number is known only then. The answer slots run on the
  // agent's thread, so an answer queued from another thread is handled after a slot that is still
  // sending has returned.
  PendingRequestCache::instance()->insert(cseq, request);
  return cseq;
}

// The request slots call this before anything is sent and then return 0, which lies below the
// valid sequence numbers and so reads as not sent.
void BuddyAgent::refuseTooLong(const QVariant& request, const char* what) {
  Vy_ChatResult result;
  result.code = kRequestRefused;
  result.spareCode = kSpareTextTooLong;
  result.spareMsg = QStringLiteral("the %1 is too long").arg(QLatin1String(what));
  fail(request, result);
}

void BuddyAgent::slot_requestFailed(int /*cmd*/, int cseq, int code) {
  VY_ASSERT_THREAD(thread());
  QVariant request;
  PendingRequestCache::instance()->take(cseq, &request);
  // An invalid variant means nothing waits under this number, for instance because its answer came
  // first. Staying silent keeps a request from being reported twice.
  if (!request.isValid()) return;
  Vy_ChatResult result;
  result.code = code;
  result.msg = code == kRequestTimedOut ? QStringLiteral("the server did not answer in time")
                                        : QStringLiteral("the request could not be sent");
  fail(request, result);
}

// Sends a failure out through the signal that would have carried the answer, so a caller waiting
// on that signal is always released. Types without a branch here go to sig_requestFailed: a too
// long name is reported there for a new branch, but through sig_updateBranchNameResponse for a
// rename. A request type added later needs its own branch if its callers listen only to its answer
// signal.
void BuddyAgent::fail(const QVariant& request, Vy_ChatResult result) {
  const int type = request.userType();
  if (type == qMetaTypeId<Vy_AddFriendConfirmRequest>()) {
    emit sig_addFriendConfirmResponse(result, request.value<Vy_AddFriendConfirmRequest>());
  } else if (type == qMetaTypeId<Vy_DeleteFrientRequest>()) {
    emit sig_deleteFrientResponse(result, request.value<Vy_DeleteFrientRequest>());
  } else if (type == qMetaTypeId<Vy_UpdateFriendRemarkRequest>()) {
    emit sig_updateFriendRemarkResponse(result, request.value<Vy_UpdateFriendRemarkRequest>());
  } else if (type == qMetaTypeId<Vy_SetFriendSettingRequest>()) {
    emit sig_setFriendSettingResponse(result, request.value<Vy_SetFriendSettingRequest>());
  } else if (type == qMetaTypeId<Vy_GetFriendSettingRequest>()) {
    // This answer has its own type, so only code and msg are carried over; the spare fields set by
    // refuseTooLong would not pass through here.
    Vy_GetFriendSettingResponse response;
    response.code = result.code;
    response.msg = result.msg;
    emit sig_getFriendSettingResponse(response, request.value<Vy_GetFriendSettingRequest>());
  } else if (type == qMetaTypeId<Vy_DeleteBranchRequest>()) {
    emit sig_deleteBranchResponse(result, request.value<Vy_DeleteBranchRequest>());
  } else if (type == qMetaTypeId<Vy_UpdateBranchNameRequest>()) {
    emit sig_updateBranchNameResponse(result, request.value<Vy_UpdateBranchNameRequest>());
  } else if (type == qMetaTypeId<Vy_ChangeBranchRequest>()) {
    emit sig_changeBranchResponse(result, request.value<Vy_ChangeBranchRequest>());
  } else if (type == qMetaTypeId<Vy_UpdateOnlineStateRequest>()) {
    emit sig_updateOnlineStateResponse(result, request.value<Vy_UpdateOnlineStateRequest>());
  } else {
    emit sig_requestFailed(result, request);
  }
}

// --- Friend requests ------------------------------------------------------------------------

int BuddyAgent::slot_addFriendRequest(Vy_AddFriendRequest request) {
  VY_ASSERT_THREAD(thread());
  // The empty braces zero the whole record, here and in the other request slots, so fields that
  // are not filled in go out as zeros and not as stack contents.
  AddFriendRequest_s record{};
  record.user_id = request.userId;
  record.friend_id = request.friendId;
  return keep(korvo_.common()->AddFriend(&record), QVariant::fromValue(request));
}

int BuddyAgent::slot_sendFriendVerificationRequest(Vy_FriendVerificationRequest request) {
  VY_ASSERT_THREAD(thread());
  FriendVerificationRequest_s record{};
  // The text is copied first because it is the one step that can be refused; on refusal nothing
  // has been sent or stored.
  if (!pending_request::putText(record.verify_msg, request.verifyMsg)) {
    refuseTooLong(QVariant::fromValue(request), "verification message");
    return 0;
  }
  record.user_id = request.userId;
  record.friend_id = request.friendInfo.userId;
  record.type = static_cast<uint32_t>(request.verifyType);
  record.question_type = static_cast<uint32_t>(request.questionType);
  return keep(korvo_.common()->AddFriendVerify(&record), QVariant::fromValue(request));
}

int BuddyAgent::slot_addFriendConfirmRequest(Vy_AddFriendConfirmRequest request) {
  VY_ASSERT_THREAD(thread());
  AddFriendConfirmRequest_s record{};
  if (!pending_request::putText(record.result_msg, request.msg)) {
    refuseTooLong(QVariant::fromValue(request), "confirmation message");
    return 0;
  }
  record.user_id = request.userId;
  record.friend_id = request.friendId;
  // The user's decision. It stays in the stored request as well, where
  // slot_addFriendConfirmResponse reads it again: 1 adds the friend, other values do not.
  record.result_code = request.code;
  // The friend is added once the server has taken the confirmation (its answer).
  return keep(korvo_.common()->AddFriendConfirm(&record), QVariant::fromValue(request));
}

int BuddyAgent::slot_deleteFriendRequest(Vy_DeleteFrientRequest request) {
  VY_ASSERT_THREAD(thread());
  DeleteFriendRequest_s record{};
  record.user_id = request.userId;
  record.friend_id = request.friendId;
  // The friend stays kept until the server has removed him (its answer).
  return keep(korvo_.common()->DeleteFriend(&record), QVariant::fromValue(request));
}

int BuddyAgent::slot_updateFriendRemarkRequest(const Vy_UpdateFriendRemarkRequest& request) {
  VY_ASSERT_THREAD(thread());
  UpdateFriendRemarkRequest_s record{};
  if (!pending_request::putText(record.remark, request.remark)) {
    refuseTooLong(QVariant::fromValue(request), "remark");
    return 0;
  }
  record.user_id = request.userId;
  record.friend_id = request.friendId;
  return keep(korvo_.common()->UpdateFriendRemark(&record), QVariant::fromValue(request));
}

int BuddyAgent::slot_setFriendSettingRequest(Vy_SetFriendSettingRequest request) {
  VY_ASSERT_THREAD(thread());
  SetFriendOptionRequest_s record{};
  if (!pending_request::putText(record.answer, request.answer)) {
    refuseTooLong(QVariant::fromValue(request), "answer");
    return 0;
  }
  record.user_id = request.userId;
  record.verify_type = request.verifyType;
  record.question_type = request.questionType;
  return keep(korvo_.common()->SetFriendOption(&record), QVariant::fromValue(request));
}

int BuddyAgent::slot_getFriendSettingRequest(Vy_GetFriendSettingRequest request) {
  VY_ASSERT_THREAD(thread());
  GetFriendVerifyInfoRequest_s record{};
  record.user_id = request.userId;
  return keep(korvo_.common()->GetFriendVerifyInfo(&record), QVariant::fromValue(request));
}

// The record ends in a list of varying length, so it is built in a byte block sized from the ids
// and viewed as the record type. The block owns the memory and must live until the library call
// returns. Three ids give a friend_count of 3; an empty list is still sent, with a count of 0.
int BuddyAgent::getFriendBaseInfoListRequest(const Vy_GetFriendBaseInfoListRequest& request) {
  std::vector<char> block = pending_request::listBlock<GetFriendBasicInfoRequest_s>(request.friendIds);
  auto* record = reinterpret_cast<GetFriendBasicInfoRequest_s*>(block.data());
  record->user_id = request.userId;
  record->friend_count = static_cast<uint32_t>(request.friendIds.size());
  return keep(korvo_.common()->GetFriendBasicInfo(record), QVariant::fromValue(request));
}

// The request's type is not part of the record sent. It waits with the stored request and decides
// in slot_getUserOnlineStateResponse where the states go.
int BuddyAgent::getUserOnlineStateRequest(const Vy_GetUserOnlineStateRequest& request) {
  std::vector<char> block = pending_request::listBlock<GetUserOnlineStateRequest_s>(request.userIds);
  auto* record = reinterpret_cast<GetUserOnlineStateRequest_s*>(block.data());
  record->user_count = static_cast<int32_t>(request.userIds.size());
  return keep(korvo_.common()->GetUserOnlineState(record), QVariant::fromValue(request));
}

// Asks for one user's details in order to show a tip about him. Type, question type and message
// are not sent to the server; they wait with the stored request until emitTips picks the signal
// and its arguments from them.
int BuddyAgent::requestBaseInfo(GetFriendBaseInfoType type, quint64 friendId, quint64 userId, int questionType,
                                const QString& verifyMsg) {
  Vy_GetFriendBaseInfoListRequest request;
  request.type = type;
  request.questionType = questionType;
  request.verifyMsg = verifyMsg;
  request.userId = userId;
  request.friendIds = {friendId};
  return getFriendBaseInfoListRequest(request);
}

// Puts a newly accepted friend into the default branch and asks for his details, whose answer
// fills the entry and raises the tip named by type. Without a loaded default branch it stops
// before asking, so no tip follows either.
void BuddyAgent::allowAllFriend(quint64 friendId, quint64 userId, GetFriendBaseInfoType type) {
  {
    QMutexLocker lock(&dataMutex_);
    // getBranchId locks dataMutex_ again while it is held here, so the mutex has to be a recursive
    // one; a plain QMutex would deadlock on this line.
    const quint64 branchId = getBranchId(kDefaultBranchName);
    if (branchId == kNoBranch || !kept_->list().branches.contains(branchId)) return;
    // The check keeps a second acceptance of the same friend, such as an answer followed by a
    // notice, from adding him twice. The entry goes in before the request because the details are
    // later merged into the kept list.
    if (!kept_->hasEntryIn(branchId, friendId)) kept_->append(branchId, newFriend(friendId));
  }
  // Outside the lock, because a send that fails emits its failure signal from within this call and
  // a directly connected receiver must not run with the lock held.
  requestBaseInfo(type, friendId, userId);
}

// --- Friend answers and notices -------------------------------------------------------------

void BuddyAgent::slot_addFriendResponse(int cseq, Vy_AddFriendResponse response) {
  VY_ASSERT_THREAD(thread());
  Vy_AddFriendRequest request;
  if (!pending_request::take(cseq, request)) return;
  // The server's verify type picks the next step: 3 adds the friend at once, 2 is a refusal, 1
  // asks for a verification message and 4 for an answer to a question. The matching tip waits
  // until the friend's details arrive. Other values end the request without a tip.
  switch (response.verifyType) {
    case 3: allowAllFriend(request.friendId, request.userId, kAllowedFriend); break;
    case 2: requestBaseInfo(kRejectedFriend, request.friendId, request.userId); break;
    case 1: requestBaseInfo(kVerifyIdentity, request.friendId, request.userId); break;
    case 4: requestBaseInfo(kAnswerQuestion, request.friendId, request.userId, response.questionType); break;
    default: break;
  }
}

void BuddyAgent::slot_addFriendNotify(Vy_AddFriendNotify notify) {
  VY_ASSERT_THREAD(thread());
  // Code 1 is an acceptance and takes the same way as an immediate one in slot_addFriendResponse;
  // any other code is told as a refusal and leaves the kept list alone.
  if (notify.code == 1)
    allowAllFriend(notify.friendId, notify.userId, kAllowedFriend);
  else
    requestBaseInfo(kRejectedFriend, notify.friendId, notify.userId);
}

void BuddyAgent::slot_friendVerificationNotify(Vy_FriendVerificationNotify notify) {
  VY_ASSERT_THREAD(thread());
  if (notify.type != 1) return;
  // The two ids change places: in the notice userId is the one who asks, so his details are
  // fetched on behalf of notify.friendId. The message travels along to be shown with the tip.
  requestBaseInfo(kReplyVerifyIdentity, notify.userId, notify.friendId, 0, notify.verifyMsg);
}

void BuddyAgent::slot_friendVerificationResponse(int cseq, Vy_FriendVerificationResponse response) {
  VY_ASSERT_THREAD(thread());
  Vy_FriendVerificationRequest request;
  if (!pending_request::take(cseq, request)) return;
  // The plain answer goes out before the more specific signal, so receivers of both see them in
  // that order. For isAllow 1 a third signal, sig_answerRightAllowTip, follows once the details
  // have come.
  emit sig_friendVerificationResponse(response, request);
  switch (response.isAllow) {
    case 0: emit sig_answerWrong(request.friendInfo); break;
    case 1:
      emit sig_answerRight(request.friendInfo);
      allowAllFriend(request.friendInfo.userId, response.userId, kAnsweredRightFriend);
      break;
    case 2: emit sig_waitVerify(request.friendInfo); break;
    default: break;
  }
}

void BuddyAgent::slot_addFriendConfirmResponse(int cseq, Vy_ChatResult result) {
  VY_ASSERT_THREAD(thread());
  Vy_AddFriendConfirmRequest request;
  if (!pending_request::take(cseq, request)) {
    emit sig_addFriendConfirmResponse(notPending(kCastFailed), Vy_AddFriendConfirmRequest());
    return;
  }
  // Written out instead of using answerResult because the order is reversed: the answer is
  // announced first and the friend added after it.
  emit sig_addFriendConfirmResponse(result, request);
  // Both codes count: result.code says that the server took the confirmation, request.code what
  // the user decided. With 0 and 1 the friend is added; a refusal the server accepts, say 0 and 2,
  // is only announced.
  if (result.code == 0 && request.code == 1) allowAllFriend(request.friendId, request.userId, kConfirmedFriend);
}

void BuddyAgent::slot_deleteFrientResponse(int cseq, Vy_ChatResult result) {
  VY_ASSERT_THREAD(thread());
  // The friend leaves the kept list before the signal goes out, and only on code 0, so a failed
  // deletion keeps him listed.
  answerResult(this, &BuddyAgent::sig_deleteFrientResponse, cseq, result, kCastFailed,
               [this](const Vy_DeleteFrientRequest& request) { deleteFriend(request.friendId); });
}

void BuddyAgent::slot_deleteFrientNotify(Vy_DeleteFrientNotify notify) {
  VY_ASSERT_THREAD(thread());
  // Passes the notice on without touching the kept list; the entry stays until deleteFriend is
  // called.
  emit sig_deleteFrientNotify(notify);
}

void BuddyAgent::slot_updateFriendRemarkResponse(int cseq, Vy_ChatResult result) {
  VY_ASSERT_THREAD(thread());
  // No callback, so the kept entry is not given the new remark here; a receiver takes it from the
  // request in the signal.
  answerResult(this, &BuddyAgent::sig_updateFriendRemarkResponse, cseq, result, kCastFailed);
}

void BuddyAgent::slot_setfriendSettingResponse(int cseq, Vy_ChatResult result) {
  VY_ASSERT_THREAD(thread());
  answerResult(this, &BuddyAgent::sig_setFriendSettingResponse, cseq, result, kCastError);
}

void BuddyAgent::slot_getFriendSettingResponse(int cseq, Vy_GetFriendSettingResponse response) {
  VY_ASSERT_THREAD(thread());
  Vy_GetFriendSettingRequest request;
  if (pending_request::take(cseq, request)) emit sig_getFriendSettingResponse(response, request);
}

void BuddyAgent::slot_getFriendBaseInfoListResponse(int cseq, Vy_GetFriendBaseInfoListResponse response) {
  VY_ASSERT_THREAD(thread());
  Vy_GetFriendBaseInfoListRequest request;
  if (!pending_request::take(cseq, request)) return;
  const int type = request.type;
  // Only these types concern people who belong in the kept list. Refusals and verification
  // requests concern users who may not be friends, so their details serve for the tip and are not
  // merged.
  if (type == kLoadFriends || type == kAllowedFriend || type == kConfirmedFriend || type == kAnsweredRightFriend) {
    Vy_GetUserOnlineStateRequest stateRequest;
    Vy_GetBranchListResponse copy;
    {
      QMutexLocker lock(&dataMutex_);
      // Merging, collecting the ids and copying the list happen under one lock, so the states
      // asked for and the list announced describe the same set of friends.
      kept_->merge(response.friends, fillBaseInfo);
      stateRequest.userIds = kept_->ids();
      copy = kept_->list();
    }
    emit sig_getFriendBaseInfoListResponse(copy);
    // Type 0 sends the states back into the kept list; the answer ends the chain with
    // sig_getBranchListAndDetailInfo. States are asked for all kept friends, even when the details
    // of a single new one have arrived.
    stateRequest.type = 0;
    getUserOnlineStateRequest(stateRequest);
  }
  // Comes after the list signal, so a receiver shown a tip about a new friend already has the list
  // that contains him.
  emitTips(type, request, response.friends);
}

void BuddyAgent::emitTips(int type, const Vy_GetFriendBaseInfoListRequest& request,
                          const QList<Vy_FriendBaseInfoData>& friends) {
  for (const Vy_FriendBaseInfoData& entry : friends) {
    switch (type) {
      case kAllowedFriend: emit sig_allowTip(entry); break;
      case kRejectedFriend: emit sig_rejectTip(entry); break;
      case kVerifyIdentity: emit sig_veryIdentityTip(entry); break;
      case kAnswerQuestion: emit sig_answerQuestionTip(entry, request.questionType); break;
      case kReplyVerifyIdentity: emit sig_replyVeryIdentityTip(entry, request.verifyMsg); break;
      case kConfirmedFriend: emit sig_confirmAllowTip(entry); break;
      case kAnsweredRightFriend: emit sig_answerRightAllowTip(entry); break;
      // The type is the same for the whole list, so one without a tip, such as kLoadFriends, ends
      // the loop at the first entry.
      default: return;
    }
  }
}

// --- Branches and the load ------------------------------------------------------------------

int BuddyAgent::slot_getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest request) {
  VY_ASSERT_THREAD(thread());
  GetBranchListRequest_s record{};
  record.user_id = request.userId;
  record.version_id = request.versionId;
  return keep(korvo_.common()->GetBranchList(&record), QVariant::fromValue(request));
}

void BuddyAgent::slot_getBranchListResponse(int cseq, Vy_GetBranchListResponse response) {
  VY_ASSERT_THREAD(thread());
  Vy_GetBranchListRequest request;
  if (!pending_request::take(cseq, request)) return;
  // The bare list goes out at once so that branches can be shown early; details and states follow
  // in later signals.
  emit sig_getBranchListResponse(response);
  Vy_GetFriendBaseInfoListRequest details;
  details.type = kLoadFriends;
  details.userId = response.userId;
  // The ids are gathered in branch order, and a friend listed in two branches is asked for twice.
  // qAsConst keeps the loop from detaching the shared Qt list and copying it.
  for (const quint64 id : qAsConst(response.branchIds)) {
    for (const Vy_FriendBaseInfoData& entry : response.branches.value(id).friends)
      details.friendIds.append(entry.userId);
  }
  {
    QMutexLocker lock(&dataMutex_);
    // Has to precede the details request, since its answer is merged into whatever list is kept
    // then.
    kept_->replace(response);
  }
  getFriendBaseInfoListRequest(details);
}

int BuddyAgent::slot_addBranchRequest(Vy_AddBranchRequest request) {
  VY_ASSERT_THREAD(thread());
  AddBranchRequest_s record{};
  if (!pending_request::putText(record.branch_name, request.branchName)) {
    refuseTooLong(QVariant::fromValue(request), "branch name");
    return 0;
  }
  record.user_id = request.userId;
  // New branches are all sent with sort 1; slot_updateBranchNameRequest sends the sort given by
  // its caller.
  record.branch_sort = 1;
  return keep(korvo_.common()->AddBranch(&record), QVariant::fromValue(request));
}

int BuddyAgent::slot_deleteBranchRequest(Vy_DeleteBranchRequest request) {
  VY_ASSERT_THREAD(thread());
  DeleteBranchRequest_s record{};
  record.user_id = request.userId;
  record.branch_id = request.branchId;
  return keep(korvo_.common()->DeleteBranch(&record), QVariant::fromValue(request));
}

int BuddyAgent::slot_updateBranchNameRequest(Vy_UpdateBranchNameRequest request) {
  VY_ASSERT_THREAD(thread());
  UpdateBranchNameRequest_s record{};
  if (!pending_request::putText(record.branch_name, request.branchName)) {
    refuseTooLong(QVariant::fromValue(request), "branch name");
    return 0;
  }
  record.user_id = request.userId;
  record.branch_id = request.branchId;
  record.branch_sort = static_cast<uint32_t>(request.branchSort);
  return keep(korvo_.common()->UpdateBranchName(&record), QVariant::fromValue(request));
}

int BuddyAgent::slot_changeBranchRequest(Vy_ChangeBranchRequest request) {
  VY_ASSERT_THREAD(thread());
  UpdateFriendBranchRequest_s record{};
  record.user_id = request.userId;
  record.friend_id = request.friendId;
  record.branch_id = request.branchId;
  return keep(korvo_.common()->UpdateFriendBranch(&record), QVariant::fromValue(request));
}

void BuddyAgent::slot_addBranchResponse(int cseq, Vy_AddBranchResponse response) {
  VY_ASSERT_THREAD(thread());
  Vy_AddBranchRequest request;
  if (pending_request::take(cseq, request)) emit sig_addBranchResponse(response, request);
}

void BuddyAgent::slot_deleteBranchResponse(int cseq, Vy_ChatResult result) {
  VY_ASSERT_THREAD(thread());
  // Deleting, renaming and moving leave the kept list as it is when they succeed. It takes on the
  // new arrangement when a later branch load replaces it.
  answerResult(this, &BuddyAgent::sig_deleteBranchResponse, cseq, result, kCastError);
}

void BuddyAgent::slot_updateBranchNameResponse(int cseq, Vy_ChatResult result) {
  VY_ASSERT_THREAD(thread());
  answerResult(this, &BuddyAgent::sig_updateBranchNameResponse, cseq, result, kCastError);
}

void BuddyAgent::slot_changeBranchResponse(int cseq, Vy_ChatResult result) {
  VY_ASSERT_THREAD(thread());
  answerResult(this, &BuddyAgent::sig_changeBranchResponse, cseq, result, kCastError);
}

// --- Online states --------------------------------------------------------------------------

int BuddyAgent::slot_updateOnlineStateRequest(Vy_UpdateOnlineStateRequest request) {
  VY_ASSERT_THREAD(thread());
  ChangeOnlineStateRequest_s record{};
  record.user_id = request.userId;
  record.terminal_type = static_cast<uint32_t>(request.terminalType);
  record.online_state = request.onlineState;
  return keep(korvo_.common()->ChangeOnlineState(&record), QVariant::fromValue(request));
}

void BuddyAgent::slot_updateOnlineStateResponse(int cseq, Vy_ChatResult result) {
  VY_ASSERT_THREAD(thread());
  // The answer carries no state, so the one asked for is taken from the stored request. It is
  // applied only after the server's success, to the user's own entries wherever they are held.
  answerResult(this, &BuddyAgent::sig_updateOnlineStateResponse, cseq, result, kCastError,
               [this](const Vy_UpdateOnlineStateRequest& request) {
                 forStatesOf(request.userId, [&request](auto& state) {
                   state.onlineState = request.onlineState;
                   state.terminalType = request.terminalType;
                 });
               });
}

// Applies one change to a user's kept entries and to his entry in both caches under a single lock,
// so readers never see them half updated. The callers pass lambdas with auto& because list and
// caches hold different types. The callback runs with the lock held and must not emit signals. A
// user missing from a cache is not added.
template <typename Apply>
void BuddyAgent::forStatesOf(quint64 userId, Apply apply) {
  QMutexLocker lock(&dataMutex_);
  kept_->forFirstInEachBranch(userId, apply);
  for (auto* cache : {&showUserStates_, &groupUserStates_}) {
    const auto cached = cache->find(userId);
    if (cached != cache->end()) apply(*cached);
  }
}

void BuddyAgent::slot_getUserOnlineStateResponse(int cseq, Vy_GetUserOnlineStateResponse response) {
  VY_ASSERT_THREAD(thread());
  Vy_GetUserOnlineStateRequest request;
  if (!pending_request::take(cseq, request)) return;
  // The type set when asking chooses the target: 0 the kept friends, 1 the group cache, 2 the show
  // cache.
  switch (request.type) {
    case 0: {
      Vy_GetBranchListResponse copy;
      {
        QMutexLocker lock(&dataMutex_);
        kept_->merge(response.states, fillOnlineState);
        copy = kept_->list();
      }
      emit sig_getBranchListAndDetailInfo(copy);
      break;
    }
    case 1: cacheStates(groupUserStates_, response.states, &BuddyAgent::sig_groupUserOnlineStateInfo); break;
    case 2:
      cacheStates(showUserStates_, response.states, &BuddyAgent::sig_showUserOnlineStateInfo);
      // Users the server left out are reported one by one, so whoever asked does not wait in vain:
      // asked for 42 with no states in the answer, sig_showUserOnlineStateNotFound(42) goes out.
      // Nothing is cached for him, so the next ask goes to the server again.
      for (const quint64 userId : request.userIds) {
        const bool answered =
            std::any_of(response.states.cbegin(), response.states.cend(),
                        [userId](const Vy_UserOnlineStateInfo& state) { return state.userId == userId; });
        if (!answered) emit sig_showUserOnlineStateNotFound(userId);
      }
      break;
    default: break;
  }
}

// Stores and announces only users not yet cached. A second answer to the same question therefore
// stays silent and cannot overwrite a newer state that forStatesOf has written meanwhile.
void BuddyAgent::cacheStates(QMap<quint64, Vy_UserOnlineStateInfo>& cache, const QList<Vy_UserOnlineStateInfo>& states,
                             void (BuddyAgent::*announce)(Vy_UserOnlineStateInfo)) {
  QList<Vy_UserOnlineStateInfo> fresh;
  {
    QMutexLocker lock(&dataMutex_);
    // Walking backwards lets the last of several states for one user win: from A=1, B=2, A=3 the
    // cache gets A=3 and B=2, announced in that order, and A=1 is skipped.
    for (auto state = states.crbegin(); state != states.crend(); ++state) {
      if (cache.contains(state->userId)) continue;
      cache.insert(state->userId, *state);
      fresh.append(*state);
    }
  }
  for (const Vy_UserOnlineStateInfo& state : fresh) emit(this->*announce)(state);
}

// Answers from the cache when it can, without asking the server; otherwise the announcement comes
// later through cacheStates. The type has to belong to the cache passed in, or the answer would be
// stored in another one: 1 with groupUserStates_, 2 with showUserStates_.
void BuddyAgent::askState(QMap<quint64, Vy_UserOnlineStateInfo>& cache, quint64 userId, int type,
                          void (BuddyAgent::*announce)(Vy_UserOnlineStateInfo)) {
  Vy_UserOnlineStateInfo cached;
  bool found = false;
  {
    QMutexLocker lock(&dataMutex_);
    const auto entry = cache.constFind(userId);
    if (entry != cache.constEnd()) {
      // Copied so that the signal can be emitted after the lock is released, when the iterator may
      // no longer be valid.
      cached = *entry;
      found = true;
    }
  }
  if (found) {
    emit(this->*announce)(cached);
    return;
  }
  Vy_GetUserOnlineStateRequest request;
  request.userIds = {userId};
  request.type = type;
  getUserOnlineStateRequest(request);
}

void BuddyAgent::slot_getGroupUserOnlineStateInfo(quint64 userId) {
  VY_ASSERT_THREAD(thread());
  askState(groupUserStates_, userId, 1, &BuddyAgent::sig_groupUserOnlineStateInfo);
}

void BuddyAgent::slot_getShowUserOnlineStateInfo(quint64 userId) {
  VY_ASSERT_THREAD(thread());
  askState(showUserStates_, userId, 2, &BuddyAgent::sig_showUserOnlineStateInfo);
}

void BuddyAgent::slot_friendStateNotify(Vy_FriendStateInfo state) {
  VY_ASSERT_THREAD(thread());
  // A push updates only entries already held, which keeps cached answers current without asking
  // again. The notice is passed on even when the user is not held anywhere, and after the update,
  // so a receiver that looks him up finds the new state.
  forStatesOf(state.userId, [&state](auto& kept) {
    kept.onlineState = state.onlineState;
    kept.terminalType = state.terminalType;
    kept.mtsIp = state.mtsIp;
    kept.mtsPort = state.mtsPort;
  });
  emit sig_friendStateNotify(state);
}
