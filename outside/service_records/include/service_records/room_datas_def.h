// Records of the room shared by every library: the channel the user is in, its anchor,
// channel list rows and the microphone queue. Plain values, copied across threads.
#pragma once

#include "service_records/user_info_datas_def.h"

#include <QList>
#include <QMetaType>
#include <QString>

// The settings part of a channel, filled from the channel information document.
struct ChannelInfoAndSet {
  quint64 channelId = 0;
  int spareInt = 0;  // not filled by the document; kept across resets
  QString channelName;
  int channelType = 0;
  int micTime = 0;
  QString welcome;
  QString headerPicId;
  int chatSpeedIsClock = 0;
  int chatSpeedEffect = 0;
  int chatSpeedTime = 0;
  int forbidVisitorFreeMic = 0;
  int forbidVisitorPrivateChat = 0;
  int limitMemberType = 0;
  int visitorSendTextLength = 0;
  int forbidPower = 0;
  quint64 userInitiator = 0;
  QString spareText;

  void init() {
    const int keep = spareInt;
    *this = ChannelInfoAndSet();
    spareInt = keep;
  }
};

// The channel the user is in.
struct CHANNEL_INFO {
  quint64 channelId = 0;
  quint64 ownerNumber = 0;
  QString channelName;
  QString text2;
  QString text3;
  int int1 = 0;
  bool flag1 = false;
  QString text4;
  QString headerPicId;
  int int2 = 0;
  QString text5;
  bool flag2 = false;
  QString text6;
  bool flag3 = false;
  int interval = 300;
  quint64 userInitiator = 0;
  ChannelInfoAndSet settings;

  CHANNEL_INFO() { init(); }

  // Run when a channel is entered or left; the owner number, picture and the fields the
  // room views own survive it.
  void init() {
    channelId = 0;
    channelName.clear();
    text2.clear();
    text3.clear();
    int1 = 0;
    flag1 = false;
    text4.clear();
    text5.clear();
    flag2 = false;
    flag3 = false;
    interval = 300;
    userInitiator = 0;
    settings.init();
  }
};

// The current room's anchor: the anchor's card, then the anchor's own fields.
struct ANCHOR_INFO : SHOW_USER_INFO {
  quint64 anchorId = 0;
  QString anchorAlias;
  int unionId = 0;
  qint64 growLevel = 0;
  qint64 anchorExt1 = 0;
  qint64 anchorExt2 = 0;
  qint64 anchorExt3 = 0;  // survives the reset
  QString anchorHeaderPicId;
  qint64 roseTotal = 0;
  int liveNotifyTotal = 0;

  ANCHOR_INFO() { init(); }

  // Run whenever the microphone holder changes.
  void init() {
    governmentLevel = 0;
    nobleLevel = 0;
    extId3 = 0;
    extId4 = 0;
    heartCount = 0;
    liveNotifyMe = 0;
    anchorLevel = 0;
    extInt4 = 0;
    anchorType = 1;
    anchorId = 0;
    anchorAlias.clear();
    unionId = 0;
    growLevel = 0;
    anchorExt1 = 0;
    anchorExt2 = 0;
    anchorHeaderPicId.clear();
    roseTotal = 0;
    liveNotifyTotal = 0;
  }
};

// One row of a channel list (the user's channels, favourites, recent channels).
struct CHANLLISTCELLINFO {
  int vestLevel = 0;  // the user's role in the channel: 0 none, negative not shown
  quint64 channelId = 0;
  int shortId = 0;  // the channel's short number; 0 or less: none
  QString channelName;
  QString headerPicId;  // the picture's name; empty: iconId stands for it
  QString ownerName;
  int iconId = 0;  // a built-in picture's number
  int onlineCount = 0;
  QString remark;  // the user's own name for the channel; empty or "null": none
  bool isFavourite = false;

  CHANLLISTCELLINFO() { init(); }

  void init() {
    vestLevel = 0;
    channelId = 0;
    channelName.clear();
    headerPicId.clear();
  }
};

// A channel's short number, from the HTTP API.
struct ShortChannelIdInfo {
  quint64 channelId = 0;
  int shortId = 0;
};

// A manager of a channel as the HTTP API lists them.
struct ChannelManagerInfo {
  quint64 userId = 0;
  QString nickName;
  int level = 0;
  QString headerPicId;
};

// A recorded show offered on demand.
struct MovieDemandInfo {
  int id = 0;
  QString title;
  QString picture;
  QString url;
};

// A live show the service recommends.
struct LiveRecommendInfo {
  quint64 channelId = 0;
  quint64 anchorId = 0;
  QString title;
  QString picture;
  int onlineCount = 0;
};

// One entry of the microphone queue.
struct MicUserInfo {
  int spare = 0;
  quint64 uid = 0;
  int gender = 0;
  int channelManageLevel = 0;
  QString calias;
  quint64 vyid = 0;
  int mediaState = 0;  // icon state: 0, 2, 8 or 9
  bool linkFlag = false;
  QString headerPicId;
  int nobleLevel = 0;
  int anchorType = 0;
};

// The microphone queue in queue order.
struct MicUserList {
  int count = 0;
  quint64 channelId = 0;  // the room the queue was rebuilt for
  QList<MicUserInfo> users;

  void init() {
    count = 0;
    channelId = 0;
    if (!users.isEmpty()) users.clear();
  }
};

// The free-voice speakers, kept next to the queue.
struct MicIdList {
  int channelIdLow = 0;
  int channelIdHigh = 0;
  QList<quint64> userIds;

  void init() {
    channelIdLow = 0;
    channelIdHigh = 0;
    userIds.clear();
  }
};

// The room's microphone state block. Ids are 64-bit like every user and channel id.
struct MicStateInfo {
  quint64 channelId = 0;
  int currentMicMode = 0;  // 0 free, 1 chairman, 2 queue
  bool currentLinkMicMode = false;
  bool controlMicState = false;
  bool forbidMicState = false;
  int anchorUpMicTime = 0;
  int anchorRemainMicTime = 0;
  quint64 currentFirstUpMicId = 0;
  int firstIdMediaState = 0;  // 1 video, 2 audio, 3 both
  quint64 currentLinkMicId = 0;
  int linkIdMediaState = 0;

  void init() { *this = MicStateInfo(); }
};

Q_DECLARE_METATYPE(CHANNEL_INFO)
Q_DECLARE_METATYPE(ANCHOR_INFO)
Q_DECLARE_METATYPE(CHANLLISTCELLINFO)
Q_DECLARE_METATYPE(ShortChannelIdInfo)
Q_DECLARE_METATYPE(ChannelManagerInfo)
Q_DECLARE_METATYPE(MovieDemandInfo)
Q_DECLARE_METATYPE(LiveRecommendInfo)
Q_DECLARE_METATYPE(MicUserList)
Q_DECLARE_METATYPE(MicIdList)
Q_DECLARE_METATYPE(MicStateInfo)
