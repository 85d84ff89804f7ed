// The room window's channel panel: a channel's information and settings, managers, short id
// and icon, asked of the room and room manager agents, whose answers it repeats under its own
// name. Lives on the window's thread; the agents' answers arrive queued.
//
// A channel id travels to the room server's information requests as a signed 32-bit number:
// one above 2^31 - 1 would name another channel there, so for it nothing is sent (a log line
// says why). Made before the agents exist, the view does nothing and its own id is all bits set.
#pragma once

#include "service_records/room_datas_def.h"
#include "stagery/stagery_export.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class RoomAgent;
class RoomManagerAgent;
class UserInfoAgent;

class STAGERY_EXPORT ChannelInfoView : public QObject {
  Q_OBJECT
 public:
  explicit ChannelInfoView(QObject* parent = nullptr);

  void getChannelManagers(quint64 channelId);
  void getShortChanlIdInfo(quint64 channelId);
  quint64 getCurUserId();
  void searchChannelInfo(quint64 channelId);
  void setChannelInfo(quint64 channelId, QString strJson);
  void uploadChannelCustomIcon(quint64 channelId, const QByteArray& picture);
  void uploadChannelSystemIcon(quint64 channelId, int iconIndex);

 signals:
  void sig_onGetChannelInfo(ChannelInfoAndSet channelInfoAndSet);
  void sig_onGetShortChannelIdInfo(ShortChannelIdInfo shortChannel);
  void sig_onGetChannelManagers(QList<ChannelManagerInfo> channelManagers, qulonglong channelId);
  void sig_updateChannelCustomPhoto(qulonglong channelId, QString picName);

 private:
  void initConnect();

  UserInfoAgent* users_ = nullptr;
  RoomManagerAgent* managers_ = nullptr;
  RoomAgent* rooms_ = nullptr;
};
