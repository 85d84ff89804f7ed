// Hub of the friend and friend-group answers and pushes: emitted on the signalling
// client's callback thread, queued to the friend agent. cseq is the answered request's
// sequence number.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/im_records.h"

#include <QObject>

class DORVANT_EXPORT BuddySigSender : public QObject {
  Q_OBJECT
 public:
  // The library's hub; tests make hubs of their own.
  static BuddySigSender* instance();
  BuddySigSender() = default;

 signals:
  void sig_addFriendResponse(int cseq, Vy_AddFriendResponse response);
  void sig_addFriendNotify(Vy_AddFriendNotify notify);
  void sig_friendVerificationRequestResponse(int cseq, Vy_FriendVerificationResponse response);
  void sig_friendVerificationRequestNotify(Vy_FriendVerificationNotify notify);
  void sig_addFriendConfirmResponse(int cseq, Vy_ChatResult result);
  void sig_deleteFrientResponse(int cseq, Vy_ChatResult result);
  void sig_deleteFrientNotify(Vy_DeleteFrientNotify notify);
  void sig_updateFriendRemarkResponse(int cseq, Vy_ChatResult result);
  void sig_addBranchResponse(int cseq, Vy_AddBranchResponse response);
  void sig_deleteBranchResponse(int cseq, Vy_ChatResult result);
  void sig_updateBranchNameResponse(int cseq, Vy_ChatResult result);
  void sig_changeBranchResponse(int cseq, Vy_ChatResult result);
  void sig_getBranchListResponse(int cseq, Vy_GetBranchListResponse response);
  void sig_getFriendBaseInfoListResponse(int cseq, Vy_GetFriendBaseInfoListResponse response);
  void sig_setFriendSettingResponse(int cseq, Vy_ChatResult result);
  void sig_getFriendSettingResponse(int cseq, Vy_GetFriendSettingResponse response);
  void sig_getUserOnlineStateResponse(int cseq, Vy_GetUserOnlineStateResponse response);
  void sig_updateOnlineStateResponse(int cseq, Vy_ChatResult result);
  void sig_friendStateNotify(Vy_FriendStateInfo state);

  // A request of cmd under cseq failed without an answer: code is kRequestTimedOut or
  // kRequestNotSent (dorvant/records/im_records.h). The agent that sent it answers it as failed.
  void sig_requestFailed(int cmd, int cseq, int code);
};
