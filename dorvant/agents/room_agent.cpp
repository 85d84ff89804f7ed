// The room agent's construction, its connection tables, the plain operations on the room data
// and the slots that only hand on to the microphone agent.
#include "dorvant/agents/room_agent.h"

#include "agent_thread_mgr.h"
#include "audience_bridge.h"
#include "device_scan_ahead.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "dorvant/vy_client.h"
#include "engine_calls.h"
#include "engine_module.h"
#include "korvo/IKorvoCommon.h"
#include "korvo_common_holder.h"
#include "media_end.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic/mic_agent_inbox.h"
#include "mic/mic_mode_agent.h"
#include "mic/mic_model_status.h"
#include "mic/mic_room_port.h"
#include "room_data.h"
#include "room_http.h"
#include "room_request_registry.h"
#include "shared_types.h"
#include "thread_check.h"
#include "webmule/http_res_sender.h"

#include <QDateTime>
#include <QThread>

#include <vector>

namespace {

// Queued calls copy their arguments through Qt's registered types. A signal argument that crosses
// threads and is registered nowhere has its call dropped at run time with a warning, so a new type
// belongs here or in registerSharedTypes.
void registerRoomTypes() {
  registerSharedTypes();
  qRegisterMetaType<QVariant>("QVariant");
  qRegisterMetaType<GetControlGlobalRequest>("GetControlGlobalRequest");
  qRegisterMetaType<GetUserBlackListRequest>("GetUserBlackListRequest");
  qRegisterMetaType<SetUserBlackListRequest>("SetUserBlackListRequest");
  qRegisterMetaType<GetIntimateRequest>("GetIntimateRequest");
  qRegisterMetaType<SetChannelBlackListRequest>("SetChannelBlackListRequest");
  qRegisterMetaType<SetBroadcastRequest>("SetBroadcastRequest");
  qRegisterMetaType<SendRedPackInfo>("SendRedPackInfo");
  qRegisterMetaType<OpenRedPackInfo>("OpenRedPackInfo");
  qRegisterMetaType<GrabRedPackInfo>("GrabRedPackInfo");
  qRegisterMetaType<GetRPLuckyListInfo>("GetRPLuckyListInfo");
  qRegisterMetaType<GetRedPackListInfo>("GetRedPackListInfo");
  qRegisterMetaType<AUDIO_INFO>("AUDIO_INFO");
  qRegisterMetaType<MEDIA_INFO>("MEDIA_INFO");
  qRegisterMetaType<MicControlType_e>("MicControlType_e");
  qRegisterMetaType<ControlMicMenuAction>("ControlMicMenuAction");
  qRegisterMetaType<FreeVoiceAction>("FreeVoiceAction");
  qRegisterMetaType<ForbidReason>("ForbidReason");
  qRegisterMetaType<AuthorityGradeClass>("AuthorityGradeClass");
  qRegisterMetaType<ChannelInfoAndSet>("ChannelInfoAndSet");
}

}  // namespace

// The audience feeder's view of this agent; called on the feeder's thread.
class RoomAudienceHost final : public AudienceHost {
 public:
  // Keeps a plain reference, so the agent has to outlive this object; its destructor deletes the
  // bridge first, then this host.
  explicit RoomAudienceHost(RoomAgent& room) : room_(room) {}
  quint64 currentChannelId() const override { return room_.currentChannelId(); }
  SHOW_USER_INFO currentUser() const override { return room_.currentUser(); }
  void storeCurrentUser(const SHOW_USER_INFO& user) override { room_.storeCurrentUser(user); }
  ANCHOR_INFO currentAnchor() const override {
    ANCHOR_INFO anchor;
    room_.getCurrentAnchorInfo(anchor);
    return anchor;
  }
  void storeCurrentAnchor(const ANCHOR_INFO& anchor) override { room_.setCurrentAnchorInfo(anchor); }
  void decorate(SHOW_USER_INFO& user) const override { room_.setOnLineUserRearLightIcon(user); }
  // Emits the request signal instead of calling the slot, because this runs on the feeder's
  // thread: the connection made in connectRequests turns the emission into a queued call on the
  // agent's thread.
  void requestUserPage(int index) override { emit room_.getOnlineUserInfo(index); }
  void requestRobotPage(int index) override { emit room_.getOnlineRebotInfo(index); }

 private:
  RoomAgent& room_;
};

// A null hub, client or registry in c is replaced by the process-wide instance, while users_ and
// micParts_ stay null and are tested where they are used below. An explicit micHome wins;
// otherwise it is the media thread for a null home, else home itself. C++ initialises members in
// the order the class declares them, whatever this list says, so micHub_ must be declared before
// micInbox_, and audienceHost_ before audience_, which is built on it.
RoomAgent::RoomAgent(RoomAgentCollaborators c, QThread* home)
    : QObject(nullptr),
      korvo_(c.korvo != nullptr ? *c.korvo : *KorvoCommonHolder::instance()),
      http_(c.http != nullptr ? *c.http : webmuleRoomHttp()),
      httpReplies_(c.httpReplies != nullptr ? *c.httpReplies : *HttpResSender::instance()),
      hub_(c.hub != nullptr ? *c.hub : *RoomSigSender::instance()),
      micHub_(c.micHub != nullptr ? *c.micHub : *RoomMicModeSigSender::instance()),
      micInbox_(new MicAgentInbox(
          micHub_, [this](std::function<void()> request) { afterMicAgent(std::move(request)); }, this)),
      devices_(c.devices),
      micState_(c.micState != nullptr ? *c.micState : *MicModelStatus::instance()),
      registry_(c.registry != nullptr ? *c.registry : *RoomRequestRegistry::instance()),
      users_(c.users),
      data_(new RoomData),
      audienceHost_(new RoomAudienceHost(*this)),
      audience_(new AudienceBridge(*audienceHost_, home)),
      micParts_(c.micParts),
      micPort_(MicRoomPort::forRoomAgent(this).release()),
      micHome_(c.micHome != nullptr ? c.micHome
               : home == nullptr    ? AgentThreadMgr::getMediaThread()
                                    : home),
      micSide_(new QObject) {
  registerRoomTypes();
  // The tables can be wired before the object moves, because an automatic connection chooses
  // between a direct and a queued call at each emission, from the thread the receiver lives on at
  // that moment.
  connectCallbacks();
  connectMicrophoneHub();
  connectRequests();
  connectAudience();
  // micSide_ is a bare QObject that serves as an address on the microphone agent's thread:
  // onMicHome posts work through it, and it is there even while no microphone agent is.
  if (micHome_ == AgentThreadMgr::getMediaThread())
    AgentThreadMgr::moveToMediaThread(micSide_);
  else
    micSide_->moveToThread(micHome_);
  // The end hooks below capture this, so they are registered just for the agent that stays until
  // the threads end. One given its own thread may be destroyed earlier and would leave them a
  // dangling pointer.
  if (home == nullptr) {
    AgentThreadMgr::moveToAgentThread(this);
    loadsEngineAhead_ = true;
    // The room's media threads must not outlive the process's objects they use: the room's
    // media is closed, then the engine ended, on the media thread and within its bound.
    AgentThreadMgr::atAgentThreadEnd([this] {
      if (micAgent_ != nullptr) closeRoom(currentChannelId());
    });
    AgentThreadMgr::atMediaThreadEnd([this](const AgentThreadMgr::MediaEndStage& stage) { endRoomMedia(stage); },
                                     [] {
                                       // Ends every request still waiting for the media server.
                                       if (engineLoaded()) engineCalls().serverClose();
                                     });
  } else {
    moveToThread(home);
  }
}

// The room data and the audience live as long as the process; an agent made by a test goes
// with them.
RoomAgent::~RoomAgent() {
  // A QObject must be deleted on the thread it lives on, so for one living elsewhere deleteLater
  // hands the deletion to that thread's event loop. A null micAgent_ falls through to delete,
  // which ignores it.
  for (QObject* own : std::initializer_list<QObject*>{micAgent_, micSide_}) {
    if (own != nullptr && own->thread() != QThread::currentThread())
      own->deleteLater();
    else
      delete own;
  }
  // What uses goes before what is used: the bridge calls the host, and the host reads data_
  // through this agent. Keep that order when adding a member.
  delete micPort_;
  delete audience_;
  delete audienceHost_;
  delete data_;
}

// --- Connection tables ---------------------------------------------------------------------

// The feeder takes the audience answers and presence pushes on its own thread; what it finds
// leaves as this agent's signals, emitted there.
void RoomAgent::connectAudience() {
  // The two page answers and sig_onNotifySetUserInfo are connected in connectCallbacks as well, so
  // each travels two roads: here to the feeder, there through the agent. The two run on different
  // threads, so neither may count on the other having finished.
  RoomSigSender* hub = &hub_;
  AudienceBridge* a = audience_;
  connect(hub, &RoomSigSender::sig_onGetOnlineUserInfo, a, &AudienceBridge::slot_onGetOnlineUserInfo);
  connect(hub, &RoomSigSender::sig_onGetOnlineRebotInfo, a, &AudienceBridge::slot_onGetOnlineRebotInfo);
  connect(hub, &RoomSigSender::sig_onNotifyUserOnline, a, &AudienceBridge::slot_onNotifyUserOnline);
  connect(hub, &RoomSigSender::sig_onNotifySetUserInfo, a, &AudienceBridge::slot_onNotifySetUserInfo);
  connect(hub, &RoomSigSender::sig_onNotifyExitChannel, a, &AudienceBridge::slot_onNotifyExitChannel);
  // A direct connection re-emits the agent's signal on the feeder's thread, without a wait in the
  // agent's own event queue. A receiver connected automatically to the agent's signal still gets
  // the call on its own thread; one connected directly would run on the feeder's.
  const auto pass = Qt::DirectConnection;
  connect(a, &AudienceBridge::sig_onGetAudiences, this, &RoomAgent::sig_onGetAudiences, pass);
  connect(a, &AudienceBridge::sig_updateVipBox, this, &RoomAgent::sig_updateVipBox, pass);
  connect(a, &AudienceBridge::sig_updateHaveCarAudiences, this, &RoomAgent::sig_updateHaveCarAudiences, pass);
  connect(a, &AudienceBridge::sig_ownNobleIncome, this, &RoomAgent::sig_ownNobleIncome, pass);
  connect(a, &AudienceBridge::sig_resetMicListHostLevelPic, this, &RoomAgent::sig_resetMicListHostLevelPic, pass);
  connect(a, &AudienceBridge::sig_nobleCome, this, &RoomAgent::sig_nobleCome, pass);
  connect(a, &AudienceBridge::sig_updateCarNum, this, &RoomAgent::sig_updateCarNum, pass);
  connect(a, &AudienceBridge::sig_updateCar, this, &RoomAgent::sig_updateCar, pass);
  connect(a, &AudienceBridge::sig_updateVipAudiences, this, &RoomAgent::sig_updateVipAudiences, pass);
  connect(a, &AudienceBridge::sig_updateHostRearLight, this, &RoomAgent::sig_updateHostRearLight, pass);
  connect(a, &AudienceBridge::sig_audienceEnter, this, &RoomAgent::sig_audienceEnter, pass);
  connect(a, &AudienceBridge::sig_audienceEnterPub, this, &RoomAgent::sig_audienceEnterPub, pass);
  connect(a, &AudienceBridge::sig_audienceModify, this, &RoomAgent::sig_audienceModify, pass);
  connect(a, &AudienceBridge::sig_audienceLeave, this, &RoomAgent::sig_audienceLeave, pass);
  connect(a, &AudienceBridge::sig_audienceLeavePub, this, &RoomAgent::sig_audienceLeavePub, pass);
  connect(a, &AudienceBridge::sig_carLeave, this, &RoomAgent::sig_carLeave, pass);
  connect(a, &AudienceBridge::sig_nobleIncome, this, &RoomAgent::sig_nobleIncome, pass);
  // sig_updateAdmins is overloaded in the agent, so qOverload names the one that takes a QVariant;
  // a bare address would be ambiguous and would not compile.
  connect(a, &AudienceBridge::sig_updateAdmins, this, qOverload<QVariant>(&RoomAgent::sig_updateAdmins), pass);
  connect(a, &AudienceBridge::sig_updateShowActUserInfo, this, &RoomAgent::sig_updateShowActUserInfo, pass);
  connect(a, &AudienceBridge::sig_updateShowActAnchorInfo, this, &RoomAgent::sig_updateShowActAnchorInfo, pass);
  connect(a, &AudienceBridge::sig_supportLeave, this, &RoomAgent::sig_supportLeave, pass);
}

void RoomAgent::connectCallbacks() {
  RoomSigSender* hub = &hub_;
  // Answers and pushes this agent handles.
  connect(hub, &RoomSigSender::sig_onGetChannelBlackList, this, &RoomAgent::slot_onGetChannelBlackList);
  connect(hub, &RoomSigSender::sig_onSetChannelBlackList, this, &RoomAgent::slot_onSetChannelBlackList);
  connect(hub, &RoomSigSender::sig_onNotifySetChannelBlackUser, this, &RoomAgent::slot_onNotifySetChannelBlackUser);
  connect(hub, &RoomSigSender::sig_onGetUserBlackList, this, &RoomAgent::slot_onGetUserBlackList);
  connect(hub, &RoomSigSender::sig_onSetUserBlackList, this, &RoomAgent::slot_onSetUserBlackList);
  connect(hub, &RoomSigSender::sig_onSetLiveNotifyMe, this, &RoomAgent::slot_onSetLiveNotifyMe);
  connect(hub, &RoomSigSender::sig_onNotifySubscribeLiveCount, this, &RoomAgent::slot_onNotifySubscribeLiveCount);
  connect(hub, &RoomSigSender::sig_onLiveStart, this, &RoomAgent::slot_onLiveStart);
  connect(hub, &RoomSigSender::sig_onNotifyLiveStarted, this, &RoomAgent::slot_onNotifyLiveStarted);
  connect(hub, &RoomSigSender::sig_onGetAmusementTask, this, &RoomAgent::slot_onGetAmusementTask);
  connect(hub, &RoomSigSender::sig_onGetIntimate, this, &RoomAgent::slot_onGetIntimate);
  connect(hub, &RoomSigSender::sig_onEnterChannel, this, &RoomAgent::slot_onEnterChannel);
  connect(hub, &RoomSigSender::sig_onGetControlGlobal, this, &RoomAgent::slot_onGetControlGlobal);
  connect(hub, &RoomSigSender::sig_onNotifySetControlGlobal, this, &RoomAgent::slot_onNotifySetControlGlobal);
  connect(hub, &RoomSigSender::sig_onNotifyFrozenChannel, this, &RoomAgent::slot_onNotifyFrozenChannel);
  connect(hub, &RoomSigSender::sig_onNotifyFrozenUser, this, &RoomAgent::slot_onNotifyFrozenUser);
  connect(hub, &RoomSigSender::sig_onSetAmusementTaskHeart, this, &RoomAgent::slot_onSetAmusementTaskHeart);
  connect(hub, &RoomSigSender::sig_onNotifyChangeGift, this, &RoomAgent::slot_onNotifyChangeGift);
  connect(hub, &RoomSigSender::sig_onKickChannelUser, this, &RoomAgent::slot_onKickChannelUser);
  connect(hub, &RoomSigSender::sig_onNotifyKickChannelUser, this, &RoomAgent::slot_onNotifyKickChannelUser);
  connect(hub, &RoomSigSender::sig_onSetChannelManageUserInfo, this, &RoomAgent::slot_onSetChannelManageUserInfo);
  connect(hub, &RoomSigSender::sig_onNotifySetChannelManager, this, &RoomAgent::slot_onNotifySetChannelManager);
  connect(hub, &RoomSigSender::sig_onExitChannel, this, &RoomAgent::slot_onExitChannel);
  connect(hub, &RoomSigSender::sig_onGetChannelInfo, this, &RoomAgent::slot_onGetChannelInfo);
  connect(hub, &RoomSigSender::sig_onSetChannelInfo, this, &RoomAgent::slot_onSetChannelInfo);
  connect(hub, &RoomSigSender::sig_onNotifySetChannelInfo, this, &RoomAgent::slot_onNotifySetChannelInfo);
  connect(hub, &RoomSigSender::sig_onGetUserInfo, this, &RoomAgent::slot_onGetUserInfo);
  connect(hub, &RoomSigSender::sig_onGetAnchorInfo, this, &RoomAgent::slot_onGetAnchorInfo);
  connect(hub, &RoomSigSender::sig_onNotifySetAnchorInfo, this, &RoomAgent::slot_onNotifySetAnchorInfo);
  connect(hub, &RoomSigSender::sig_onNotifyAnchorMicStarted, this, &RoomAgent::slot_onNotifyAnchorMicStarted);
  connect(hub, &RoomSigSender::sig_onGetChannelUnionList, this, &RoomAgent::slot_onGetChannelUnionList);
  connect(hub, &RoomSigSender::sig_onUserQuitUnion, this, &RoomAgent::slot_onUserQuitUnion);
  connect(hub, &RoomSigSender::sig_onNotifyQuitUnionChannel, this, &RoomAgent::slot_onNotifyQuitUnionChannel);
  connect(hub, &RoomSigSender::sig_onSetChannelLimitUser, this, &RoomAgent::slot_onSetChannelLimitUser);
  connect(hub, &RoomSigSender::sig_onNotifySetChannelLimitUser, this, &RoomAgent::slot_onNotifySetChannelLimitUser);
  connect(hub, &RoomSigSender::sig_onGetChannelWriteLimit, this, &RoomAgent::slot_onGetChannelWriteLimit);
  connect(hub, &RoomSigSender::sig_onSetChannelWriteLimit, this, &RoomAgent::slot_onSetChannelWriteLimit);
  connect(hub, &RoomSigSender::sig_onNotifySetChannelWriteLimit, this, &RoomAgent::slot_onNotifySetChannelWriteLimit);
  connect(hub, &RoomSigSender::sig_onConnectHandler, this, &RoomAgent::slot_onConnectHandler);
  connect(hub, &RoomSigSender::sig_onNotifySetUserInfo, this, &RoomAgent::slot_onNotifySetUserInfo);
  connect(hub, &RoomSigSender::sig_OnGetMicStateInfo, this, &RoomAgent::slot_onGetMicStateInfo);
  connect(hub, &RoomSigSender::sig_requestFailed, this, &RoomAgent::slot_requestFailed);

  // Answers and pushes passed on to the views as they are.
  connect(hub, &RoomSigSender::sig_onSetAmusementTaskFlower, this, &RoomAgent::sig_onSetAmusementTaskFlower);
  // A signal connected to a signal goes out again with the same arguments. The receiver is this
  // agent, so an emission from another thread is queued and leaves on the agent's thread, in order
  // with the answers its slots handle.
  connect(hub, &RoomSigSender::sig_onReciveGift, this, &RoomAgent::sig_onReciveGift);
  connect(hub, &RoomSigSender::sig_onGetGift, this, &RoomAgent::sig_onGetGift);
  connect(hub, &RoomSigSender::sig_onQueryAccountBalance, this, &RoomAgent::sig_onQueryAccountBalance);
  connect(hub, &RoomSigSender::sig_onNotifyReciveGift, this, &RoomAgent::sig_onNotifyReciveGift);
  connect(hub, &RoomSigSender::sig_onNotifyGiftContinueEnd, this, &RoomAgent::sig_onNotifyGiftContinueEnd);
  connect(hub, &RoomSigSender::sig_onNotifyClickHeart, this, &RoomAgent::sig_onNotifyClickHeart);
  connect(hub, &RoomSigSender::sig_onNotifySendFlower, this, &RoomAgent::sig_onNotifySendFlower);
  connect(hub, &RoomSigSender::sig_onNotifySetChannelBaseInfo, this, &RoomAgent::sig_onNotifySetChannelBaseInfo);
  connect(hub, &RoomSigSender::sig_onGetChannelNotice, this, &RoomAgent::sig_onGetChannelNotice);
  connect(hub, &RoomSigSender::sig_onSetChannelNotice, this, &RoomAgent::sig_onSetChannelNotice);
  connect(hub, &RoomSigSender::sig_onGetVipUsers, this, &RoomAgent::sig_onGetVipUsers);
  connect(hub, &RoomSigSender::sig_onNotifySetNoble, this, &RoomAgent::sig_onNotifySetNoble);
  connect(hub, &RoomSigSender::sig_onNotifyRenewNoble, this, &RoomAgent::sig_onNotifyRenewNoble);
  connect(hub, &RoomSigSender::sig_onGetSupportTeams, this, &RoomAgent::sig_onGetSupportTeams);
  connect(hub, &RoomSigSender::sig_onNotifySupportingTeam, this, &RoomAgent::sig_onNotifySupportingTeam);
  connect(hub, &RoomSigSender::sig_onNotifyChangeSupportingTeam, this, &RoomAgent::sig_onNotifyChangeSupportingTeam);
  connect(hub, &RoomSigSender::sig_onNotifyExpendTopUserChange, this, &RoomAgent::sig_onNotifyExpendTopUserChange);
  connect(hub, &RoomSigSender::sig_onGetExpendTopUser, this, &RoomAgent::sig_onGetExpendTopUser);
  connect(hub, &RoomSigSender::sig_onGetChannelManager, this, &RoomAgent::sig_onGetChannelManager);
  connect(hub, &RoomSigSender::sig_onNotifyChannelManageUserInfo, this, &RoomAgent::sig_onNotifyChannelManageUserInfo);
  connect(hub, &RoomSigSender::sig_onGetChannelLimitUserList, this, &RoomAgent::sig_onGetChannelLimitUserList);
  connect(hub, &RoomSigSender::sig_onShoutTrumpet, this, &RoomAgent::sig_onShoutTrumpet);
  connect(hub, &RoomSigSender::sig_onNotifyShoutTrumpet, this, &RoomAgent::sig_onNotifyShoutTrumpet);
  connect(hub, &RoomSigSender::sig_onGetOnlineUserInfo, this, &RoomAgent::sig_onGetOnlineUserInfo);
  connect(hub, &RoomSigSender::sig_onGetOnlineRebotInfo, this, &RoomAgent::sig_onGetOnlineRebotInfo);
  connect(hub, &RoomSigSender::sig_onNotifyOnlineUserCount, this, &RoomAgent::sig_onNotifyOnlineUserCount);
  connect(hub, &RoomSigSender::sig_onGetCarConfig, this, &RoomAgent::sig_onGetCarConfig);
  connect(hub, &RoomSigSender::sig_onNotifyUpdateCarConfig, this, &RoomAgent::sig_onNotifyUpdateCarConfig);
  connect(hub, &RoomSigSender::sig_onGetSendRedPacketConfig, this, &RoomAgent::sig_onGetSendRedPacketConfig);
  connect(hub, &RoomSigSender::sig_SendRedPackResponse, this, &RoomAgent::sig_SendRedPackResponse);
  connect(hub, &RoomSigSender::sig_SendRedPackNotify, this, &RoomAgent::sig_SendRedPackNotify);
  connect(hub, &RoomSigSender::sig_SendRedPackAllChannelNotify, this, &RoomAgent::sig_SendRedPackAllChannelNotify);
  connect(hub, &RoomSigSender::sig_GrabRedPackResponse, this, &RoomAgent::sig_GrabRedPackResponse);
  connect(hub, &RoomSigSender::sig_OpenRedPackResponse, this, &RoomAgent::sig_OpenRedPackResponse);
  connect(hub, &RoomSigSender::sig_GetRPLuckyListResponse, this, &RoomAgent::sig_GetRPLuckyListResponse);
  connect(hub, &RoomSigSender::sig_GetRedPacketListResponse, this, &RoomAgent::sig_GetRedPacketListResponse);
  connect(hub, &RoomSigSender::sig_OpenRedPackNotify, this, &RoomAgent::sig_OpenRedPackNotify);

  // The HTTP client's replies.
  connect(&httpReplies_, &HttpResSender::sig_onGetLiveNoticeList, this, &RoomAgent::slot_onGetLiveNoticeList);
  connect(&httpReplies_, &HttpResSender::sig_onGetglobalGiftConfig, this, &RoomAgent::slot_onGetglobalGiftConfig);
  // The success signal overwrites the stored host and port, while the slot for the failure signal
  // changes nothing, so the last address received stays stored.
  connect(&httpReplies_, &HttpResSender::sig_mediaServerInfo, this, &RoomAgent::slot_mediaServerInfo);
  connect(&httpReplies_, &HttpResSender::sig_getAVServerInfoFail, this, &RoomAgent::slot_getAVServerInfoFail);
  connect(&httpReplies_, &HttpResSender::sig_updateVideoBackPics, this, &RoomAgent::sig_updateVideoBackPics);
  connect(&httpReplies_, &HttpResSender::sig_getShareLive, this, &RoomAgent::sig_getShareLive);

  // A request is a signal of this agent tied to its own slot. Emitted from another thread it is
  // queued and the caller goes on at once; emitted on the agent's thread, the slot has run before
  // emit returns. connectRequests and the later part of connectMicrophoneHub rest on the same
  // pattern.
  connect(this, &RoomAgent::setChannelBlackList, this, &RoomAgent::slot_setChannelBlackList);
  connect(this, &RoomAgent::getControlGlobal, this, &RoomAgent::slot_GetControlGlobal);
}

void RoomAgent::connectMicrophoneHub() {
  // The agent listens to micHub_ itself, while the microphone agent is handed micInbox_->hub() in
  // replaceMicAgent. The first three connections lead to slots; those from sig_setMiclistDataForUI
  // to sig_showPromptBox are relays, so a push that needs the agent's state has to get a slot
  // instead.
  RoomMicModeSigSender* hub = &micHub_;
  connect(hub, &RoomMicModeSigSender::sig_setUIChangePlayStack, this, &RoomAgent::slot_setUIChangePlayStack);
  connect(hub, &RoomMicModeSigSender::sig_MediaNetBroken, this, &RoomAgent::slot_mediaNetbroken);
  connect(hub, &RoomMicModeSigSender::sig_resetCurUserRole, this, &RoomAgent::slot_resetRole);
  connect(hub, &RoomMicModeSigSender::sig_setMiclistDataForUI, this, &RoomAgent::sig_setMiclistDataForUI);
  connect(hub, &RoomMicModeSigSender::sig_setUIRobMicBtn, this, &RoomAgent::sig_setUIRobMicBtn);
  connect(hub, &RoomMicModeSigSender::sig_setUIRobMicBtnBefor, this, &RoomAgent::sig_setUIRobMicBtnBefor);
  connect(hub, &RoomMicModeSigSender::sig_setUIControlMicBtn, this, &RoomAgent::sig_setUIControlMicBtn);
  connect(hub, &RoomMicModeSigSender::sig_setUIControlMicBtnBefor, this, &RoomAgent::sig_setUIControlMicBtnBefor);
  connect(hub, &RoomMicModeSigSender::sig_setUIForbidMicBtn, this, &RoomAgent::sig_setUIForbidMicBtn);
  connect(hub, &RoomMicModeSigSender::sig_setUIForbidMicBtnBefor, this, &RoomAgent::sig_setUIForbidMicBtnBefor);
  connect(hub, &RoomMicModeSigSender::sig_changeMode, this, &RoomAgent::sig_changeMode);
  connect(hub, &RoomMicModeSigSender::sig_setUIHideMicTimeLabel, this, &RoomAgent::sig_setUIHideMicTimeLabel);
  connect(hub, &RoomMicModeSigSender::sig_setUIShowLinderWnd, this, &RoomAgent::sig_setUIShowLinderWnd);
  connect(hub, &RoomMicModeSigSender::sig_setUIRecord, this, &RoomAgent::sig_setUIRecord);
  connect(hub, &RoomMicModeSigSender::sig_setUIShowReport, this, &RoomAgent::sig_setUIShowReport);
  connect(hub, &RoomMicModeSigSender::sig_setUIPlayerControl, this, &RoomAgent::sig_setUIPlayerControl);
  connect(hub, &RoomMicModeSigSender::sig_setUIPlayerTools, this, &RoomAgent::sig_setUIPlayerTools);
  connect(hub, &RoomMicModeSigSender::sig_setUIVoiceBtn, this, &RoomAgent::sig_setUIVoiceBtn);
  connect(hub, &RoomMicModeSigSender::sig_setUIAddMicTime, this, &RoomAgent::sig_setUIAddMicTime);
  connect(hub, &RoomMicModeSigSender::sig_setUIAskAgreeLinkMic, this, &RoomAgent::sig_setUIAskAgreeLinkMic);
  connect(hub, &RoomMicModeSigSender::sig_setCurUserRole, this, &RoomAgent::sig_setCurUserRole);
  connect(hub, &RoomMicModeSigSender::sig_setVideoDeviceStringList, this, &RoomAgent::sig_setVideoDeviceStringList);
  connect(hub, &RoomMicModeSigSender::sig_setAudioDeviceStringList, this, &RoomAgent::sig_setAudioDeviceStringList);
  connect(hub, &RoomMicModeSigSender::sig_setAudioSpeakerDeviceStringList, this,
          &RoomAgent::sig_setAudioSpeakerDeviceStringList);
  connect(hub, &RoomMicModeSigSender::sig_showPromptBox, this, &RoomAgent::sig_showPromptBox);

  // The microphone requests.
  connect(this, &RoomAgent::sendGetMicUserListRequest, this, &RoomAgent::slot_sendGetMicUserListRequest);
  connect(this, &RoomAgent::sendControlMicQueueRequest, this, &RoomAgent::slot_sendControlMicQueueRequest);
  connect(this, &RoomAgent::sendControlMicMenuRequest, this, &RoomAgent::slot_sendControlMicMenuRequest);
  connect(this, &RoomAgent::sendFreeVoiceRequest, this, &RoomAgent::slot_sendFreeVoiceRequest);
  connect(this, &RoomAgent::clickPreview, this, &RoomAgent::slot_clickPreview);
  connect(this, &RoomAgent::openAudio, this, &RoomAgent::slot_openAudio);
  connect(this, &RoomAgent::closeAudio, this, &RoomAgent::slot_closeAudio);
  connect(this, &RoomAgent::clickAcceptLinkMic, this, &RoomAgent::slot_clickAcceptLinkMic);
  connect(this, &RoomAgent::showReportDlg, this, &RoomAgent::slot_showReportDlg);
  connect(this, &RoomAgent::reportHost, this, &RoomAgent::slot_reportHost);
  connect(this, &RoomAgent::recordMP4, this, &RoomAgent::slot_recordMP4);
  connect(this, &RoomAgent::networkBreaks, this, &RoomAgent::slot_networkBreaks);
  connect(this, &RoomAgent::manualReOpenMedia, this, &RoomAgent::slot_manualReOpenMedia);
  connect(this, &RoomAgent::setVolume, this, &RoomAgent::slot_setVolume);
  connect(this, &RoomAgent::setMicVolume, this, &RoomAgent::slot_setMicVolume);
  connect(this, &RoomAgent::saveAduioInfo, this, &RoomAgent::slot_saveAduioInfo);
  connect(this, &RoomAgent::saveMediaInfo, this, &RoomAgent::slot_saveMediaInfo);
  // The window travels as a bare void*, a type Qt can queue without registration. Nothing in the
  // queued call keeps the window alive, so its owner must wait until the pointer is out of use;
  // afterMediaSide gives that moment.
  connect(this, &RoomAgent::saveHostWnd, this, &RoomAgent::slot_saveHostWnd);
  connect(this, &RoomAgent::saveLinkerWnd, this, &RoomAgent::slot_saveLinkerWnd);
  connect(this, &RoomAgent::saveGroupChatWnd, this, &RoomAgent::slot_saveGroupChatWnd);
  connect(this, &RoomAgent::saveMicVolumeWnd, this, &RoomAgent::slot_saveMicVolumeWnd);
  connect(this, &RoomAgent::sendSetLiveNotifyMe, this, &RoomAgent::slot_setLiveNotifyMe);
  connect(this, &RoomAgent::sendNotifyLiveStartRequest, this, &RoomAgent::slot_NotifyLiveStart);
  connect(this, &RoomAgent::sendSetAnchorHeartBeat, this, &RoomAgent::slot_sendSetAnchorHeartBeat);
  connect(this, &RoomAgent::sig_getMicStateInfo, this, &RoomAgent::slot_getMicStateInfo);
}

void RoomAgent::connectRequests() {
  // These requests share the agent's one event queue, so those emitted by one thread are handled
  // in the order of emission, even across different signals: a setExitChannel followed by an
  // enterChannel is handled as exit, then enter.
  connect(this, &RoomAgent::headForRoom, this, &RoomAgent::slot_headForRoom);
  connect(this, &RoomAgent::enterChannel, this, &RoomAgent::slot_enterChannel);
  connect(this, &RoomAgent::checkChannel, this, &RoomAgent::slot_checkChannel);
  connect(this, &RoomAgent::sendFlower, this, &RoomAgent::slot_sendFlower);
  connect(this, &RoomAgent::sendHeart, this, &RoomAgent::slot_sendHeart);
  connect(this, &RoomAgent::getGiftConfig, this, &RoomAgent::slot_getGiftConfig);
  connect(this, &RoomAgent::sendGift, this, &RoomAgent::slot_sendGift);
  connect(this, &RoomAgent::getQueryAccountBalance, this, &RoomAgent::slot_getQueryAccountBalance);
  connect(this, &RoomAgent::getChannelNotice, this, &RoomAgent::slot_getChannelNotice);
  connect(this, &RoomAgent::setChannelNotice, this, &RoomAgent::slot_setChannelNotice);
  connect(this, &RoomAgent::getVipList, this, &RoomAgent::slot_getVipList);
  connect(this, &RoomAgent::getSupportTeams, this, &RoomAgent::slot_getSupportTeams);
  connect(this, &RoomAgent::getExpendTopUser, this, &RoomAgent::slot_getExpendTopUser);
  connect(this, &RoomAgent::setKickChannelUser, this, &RoomAgent::slot_setKickChannelUser);
  connect(this, &RoomAgent::getChannelManager, this, &RoomAgent::slot_getChannelManager);
  connect(this, &RoomAgent::setChannelManageUserInfo, this, &RoomAgent::slot_setChannelManageUserInfo);
  connect(this, &RoomAgent::setExitChannel, this, &RoomAgent::slot_setExitChannel);
  connect(this, &RoomAgent::goBackToHall, this, &RoomAgent::slot_goBackToHall);
  connect(this, &RoomAgent::getShowChannelInfo, this, &RoomAgent::slot_getShowChannelInfo);
  connect(this, &RoomAgent::setShowChannelInfo, this, &RoomAgent::slot_setShowChannelInfo);
  connect(this, &RoomAgent::getUserInfo, this, &RoomAgent::slot_getUserInfo);
  connect(this, &RoomAgent::getAnchorInfo, this, &RoomAgent::slot_getAnchorInfo);
  connect(this, &RoomAgent::getChannelUnionList, this, &RoomAgent::slot_getChannelUnionList);
  connect(this, &RoomAgent::setUserQuitUnion, this, &RoomAgent::slot_setUserQuitUnion);
  connect(this, &RoomAgent::getChannelLimitUserList, this, &RoomAgent::slot_getChannelLimitUserList);
  connect(this, &RoomAgent::setChannelLimitUser, this, &RoomAgent::slot_setChannelLimitUser);
  connect(this, &RoomAgent::getChannelWriteLimit, this, &RoomAgent::slot_getChannelWriteLimit);
  connect(this, &RoomAgent::setChannelWriteLimit, this, &RoomAgent::slot_setChannelWriteLimit);
  connect(this, &RoomAgent::shoutTrumpet, this, &RoomAgent::slot_shoutTrumpet);
  // The feeder's thread emits this too, through RoomAudienceHost::requestUserPage, and likewise
  // the next one. The connection must therefore not be made direct, or the slot would run on that
  // thread.
  connect(this, &RoomAgent::getOnlineUserInfo, this, &RoomAgent::slot_getOnlineUserInfo);
  connect(this, &RoomAgent::getOnlineRebotInfo, this, &RoomAgent::slot_getOnlineRebotInfo);
  connect(this, &RoomAgent::getCarConfig, this, &RoomAgent::slot_getCarConfig);
  connect(this, &RoomAgent::setBroadcast, this, &RoomAgent::slot_setBroadcast);
  connect(this, &RoomAgent::sendGetFreeVoiceUserListRequest, this, &RoomAgent::slot_sendGetFreeVoiceUserListRequest);
  // Despite the prefix shared with outgoing signals, this and the next two are requests to the
  // agent. The lists go out through sig_setVideoDeviceStringList and its siblings, which are
  // relayed from micHub_.
  connect(this, &RoomAgent::sig_getVideoDeviceStringList, this, &RoomAgent::slot_getVideoDeviceStringList);
  connect(this, &RoomAgent::sig_getAudioDeviceStringList, this, &RoomAgent::slot_getAudioDeviceStringList);
  connect(this, &RoomAgent::sig_getAudioSpeakerDevicStringList, this, &RoomAgent::slot_getAudioSpeakerDevicStringList);
  // Two similar names, two routes: this signal of the agent leads to slot_mediaNetbrokenTest,
  // while the hub's sig_MediaNetBroken leads to slot_mediaNetbroken.
  connect(this, &RoomAgent::mediaNetbroken, this, &RoomAgent::slot_mediaNetbrokenTest);
  connect(this, &RoomAgent::sig_getSendRedPacketConfig, this, &RoomAgent::slot_getSendRedPacketConfig);
}

// --- Plain operations ----------------------------------------------------------------------

void RoomAgent::getCurrentChannelInfo(CHANNEL_INFO& out) const {
  // The lock covers one copy and ends on return, so two getters called in a row may answer from
  // different moments: a channel read here and an anchor read by getCurrentAnchorInfo can belong
  // to different rooms if the agent moved on in between.
  QMutexLocker lock(&dataMutex_);
  out = data_->channel;
}

void RoomAgent::getCurrentAnchorInfo(ANCHOR_INFO& out) const {
  QMutexLocker lock(&dataMutex_);
  out = data_->anchor;
}

void RoomAgent::setCurrentAnchorInfo(const ANCHOR_INFO& info) {
  // Replaces the whole record. Nothing is locked between a getter and this setter, so a caller
  // that reads, edits and stores back must be sure that no other thread changes the anchor
  // meanwhile, or those changes are overwritten.
  QMutexLocker lock(&dataMutex_);
  data_->anchor = info;
}

void RoomAgent::getNoticeAnchorList(QList<qint64>& out) const {
  QMutexLocker lock(&dataMutex_);
  // Qt containers share their data until one side writes, so the copy under the lock costs little
  // however long the list is; a real copy is made later, by whichever side changes its list first.
  out = data_->noticeAnchors;
}

void RoomAgent::setNoticeAnchorList(const QList<qint64>& anchors) {
  QMutexLocker lock(&dataMutex_);
  data_->noticeAnchors = anchors;
}

void RoomAgent::getGlobalGiftConfigMap(QMap<int, QString>& out) const {
  QMutexLocker lock(&dataMutex_);
  out = data_->giftConfig;
}

int RoomAgent::getCurrentChnlLimit() const {
  QMutexLocker lock(&dataMutex_);
  return data_->writeLimit;
}

int RoomAgent::getSentHeart() const {
  QMutexLocker lock(&dataMutex_);
  return data_->heartsGiven;
}

void RoomAgent::setSentHeart(int hearts) {
  QMutexLocker lock(&dataMutex_);
  data_->heartsGiven = hearts;
}

bool RoomAgent::hasRecvHeartRes() const {
  QMutexLocker lock(&dataMutex_);
  return data_->heartPermit;
}

bool RoomAgent::isInRoom() const {
  QMutexLocker lock(&dataMutex_);
  return data_->inRoom;
}

// Looks up the class, then the level, then the function; a missing class or level means no. With
// permissions holding {1: {20: {5}}}, class 1, level 20 and function 5 give true, but level 30
// gives false: levels must match exactly, and a higher one inherits nothing.
bool RoomAgent::hasAuthority(AuthorityGradeClass gradeClass, int level, int function) const {
  QMutexLocker lock(&dataMutex_);
  // data_ is a pointer, so its maps stay writable even in this const method, and operator[] would
  // insert an empty entry for each class asked about. constFind leaves them as they are.
  const auto levels = data_->permissions.constFind(static_cast<int>(gradeClass));
  if (levels == data_->permissions.constEnd()) return false;
  const auto functions = levels->constFind(level);
  return functions != levels->constEnd() && functions->contains(function);
}

bool RoomAgent::getAudienceInfo(SHOW_USER_INFO& out, quint64 userId) const {
  // The audience is kept by the bridge and not in data_, so dataMutex_ is not taken here.
  return audience_->getAudienceInfo(out, userId);
}

void RoomAgent::getAudiences(QMap<quint64, SHOW_USER_INFO>& out) const { audience_->getAudiences(out); }

// The list lives in micState_, which replaceMicAgent also hands to the microphone agent, so both
// agents work on one list.
void RoomAgent::getMicUserList(MicUserList& out) const { micState_.getMicUserList(out); }

void RoomAgent::setMicUserList(const MicUserList& list) { micState_.setMicUserList(list); }

void RoomAgent::getGUID(QString& out) const {
  QMutexLocker lock(&guidMutex_);
  out = guid_;
}

void RoomAgent::setOnLineUserRearLightIcon(SHOW_USER_INFO& user) const {
  // Reads the limit through the locking getter first, so that the rule is worked out with
  // dataMutex_ already released. The result overwrites user.extInt4.
  const int writeLimit = getCurrentChnlLimit();
  user.extInt4 = room_rules::rearLightStatus(writeLimit, user.manageLevel);
}

void RoomAgent::setConnectFlag(bool connected) {
  // The flag has a mutex of its own because closeRoom clears it on the microphone agent's thread;
  // neither a writer nor a reader has to wait for the copies made under dataMutex_.
  QMutexLocker lock(&connectMutex_);
  connected_ = connected;
}

void RoomAgent::getConnectFlag(bool& out) const {
  QMutexLocker lock(&connectMutex_);
  out = connected_;
}

// --- Shared steps ----------------------------------------------------------------------------

SHOW_USER_INFO RoomAgent::currentUser() const {
  SHOW_USER_INFO user;
  // Looked up at each call, so a user agent that VyClient gains later is picked up. While there is
  // none, the caller gets the record untouched and no sign of it, and storeCurrentUser discards
  // its update in the same silent way.
  UserInfoAgent* users = users_ != nullptr ? users_ : VyClient::instance()->getUserInfoAgent();
  if (users != nullptr) users->getCurrentUserInfo(user);
  return user;
}

void RoomAgent::storeCurrentUser(const SHOW_USER_INFO& user) {
  UserInfoAgent* users = users_ != nullptr ? users_ : VyClient::instance()->getUserInfoAgent();
  if (users != nullptr) users->setCurrentUserInfo(user);
}

quint64 RoomAgent::currentChannelId() const {
  QMutexLocker lock(&dataMutex_);
  return data_->channel.channelId;
}

QString RoomAgent::currentChannelName() const {
  QMutexLocker lock(&dataMutex_);
  return data_->channel.channelName;
}

quint64 RoomAgent::currentAnchorId() const {
  QMutexLocker lock(&dataMutex_);
  return data_->anchor.anchorId;
}

// Returns its argument so that it can wrap the sending call, as the unregister request below does:
// the sequence number the library gave goes into the registry under its kind and comes out
// unchanged.
int RoomAgent::registered(int kind, int cseq) {
  registry_.registerRequest(kind, static_cast<uint>(cseq));
  return cseq;
}

void RoomAgent::createGUID() {
  // Joins the user id and the time in whole seconds as text: user 42 at 1700000000 gives
  // "421700000000". The same user gets the same text again within one second. The text is built
  // before guidMutex_ is taken, so the user agent is not called under that lock.
  const QString guid = QString::number(static_cast<qint64>(currentUser().userId)) +
                       QString::number(QDateTime::currentDateTime().toTime_t());
  QMutexLocker lock(&guidMutex_);
  guid_ = guid;
}

// The next room connects afresh, and gets back a group chat a role took down. The flag is
// cleared after the close, on the microphone agent's thread, where the next agent reads it.
void RoomAgent::closeRoom(quint64 channelId) {
  if (micAgent_ == nullptr) return;
  // The step keeps its own pointer because replaceMicAgent may change micAgent_ before it runs.
  // The agent is also the call's context, so the step is discarded if the agent is destroyed
  // first. A replacement that follows from this thread does not cut it off: a deletion posted by
  // deleteLater stands behind it in the same queue.
  MicModeAgent* agent = micAgent_;
  QMetaObject::invokeMethod(agent, [this, agent, channelId] {
    agent->slot_closeRoom(channelId);
    setConnectFlag(false);
  });
}

// Ends the present microphone agent, if any, and makes a new one for QueueMicMode alone. In
// another mode micAgent_ stays null, which is why closeRoom and the window slots test it. Asking
// for QueueMicMode again still swaps the agent for a fresh one.
void RoomAgent::replaceMicAgent(int mode, bool deleteAtOnce) {
  if (micAgent_ != nullptr) {
    // Its answers and pushes end now, its timers before anything reaches its successor, which
    // is made after it: otherwise it would handle them beside its successor.
    MicModeAgent* old = micAgent_;
    // Cleared before the old agent is taken apart, so whatever retire leads back to in this object
    // finds no agent instead of one that is half ended.
    micAgent_ = nullptr;
    QObject::disconnect(micInbox_->hub(), nullptr, old, nullptr);
    // deleteAtOnce is honoured just when the caller is on the old agent's own thread. Otherwise
    // retire and then the deletion are posted to that thread, and they stand in its queue ahead of
    // work posted later from here for the successor.
    if (deleteAtOnce && old->thread() == QThread::currentThread()) {
      old->retire();
      delete old;
    } else {
      QMetaObject::invokeMethod(old, [old] { old->retire(); });
      old->deleteLater();
    }
  }
  if (mode != QueueMicMode) return;
  // Works on a copy, so the collaborator's parts can serve again for the next agent. The hub, the
  // status and the room port are set afterwards and replace whatever the copy held for them.
  MicAgentParts parts = micParts_ != nullptr ? *micParts_ : MicAgentParts();
  parts.hub = micInbox_->hub();
  parts.role.status = &micState_;
  parts.role.room = micPort_;
  micAgent_ = new MicModeAgent(parts, micHome_);
  mediaStarted_ = true;  // the microphone agent starts the engine
}

// Runs the step at once when called on micHome_, else queues it there. Steps queued by one thread
// keep their order, and those still waiting when micSide_ is destroyed are discarded.
void RoomAgent::onMicHome(std::function<void()> step) { QMetaObject::invokeMethod(micSide_, std::move(step)); }

// Takes two hops so that the step runs behind requests already made. If a window's owner emits
// saveHostWnd(nullptr) and then calls this, the agent's queue holds the save, then the hop; the
// save reaches the microphone agent first, and the step is posted behind it. Posting straight to
// micSide_ could overtake the save. The forced queued connection keeps the first hop even when the
// caller is on the agent's thread.
void RoomAgent::afterMediaSide(std::function<void()> step) {
  QMetaObject::invokeMethod(
      this, [this, step = std::move(step)]() mutable { onMicHome(std::move(step)); }, Qt::QueuedConnection);
}

// After the room's media was closed (queued here by the agent thread's end). The module's load
// and the device scan may still run: each is waited for, the media thread's end bounding it.
void RoomAgent::endRoomMedia(const std::function<void(const QString&)>& stage) {
  stage(QStringLiteral("waiting for the media engine's module to load"));
  // Has to come before the engineLoaded test: asked while the module was still loading, that test
  // could say no, and an engine about to be ready would be passed over.
  engine_module::waitForLoad();
  // A loaded module is not enough: mediaStarted_ is set when replaceMicAgent makes a microphone
  // agent, the one that starts the engine. Both must hold before there is an engine to end.
  if (mediaStarted_ && engineLoaded()) {
    stage(QStringLiteral("ending the media engine"));
    endMedia(*MediaManager::instance(), *MediaPlayerManager::instance());
  }
  stage(QStringLiteral("waiting for the device lists' scan"));
  // There may be no scan object, in which case there is nothing to wait for.
  if (DeviceScanAhead* scan = DeviceScanAhead::instance()) scan->join();
}

void RoomAgent::SendMsg_RegisterInterestGroupIdRequest(quint64 userId, uint count, GroupType groupType,
                                                       quint64 groupId) {
  // The request is a header followed by its list of groups, so it is built in a zero-filled byte
  // block sized for the header and one group. count is passed on as given while one entry is
  // filled in, so callers must pass 1; a larger list would need a larger block here and in the
  // unregister twin.
  std::vector<char> block(sizeof(InterestGroupIdRequest_s) + sizeof(GroupId_s));
  auto* request = reinterpret_cast<InterestGroupIdRequest_s*>(block.data());
  request->user_id = userId;
  request->group_count = count;
  request->groupid_list[0] = GroupId_s{groupId, static_cast<uint32_t>(groupType)};
  // The number this call returns is not registered, unlike that of the unregister request below.
  korvo_.common()->RegisterInterestGroupId(request);
}

void RoomAgent::SendMsg_UnRegisterInterestGroupIdRequest(qint64 userId, int count, GroupType groupType,
                                                         qint64 groupId) {
  std::vector<char> block(sizeof(InterestGroupIdRequest_s) + sizeof(GroupId_s));
  auto* request = reinterpret_cast<InterestGroupIdRequest_s*>(block.data());
  // The request's fields are unsigned, so the signed arguments are converted; a negative id would
  // wrap, -1 becoming the largest 64-bit value.
  request->user_id = static_cast<uint64_t>(userId);
  request->group_count = static_cast<uint32_t>(count);
  request->groupid_list[0] = GroupId_s{static_cast<uint64_t>(groupId), static_cast<uint32_t>(groupType)};
  registered(e_UnRegisterInterestGroupId, korvo_.common()->UnRegisterInterestGroupId(request));
}

// --- Window handles and the media server -----------------------------------------------------
// Forwarding, media breaks and the device lists are in room_agent_media.cpp. A video target
// handed in or taken back reaches the microphone agent at once too: the engine draws into it, and
// one taken back must leave the media side's hands before its owner lets it go (afterMediaSide),
// not wait for the next room. The group chat's and the mixer's windows are the desktop's handles,
// which the media side only carries.

void RoomAgent::slot_getAVServerInfoFail() { VY_ASSERT_THREAD(thread()); }

void RoomAgent::slot_setUIChangePlayStack(PlayStack statck, bool bDispPanel) {
  VY_ASSERT_THREAD(thread());
  emit sig_setUIChangePlayStack(statck, bDispPanel);
}

void RoomAgent::slot_saveHostWnd(void* window) {
  VY_ASSERT_THREAD(thread());
  // Kept even when there is no microphone agent to tell, and a null is kept in the same way, so
  // the agent's own record does not go on naming a window that was taken back.
  hostWnd_ = window;
  if (micAgent_ != nullptr) emit micAgent_->saveHostWnd(window);
}

void RoomAgent::slot_saveLinkerWnd(void* window) {
  VY_ASSERT_THREAD(thread());
  linkerWnd_ = window;
  if (micAgent_ != nullptr) emit micAgent_->saveLinkerWnd(window);
}

void RoomAgent::slot_saveGroupChatWnd(void* window) {
  VY_ASSERT_THREAD(thread());
  // Just stored: unlike the host's and the linker's window, this one is not passed on to a running
  // microphone agent.
  groupChatWnd_ = window;
}

void RoomAgent::slot_saveMicVolumeWnd(void* window) {
  VY_ASSERT_THREAD(thread());
  micVolumeWnd_ = window;
}

void RoomAgent::slot_mediaServerInfo(QString host, int port) {
  VY_ASSERT_THREAD(thread());
  // Host and port change under one lock, so a reader that takes the same mutex for both cannot
  // pair a new host with the old port.
  QMutexLocker lock(&mediaServerMutex_);
  mediaHost_ = host;
  mediaPort_ = port;
}
