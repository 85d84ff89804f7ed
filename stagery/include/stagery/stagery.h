// The room window's door to a room: it enters and leaves channels through the room agent, checks
// whether another channel would take the user, reads the current channel, user and anchor, asks
// for a show's share addresses and goes back to the hall; and it repeats the room agent's news that every window needs
// (entered, anchor and channel information, share addresses) on the shared view hub.
//
// Made and owned by the room window, without a parent; lives on the window's thread, where the
// agents' signals arrive queued. Every instance repeats every agent signal on the hub. Made
// before the agents exist, it does nothing: no request, no relay, the own id all bits set.
#pragma once

#include "dorvant/records/manage_level.h"
#include "service_records/room_datas_def.h"
#include "stagery/stagery_export.h"

#include <QObject>
#include <QString>

class STAGERY_EXPORT Stagery : public QObject {
  Q_OBJECT
 public:
  Stagery();

  // The user heads into a room: the room views' threads start, then the media engine starts
  // loading, before the window is made and the room entered.
  void headForRoom();
  void enterChannel(quint64 nChannelId);
  // Asks whether the channel would take the user, leaving the current room as it is; answered
  // by sig_channelChecked.
  void checkChannel(quint64 nChannelId);
  // Leaves the given channel, which need not be the current one, as the signed-in user.
  void exitChannel(quint64 nChannelId);
  void getCurChannelInfo(CHANNEL_INFO& channelInfo);
  quint64 getCurUserId();
  manage_level getCurUserVest();
  // Whether the signed-in user is the room's anchor (a room without an anchor has none).
  void isCurUserIsFirst(bool& isFirst);
  void setBackToHall();
  // Asks the service for the current show's share addresses: the hub's sig_getShareLive.
  void shareLive();

 signals:
  // An empty refusal: the channel takes the user; any other is the text that says why not.
  void sig_channelChecked(quint64 channelId, QString refusal);

 private slots:
  void slot_enterChannelSucced(qint64 nChannelID);
  void slot_gotAnchorInfo();
  void slot_exitChannel();
  void slot_onGetChannelInfo(ChannelInfoAndSet channelInfo);
  void slot_getShareLive(QString strJson);
};
