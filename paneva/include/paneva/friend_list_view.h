// The friend windows' door to friends and friend groups (branches): requests go to the buddy
// agent with the signed-in user's id first, and the agent's answers and the server's friend
// notices come back as this view's signals. No friend data of its own (the agent keeps the
// branch lists), no singleton: every window makes its own view, and every view hears every
// answer, the other windows' included.
//
// Loading the friends (getBranchListAndDetailInfo) ends in three signals, in order: the
// branches, then with the friends' base records, then with their online states. The first
// branch list after a sign-in also asks the server for the friends' messages of the last 60
// days (which arrive as received messages); later lists, from any view, do not, so nothing is
// received and stored twice.
//
// UI thread; the agent's answers arrive queued.
#pragma once

#include "dorvant/records/im_records.h"
#include "paneva/paneva_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

class BuddyAgent;

class PANEVA_EXPORT FriendListView : public QObject {
  Q_OBJECT
 public:
  FriendListView();
  ~FriendListView() override;

  void getBranchListAndDetailInfo();
  void addBranch(QString name);
  void deleteBranch(quint64 branchId);
  void updateBranchName(quint64 branchId, QString name);
  // Moves friend friendId into branch branchId.
  void changeBranch(quint64 branchId, quint64 friendId);
  // answer: 1 accepts.
  void addFriendConfirm(quint64 userId, ushort answer, QString text);
  void deleteFriend(quint64 friendId);
  void updateFriendRemark(quint64 friendId, QString remark);
  // kind 1 and question ~0u answer an identity check; kind 4 answers question `question`.
  void sendFriendVerification(const Vy_FriendBaseInfoData& other, uint kind, uint question, QString text);

 signals:
  void sig_getBranchListResponse(Vy_GetBranchListResponse response);
  void sig_getFriendBaseInfoListResponse(Vy_GetBranchListResponse response);
  void sig_getBranchListAndDetailInfo(Vy_GetBranchListResponse response);
  void sig_addBranchResponse(Vy_AddBranchResponse response);
  void sig_deleteBranchResponse(Vy_ChatResult result, Vy_DeleteBranchRequest request);
  void sig_updateBranchNameResponse(Vy_ChatResult result, Vy_UpdateBranchNameRequest request);
  void sig_changeBranchResponse(Vy_ChatResult result, Vy_ChangeBranchRequest request);
  void sig_friendVerificationResponse(Vy_FriendVerificationResponse response, Vy_FriendVerificationRequest request);
  void sig_friendVerificationNotify(Vy_FriendVerificationNotify notify);
  void sig_addFriendConfirmResponse(Vy_ChatResult result, Vy_AddFriendConfirmRequest request);
  void sig_deleteFrientResponse(Vy_ChatResult result, Vy_DeleteFrientRequest request);
  // Another user ended the friendship with the signed-in user; he is gone from the lists.
  void sig_deleteFrientNotify(quint64 friendId);
  void sig_updateFriendRemarkResponse(Vy_ChatResult result, Vy_UpdateFriendRemarkRequest request);
  void sig_friendStateNotify(Vy_FriendStateInfo state);
  // A request whose answer signal carries no result (a load, a new branch, a verification)
  // failed; request holds the request record as given.
  void sig_requestFailed(Vy_ChatResult result, QVariant request);

  // Tips of the friend-request flows, as the agent gives them.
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

 private slots:
  void slot_getBranchListResponse(Vy_GetBranchListResponse response);
  void slot_getFriendBaseInfoListResponse(Vy_GetBranchListResponse response);
  void slot_getBranchListAndDetailInfo(Vy_GetBranchListResponse response);
  void slot_addBranchResponse(Vy_AddBranchResponse response, Vy_AddBranchRequest request);
  void slot_deleteBranchResponse(Vy_ChatResult result, Vy_DeleteBranchRequest request);
  void slot_updateBranchNameResponse(Vy_ChatResult result, Vy_UpdateBranchNameRequest request);
  void slot_changeBranchResponse(Vy_ChatResult result, Vy_ChangeBranchRequest request);
  void slot_friendVerificationResponse(Vy_FriendVerificationResponse response, Vy_FriendVerificationRequest request);
  void slot_friendVerificationNotify(Vy_FriendVerificationNotify notify);
  void slot_addFriendConfirmResponse(Vy_ChatResult result, Vy_AddFriendConfirmRequest request);
  void slot_deleteFrientResponse(Vy_ChatResult result, Vy_DeleteFrientRequest request);
  void slot_deleteFrientNotify(Vy_DeleteFrientNotify notify);
  void slot_updateFriendRemarkResponse(Vy_ChatResult result, Vy_UpdateFriendRemarkRequest request);
  void slot_friendStateNotify(Vy_FriendStateInfo state);

 private:
  quint64 currentUserId() const;

  BuddyAgent* m_pBuddyAgent = nullptr;
};
