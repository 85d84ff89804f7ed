// Friends, friend groups (branches) and online states. Lives on the agent thread.
//
// The agent keeps the branch list as the server last sent it, with the friends' details and
// states merged in, and two caches of other users' states (group users and room users). The
// views load it with getBranchListAndDetailInfoRequest: branch list, then the base information
// of every friend, then their online states, ending in sig_getBranchListAndDetailInfo.
//
// Request functions are signals queued to the agent's own slots; the value a caller on another
// thread gets back carries nothing. Every request is kept under its sequence number until its
// answer, its time-out or its send failure comes: each request is answered once. A result whose
// Vy_ChatResult (or answer record) says the server did not do it leaves the kept data as it was.
//
// Failures of the agent's own, beside the server's codes (dorvant/records/im_records.h):
// - an answer that matches no waiting request: spareCode kSpareNoPendingRequest;
// - a text longer than its field: refused before sending, code kRequestRefused and spareCode
//   kSpareTextTooLong (nothing is cut);
// - a time-out or a request that never left: code kRequestTimedOut or kRequestNotSent.
// Requests whose answer signal carries no result (adding a friend, verification, creating a
// branch, the load) report those failures with sig_requestFailed.
//
// The look-ups (getFriendBaseInfo, getBranchId, deleteFriend) run on their caller's thread under
// the agent's recursive data mutex, which every slot holds while it reads or writes the kept data.
// Beside the branch list the agent keeps an index from friend id to that friend's entries,
// changed with the list under the same lock: a look-up by id is one probe, and merging base
// information or states is linear in the number of entries whatever order the answer has.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/im_records.h"

#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QVariant>

#include <memory>

class BuddySigSender;
class KeptFriends;
class KorvoCommonHolder;
class QThread;

// What a base-information request is for: what its answer does beside the merge.
enum GetFriendBaseInfoType : int {
  kLoadFriends = 0,          // the load: merge, then the online states
  kAllowedFriend = 1,        // sig_allowTip
  kRejectedFriend = 2,       // sig_rejectTip
  kVerifyIdentity = 3,       // sig_veryIdentityTip
  kAnswerQuestion = 4,       // sig_answerQuestionTip
  kReplyVerifyIdentity = 5,  // sig_replyVeryIdentityTip
  kNoTip = 6,
  kConfirmedFriend = 7,      // sig_confirmAllowTip
  kAnsweredRightFriend = 8,  // sig_answerRightAllowTip
};

class DORVANT_EXPORT BuddyAgent : public QObject {
  Q_OBJECT
 public:
  // The name of the branch new friends go to.
  static const QString kDefaultBranchName;
  // getBranchId's answer when no branch has the name and none is the default branch.
  static constexpr quint64 kNoBranch = ~quint64(0);

  // With the library's signalling client and hub, on the agent thread.
  BuddyAgent();
  // The collaborators must outlive the agent. home: the thread the agent lives on; null for
  // the agent thread.
  BuddyAgent(KorvoCommonHolder& korvo, BuddySigSender& hub, QThread* home = nullptr);
  ~BuddyAgent() override;

  // Any thread. The first entry of the friend in ascending branch-id order; info is left as it
  // was when there is none.
  void getFriendBaseInfo(quint64 friendId, Vy_FriendBaseInfoData& info, bool& found);
  // The first branch of that name in server order, else the last default branch, else kNoBranch.
  quint64 getBranchId(const QString& name);
  // Removes the friend's first entry in ascending branch-id order.
  void deleteFriend(quint64 friendId);

 signals:
  // Requests (any thread).
  int addFriendRequest(Vy_AddFriendRequest request);
  int sendFriendVerificationRequest(Vy_FriendVerificationRequest request);
  int addFriendConfirmRequest(Vy_AddFriendConfirmRequest request);
  int deleteFriendRequest(Vy_DeleteFrientRequest request);
  int updateFriendRemarkRequest(const Vy_UpdateFriendRemarkRequest& request);
  int setFriendSettingRequest(Vy_SetFriendSettingRequest request);
  int getFriendSettingRequest(Vy_GetFriendSettingRequest request);
  int getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest request);
  int addBranchRequest(Vy_AddBranchRequest request);
  int deleteBranchRequest(Vy_DeleteBranchRequest request);
  int updateBranchNameRequest(Vy_UpdateBranchNameRequest request);
  int changeBranchRequest(Vy_ChangeBranchRequest request);
  int updateOnlineStateRequest(Vy_UpdateOnlineStateRequest request);
  void getGroupUserOnlineStateInfo(quint64 userId);
  void getShowUserOnlineStateInfo(quint64 userId);

  // Results.
  void sig_addFriendConfirmResponse(Vy_ChatResult result, Vy_AddFriendConfirmRequest request);
  void sig_deleteFrientResponse(Vy_ChatResult result, Vy_DeleteFrientRequest request);
  void sig_updateFriendRemarkResponse(Vy_ChatResult result, Vy_UpdateFriendRemarkRequest request);
  void sig_setFriendSettingResponse(Vy_ChatResult result, Vy_SetFriendSettingRequest request);
  void sig_getFriendSettingResponse(Vy_GetFriendSettingResponse response, Vy_GetFriendSettingRequest request);
  void sig_deleteFrientNotify(Vy_DeleteFrientNotify notify);
  void sig_friendVerificationResponse(Vy_FriendVerificationResponse response, Vy_FriendVerificationRequest request);
  void sig_getFriendBaseInfoListResponse(Vy_GetBranchListResponse branches);
  void sig_getBranchListResponse(Vy_GetBranchListResponse branches);
  void sig_getBranchListAndDetailInfo(Vy_GetBranchListResponse branches);
  void sig_addBranchResponse(Vy_AddBranchResponse response, Vy_AddBranchRequest request);
  void sig_deleteBranchResponse(Vy_ChatResult result, Vy_DeleteBranchRequest request);
  void sig_updateBranchNameResponse(Vy_ChatResult result, Vy_UpdateBranchNameRequest request);
  void sig_changeBranchResponse(Vy_ChatResult result, Vy_ChangeBranchRequest request);
  void sig_updateOnlineStateResponse(Vy_ChatResult result, Vy_UpdateOnlineStateRequest request);
  void sig_friendStateNotify(Vy_FriendStateInfo state);
  void sig_groupUserOnlineStateInfo(Vy_UserOnlineStateInfo state);
  void sig_showUserOnlineStateInfo(Vy_UserOnlineStateInfo state);
  // A room user's look-up was answered without that user (the server leaves unknown users out).
  void sig_showUserOnlineStateNotFound(quint64 userId);
  // A request whose answer signal carries no result failed: refused, timed out or not sent.
  // request holds the request record as it was given.
  void sig_requestFailed(Vy_ChatResult result, QVariant request);

  // Tips of the friend-request flows.
  void sig_allowTip(Vy_FriendBaseInfoData friendInfo);
  void sig_rejectTip(Vy_FriendBaseInfoData friendInfo);
  void sig_veryIdentityTip(Vy_FriendBaseInfoData friendInfo);
  void sig_answerQuestionTip(Vy_FriendBaseInfoData friendInfo, int questionType);
  void sig_replyVeryIdentityTip(Vy_FriendBaseInfoData friendInfo, QString veryfyAnswer);
  void sig_confirmAllowTip(Vy_FriendBaseInfoData friendInfo);
  void sig_answerRightAllowTip(Vy_FriendBaseInfoData friendInfo);
  void sig_answerWrong(Vy_FriendBaseInfoData friendInfo);
  void sig_answerRight(Vy_FriendBaseInfoData friendInfo);
  void sig_waitVerify(Vy_FriendBaseInfoData friendInfo);

  // Declared for the views; the agent never emits them.
  void sig_addFriendResponse(Vy_AddFriendResponse response, Vy_AddFriendRequest request);
  void sig_addFriendNotify(Vy_AddFriendNotify notify);
  void sig_friendVerificationNotify(Vy_FriendVerificationNotify notify);

 private slots:
  int slot_addFriendRequest(Vy_AddFriendRequest request);
  int slot_sendFriendVerificationRequest(Vy_FriendVerificationRequest request);
  int slot_addFriendConfirmRequest(Vy_AddFriendConfirmRequest request);
  int slot_deleteFriendRequest(Vy_DeleteFrientRequest request);
  int slot_updateFriendRemarkRequest(const Vy_UpdateFriendRemarkRequest& request);
  int slot_setFriendSettingRequest(Vy_SetFriendSettingRequest request);
  int slot_getFriendSettingRequest(Vy_GetFriendSettingRequest request);
  int slot_getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest request);
  int slot_addBranchRequest(Vy_AddBranchRequest request);
  int slot_deleteBranchRequest(Vy_DeleteBranchRequest request);
  int slot_updateBranchNameRequest(Vy_UpdateBranchNameRequest request);
  int slot_changeBranchRequest(Vy_ChangeBranchRequest request);
  int slot_updateOnlineStateRequest(Vy_UpdateOnlineStateRequest request);
  void slot_getGroupUserOnlineStateInfo(quint64 userId);
  void slot_getShowUserOnlineStateInfo(quint64 userId);

  void slot_addFriendResponse(int cseq, Vy_AddFriendResponse response);
  void slot_addFriendNotify(Vy_AddFriendNotify notify);
  void slot_friendVerificationResponse(int cseq, Vy_FriendVerificationResponse response);
  void slot_friendVerificationNotify(Vy_FriendVerificationNotify notify);
  void slot_addFriendConfirmResponse(int cseq, Vy_ChatResult result);
  void slot_deleteFrientResponse(int cseq, Vy_ChatResult result);
  void slot_deleteFrientNotify(Vy_DeleteFrientNotify notify);
  void slot_updateFriendRemarkResponse(int cseq, Vy_ChatResult result);
  void slot_setfriendSettingResponse(int cseq, Vy_ChatResult result);
  void slot_getFriendSettingResponse(int cseq, Vy_GetFriendSettingResponse response);
  void slot_getFriendBaseInfoListResponse(int cseq, Vy_GetFriendBaseInfoListResponse response);
  void slot_getBranchListResponse(int cseq, Vy_GetBranchListResponse response);
  void slot_getUserOnlineStateResponse(int cseq, Vy_GetUserOnlineStateResponse response);
  void slot_friendStateNotify(Vy_FriendStateInfo state);
  void slot_updateOnlineStateResponse(int cseq, Vy_ChatResult result);
  void slot_addBranchResponse(int cseq, Vy_AddBranchResponse response);
  void slot_deleteBranchResponse(int cseq, Vy_ChatResult result);
  void slot_updateBranchNameResponse(int cseq, Vy_ChatResult result);
  void slot_changeBranchResponse(int cseq, Vy_ChatResult result);
  void slot_requestFailed(int cmd, int cseq, int code);

 private:
  void initRequestConnect();
  void initConnect();
  // Keeps the request under cseq, or answers it as not sent when cseq is below 1.
  int keep(int cseq, const QVariant& request);
  // Answers a request that got no answer of the server, through its own result signal.
  void fail(const QVariant& request, Vy_ChatResult result);
  void refuseTooLong(const QVariant& request, const char* what);
  int getFriendBaseInfoListRequest(const Vy_GetFriendBaseInfoListRequest& request);
  int getUserOnlineStateRequest(const Vy_GetUserOnlineStateRequest& request);
  int requestBaseInfo(GetFriendBaseInfoType type, quint64 friendId, quint64 userId, int questionType = 0,
                      const QString& verifyMsg = QString());
  void allowAllFriend(quint64 friendId, quint64 userId, GetFriendBaseInfoType type);
  void emitTips(int type, const Vy_GetFriendBaseInfoListRequest& request, const QList<Vy_FriendBaseInfoData>& friends);
  void cacheStates(QMap<quint64, Vy_UserOnlineStateInfo>& cache, const QList<Vy_UserOnlineStateInfo>& states,
                   void (BuddyAgent::*announce)(Vy_UserOnlineStateInfo));
  // Under the data mutex: applies to the user's first entry in each branch and to his cached states.
  template <typename Apply>
  void forStatesOf(quint64 userId, Apply apply);
  void askState(QMap<quint64, Vy_UserOnlineStateInfo>& cache, quint64 userId, int type,
                void (BuddyAgent::*announce)(Vy_UserOnlineStateInfo));

  KorvoCommonHolder& korvo_;
  BuddySigSender& hub_;

  QRecursiveMutex dataMutex_;                // guards the three members below
  const std::unique_ptr<KeptFriends> kept_;  // the branch list and its index by friend id
  QMap<quint64, Vy_UserOnlineStateInfo> showUserStates_;
  QMap<quint64, Vy_UserOnlineStateInfo> groupUserStates_;
};
