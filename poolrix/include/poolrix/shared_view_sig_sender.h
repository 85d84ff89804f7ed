// The view layer's process-wide signal hub: windows and view objects that do not know each
// other meet here. Signals only; it holds no data. Created on first use (on the UI thread,
// by the first window or view object) and never deleted. Emitting from any thread is
// allowed: listeners on other threads hear it queued.
#pragma once

#include "poolrix/poolrix_export.h"
#include "poolrix/red_packet_pointer.h"
#include "service_records/room_datas_def.h"

#include <QObject>
#include <QString>
#include <QVariant>

class POOLRIX_EXPORT SharedViewSigSender : public QObject {
  Q_OBJECT
 public:
  static SharedViewSigSender* instance();
  ~SharedViewSigSender() override;

 signals:
  void showUserInfo(quint64 userId);
  void showSendPrivateMsg(quint64 userId);
  void setPrivateVisible();
  void addToFriend(quint64 userId);
  void forbidUserTalk(quint64 userId);
  void kickUser(quint64 userId, QString userNick);
  void addUserToBlock(quint64 userId);
  void freezeUser(quint64 userId);
  // Carries a SkinData.
  void skinChanged(QVariant vskindata);
  void sig_getSkin();
  void sig_openChannel(quint64 channelId);
  void updateAudienceCount(int audienceCount);
  void sig_enterChannelSucced(qint64 nChannelID, qint64 nShortID, QString strChannelName);
  void sig_enterChannelSuccessed(CHANNEL_INFO channelInfo);
  void sig_gotAnchorInfo();
  void sig_exitChannel();
  void sig_updateAudienceCount(int count);
  void sig_onGetChannelInfo(ChannelInfoAndSet channelInfoAndSet);
  void sig_updateHeartCount(int heartNum);
  void sig_nobleCome(int nobelPic, QString strNick);
  void sig_ShowPrivateChatMsg(quint64 nUserId, QString msg);
  void sig_getShareLive(QString, QString, QString);
  void sig_recvSendGroupMsgResponse(int nRes);
  void sig_ShowPublicChatMsg(quint64 nUserId, QString msg);
  void sig_sendFlowerCount(int nFlowerCount);
  void sig_setChatMode(bool bChatMode);
  void sig_showMove();
  void sig_openSysWidget();
  void updateCarCount(int nCarCount);
  void sig_updateVideoBackPics(QVariant res);
  void cantGiveSelf();
  void noEnoughFlower(int timeLeft);
  void showMainPanel();
  void sig_closeShowOpenHall();
  void sig_tipContent(QString strContent);
  void sig_setNoticeMeState(int nState);
  void sig_channelLimitInput(int LimitType);
  void sig_noInputText();
  void sig_adminControlWord(bool bDisable, QString strUserName);
  void sig_ownBannedWord(bool bDisable, QString strAdminName);
  void sig_audienceBannedWord(bool bDisable, QString strUserName, QString strAdminName);
  void sig_removeMyChannel(quint64 channelId);
  // The nine hot-key signals carry the text of a global hot key.
  void sig_fetchChatInfo(QString hotKey);
  void sig_popMain(QString hotKey);
  void sig_popHall(QString hotKey);
  void sig_shortCutScreen(QString hotKey);
  void sig_downMic(QString hotKey);
  void sig_upMic(QString hotKey);
  void sig_swtchVoiceMod(QString hotKey);
  void sig_openChanl(QString hotKey);
  void sig_openMic(QString hotKey);
  void sig_showActivate(bool isActivated);
  void sig_openCurShow();
  void sig_closeCurShow();
  void sig_hideCurShow();
  void sig_playStateChange(int nState);
  void sig_AddInfoToPublicChat(QString);
  void sig_GetSendRedPacketConfigFinish();
  void sig_ShowRedPacket(RedPacketInfo*);
  void sig_ChangeRpTipStatus(bool);

 private:
  explicit SharedViewSigSender(QObject* parent = nullptr);
  // Re-emits the room agent's signals that the hub carries for the room window.
  void forwardRoomAgent();

  static SharedViewSigSender* m_pInstance;
};
