// Hub of the room answers and pushes: emitted by the room callbacks on the signalling
// client's callback thread, queued to the room agent and the room chat agent. Results
// travel as a QVariant holding the room record ("EnterChannelResponse_s" and the others).
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/room_callback_records.h"

#include <QObject>
#include <QString>
#include <QVariant>

// Passes room results from the code that receives them to any number of listeners, so neither side
// needs to know the other. The class has no data members and its signals have no hand-written
// bodies: Qt's moc generates them, and an emission that nobody is connected to is lost. The
// parameter list shows the kind of event: a cseq ties a result to one request, while a server
// notification has none. A request can end in its answer signal or in sig_requestFailed, so a
// receiver that keeps pending requests by cseq has to clear them on both paths.
class DORVANT_EXPORT RoomSigSender : public QObject {
  Q_OBJECT
 public:
  // The library's hub; tests make hubs of their own.
  static RoomSigSender* instance();
  // Public, so further hubs can exist beside the one from instance(). Connections belong to one
  // object: a receiver connected to one hub hears nothing emitted on another, so the emitter and
  // the agents must be given the same hub. No parent is passed to QObject, so no parent deletes
  // the hub.
  RoomSigSender() = default;

 signals:
  // Answers.
  void sig_onGetChannelBlackList(QVariant res, int cseq, int err_no, QString err_msg);
  // cseq comes before err_no and both are plain int, so swapping them in an emit still compiles.
  // With cseq 12 and err_no 0, a swapped emit would report error 12 for request 0.
  void sig_onSetChannelBlackList(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetUserBlackList(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetUserBlackList(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetLiveNotifyMe(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onLiveStart(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetAmusementTask(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetIntimate(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onEnterChannel(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetAmusementTaskFlower(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetAmusementTaskHeart(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onReciveGift(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onQueryAccountBalance(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetChannelNotice(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetChannelNotice(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetVipUsers(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetSupportTeams(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetExpendTopUser(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onKickChannelUser(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetChannelManager(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetChannelManageUserInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onExitChannel(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetChannelInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetChannelInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetUserInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetAnchorInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetChannelUnionList(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onUserQuitUnion(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetChannelLimitUserList(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetChannelLimitUser(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetChannelWriteLimit(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetChannelWriteLimit(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onShoutTrumpet(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetOnlineUserInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetOnlineRebotInfo(QVariant res, int cseq, int err_no, QString err_msg);
  // Spelled with a capital "On", unlike the answers above. String-based connects with SIGNAL()
  // compare names exactly, case included, and a mismatch shows only at run time, as a warning and
  // a failed connection.
  void sig_OnGetMicStateInfo(QVariant res, int cseq, int err_no, QString err_msg);

  // Server notifications.
  void sig_onNotifySetChannelBlackUser(QVariant res, int err_no, QString err_msg);
  // Without cseq, the first int here is err_no. Qt lets a slot take fewer arguments than the
  // signal, so a slot taking (QVariant, int) connects to answers and notifications alike, but
  // receives cseq from an answer and err_no from a notification.
  void sig_onNotifySubscribeLiveCount(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyLiveStarted(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyFrozenChannel(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyFrozenUser(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyChangeGift(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyReciveGift(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyGiftContinueEnd(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyClickHeart(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySendFlower(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySetChannelBaseInfo(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySetNoble(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyRenewNoble(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySupportingTeam(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyChangeSupportingTeam(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyExpendTopUserChange(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyKickChannelUser(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyChannelManageUserInfo(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySetChannelManager(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySetChannelInfo(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySetAnchorInfo(QVariant res, int err_no, QString err_msg);
  // RoomMicModeSigSender declares a signal of almost the same name, sig_OnNotifyAnchorMicStarted,
  // with the same parameters. The two are independent: connecting to one hub does not deliver what
  // the other emits.
  void sig_onNotifyAnchorMicStarted(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyQuitUnionChannel(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySetChannelLimitUser(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySetChannelWriteLimit(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyShoutTrumpet(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyUserOnline(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyOnlineUserCount(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyExitChannel(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySetUserInfo(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyUpdateCarConfig(QVariant res, int err_no, QString err_msg);

  // Answers carrying JSON text.
  void sig_onGetControlGlobal(QString strJson, int cseq, int err_no, QString err_msg);
  // The text arrives unparsed, so the receiver has to deal with malformed JSON. QString converts
  // implicitly to QVariant, so a slot written for the record answers also connects here, but its
  // variant then holds a string and not a room record.
  void sig_onGetGift(QString strJson, int cseq, int err_no, QString err_msg);
  void sig_onGetCarConfig(QString strJson, int cseq, int err_no, QString err_msg);
  void sig_onGetSendRedPacketConfig(QString strJson, int cseq, int err_no, QString err_msg);
  // A notification among the JSON answers: it has no cseq, so it cannot be matched to a request.
  void sig_onNotifySetControlGlobal(QString strJson, int err_no, QString err_msg);

  // Red packets.
  void sig_SendRedPackResponse(int nErrCode);
  // From here to the last red packet signal the parameter list is a single QVariant, so the
  // compiler cannot notice a slot connected to the wrong one. QVariant::value<T>() returns a
  // default-constructed T when the content cannot be converted, so a mix-up looks like an empty
  // record.
  void sig_SendRedPackNotify(QVariant res);
  void sig_SendRedPackAllChannelNotify(QVariant res);
  // Has neither cseq nor err_no beside the record, unlike the answers further up. A receiver has
  // only the record's own content to tell which request it belongs to and how it went.
  void sig_GrabRedPackResponse(QVariant res);
  void sig_OpenRedPackResponse(QVariant res);
  void sig_GetRPLuckyListResponse(QVariant res);
  void sig_GetRedPacketListResponse(QVariant res);
  void sig_OpenRedPackNotify(QVariant res);

  // Connection events of the signalling client.
  void sig_onConnectHandler(int error, QString errorDesc, QString addr);

  // A request of cmd under cseq failed without an answer: code is kRequestTimedOut or
  // kRequestNotSent (dorvant/records/im_records.h). The agent that sent it answers it as failed.
  void sig_requestFailed(int cmd, int cseq, int code);
};
