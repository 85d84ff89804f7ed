// The room's public chat pane as HTML lines: public messages (the own one once the server took
// it), channel broadcasts, flowers, red packets, role changes, kicks, black-list entries, write
// limits, arrivals and departures (for the room's anchor only), and lines other views ask for
// through the shared hub. Messages of users the own user rejected (the rejected-text list) are
// dropped. Every name, message and reason another user wrote enters a line escaped; a chat
// text's font header is rendered by gearbin's chat_font, so no user's text becomes markup.
//
// One per process (instance()), made on the UI thread by its first caller and never deleted; its
// slots run there, the agents' signals arriving queued. Ids are compared on all 64 bits.
//
// Received room texts are the one stream that comes in bursts: they wait for the UI thread in a
// batch, the newest kLinesShown of them, with one wake-up per batch, so that a burst the UI thread
// is slow to turn through holds no more than the pane can show. Everything else the view hears
// waits in the same batch, so that the lines reach the pane in the order their news came.
#pragma once

#include "dorvant/records/group_records.h"
#include "dorvant/records/manage_level.h"
#include "dorvant/records/room_chat_records.h"
#include "dorvant/records/room_converted_records.h"
#include "dorvant/records/room_requests.h"
#include "stagery/stagery_export.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

template <typename T>
class ArrivalBatch;

class STAGERY_EXPORT PublicChatDisPlayView : public QObject {
  Q_OBJECT
 public:
  // The most lines the room's public pane shows.
  static constexpr int kLinesShown = 500;

  static PublicChatDisPlayView* instance();
  ~PublicChatDisPlayView() override;

  // Records the current channel and the own user id; the room window calls it again after
  // entering another channel.
  void initData();
  // The text of the user's own broadcast, shown once the service takes it.
  void setBroadcastContent(QString text);
  void getBroadcastContent(QString& text);
  void sendChannelBroadcasteRequest(SetBroadcastRequest request);

 signals:
  void sig_showPublicChatHtml(QString showPublicChatHtml);
  void sig_updateAnchorFlowerCount(qulonglong totalFlowerCount);
  void sig_showPublicChatSendFlowerHtml(QString sendFlowerHtml);
  void sig_setPublicChatUI(QString);

 private slots:
  // What waits in the batch, in the order it came.
  void slot_showArrivals();
  void slot_onSendShowPublicMessage(Vy_Response_SendShowGroupMessage response);
  void slot_onSetAmusementTaskFlower(QVariant v_res, int cseq, int err_no, QString err_msg);
  void slot_flowerSent(int cseq, int count);
  void slot_onNotifySendFlower(QVariant res, int err_no, QString err_msg);
  void slot_onSetBroadcast();
  void slot_onNotifySetBroadcast(SetBroadcastNotify res);
  void slot_cantGiveSelt();
  void slot_noEnoughFlower(int nTimeLeft);
  void slot_OpenRedPacketNotify(QVariant res);
  void slot_SendRedPackNotify(QVariant res);
  void slot_SendRedPackResponse(int nErrCode);
  void slot_ShowPublicChatMsg(qulonglong userid, QString strContent);
  void slot_sendFlowerCount(int nFlowerNum);
  void slot_audienceEnterPub(QString strName, qlonglong nVynumber);
  void slot_audienceLeavePub(QString strName, qlonglong nVynumber);
  void slot_showPublicWeskitTip(QString strUserName, QString strAdminName, int oldIdent, int newIdent);
  void slot_showPublicKickUserTip(QString strName, QString strAdminName, QString channelName, QString strReason);
  void slot_channelWriteLimit(int LimitType);
  void slot_onNotifyChannelWriteLimitTip(QString strAdmin, qulonglong LimitType);
  void slot_channelLimitInput(int LimitType);
  void slot_noInputText();
  void slot_adminControlWord(bool bDis, QString strName);
  void slot_ownBannedWord(bool bDis, QString strAdminName);
  void slot_audienceBannedWord(bool bDis, QString strUserName, QString strAdminName);
  void slot_AddInfoToPublicChat(QString strContent);
  void slot_showPublicBlackUserTip(QString strName, QString strAdminName, QString channelName, QString strReason);

 private:
  PublicChatDisPlayView();

  // A chat text (font header, then message) as the pane shows it.
  QString ChannlTalk(QString text);
  QString ShowChannelBroadcast(QString name, QString text);
  QString flowerNumNotEnough(int seconds);
  QString getWeskit(manage_level level);
  // The title of a level the room server names, empty for one outside 0 to 8.
  QString titleOf(int level);
  void initConnect();
  // Runs `slot` with what `signal` carried on this view's thread, after all that came before.
  template <typename Sender, typename Signal, typename Slot>
  void connectInTurn(Sender* sender, Signal signal, Slot slot);
  // On the thread that heard it: the news joins the batch, and the first of a batch wakes the UI
  // thread.
  void arrive(std::function<void()> news);
  // On the room chat agent's thread: a text of a sender the own user did not reject joins the
  // batch.
  void receiveRoomText(const GroupTextMessageNotify& notify);
  // An arrival or departure line, for the room's anchor only.
  void showPresence(const QString& name, qlonglong vyNumber, bool arrived);

  static PublicChatDisPlayView* m_pInstance;

  bool m_chatHtmlFlag = false;
  quint64 m_channelId = 0;
  quint64 m_selfUserId = 0;
  QMap<int, int> m_pendingFlowerCounts;  // the own flower requests' numbers and their flowers
  QString m_broadcastContent;
  // Font header and text of each received room text not shown yet, and the other news, in order.
  const std::unique_ptr<ArrivalBatch<QString>> m_arrivals;
};
