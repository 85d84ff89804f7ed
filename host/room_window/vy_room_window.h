// Our live-room window: one room of one channel, built on the room state views. It enters the
// channel when asked, shows the channel's name, short id and anchor, the notice line, the
// microphone buttons and queue, the video area (the anchor's and the link partner's video, whose
// targets the room agent holds from the window's making), the share box and the favourite
// button; the message area with the room's gift, shout and nobility lines, the gift bar with
// hearts and red packets, the banner of animations and channel-wide flashes, the activity badge,
// the red packets of the room and the current skin's colour and picture. Peer and service texts
// are plain text (the message area's lines escape them) and no address is ever opened. A refused enter
// (or being put out of the room) prompts with the service's text and closes the window. Closing
// it leaves the channel (the exit request as the signed-in user, then the hub's sig_exitChannel)
// and deletes it. The right-hand column holds the room's lists and chat (room_side_column.h), with
// the messages and red packets among its panes.
//
// Wiring only: the parts (room_title.h, mic_buttons.h, mic_queue_list.h, video_panel.h,
// share_panel.h) show, the views talk to the agents. UI thread; made after the agents.
#pragma once

#include "service_records/room_datas_def.h"
#include "stagery/show_top_menu_view.h"
#include "stagery/stagery.h"

#include <QWidget>

class ActivityBadge;
class AnchorInfoView;
class ChalNotifyView;
class ChannelNoticeView;
class GiftBar;
class GiftWebControlView;
class HeartFlashView;
class HeldKey;
class LevelTips;
class MicButtons;
class MicQueueList;
class QLabel;
class QLayout;
class RedPacketPanel;
class RoomBanner;
class RoomStage;
class RoomMessageArea;
class RoomTitle;
class RPParkView;
class SharePanel;
class ShowMidContentView;
class SkinBackdrop;
class SkinData;
class TagInfoView;
class VideoPanel;

class VyRoomWindow : public QWidget {
  Q_OBJECT
 public:
  explicit VyRoomWindow(quint64 channelId, QWidget* parent = nullptr);

  quint64 channelId() const { return channel_; }
  // Asks the room agent to enter the channel.
  void enter();
  // The room's lists, chat panes, messages and red packets.
  QWidget* rightColumn() const { return rightColumn_; }
  VideoPanel* videoPanel() const { return video_; }

 signals:
  void sig_entered(quint64 channelId);
  void sig_left(quint64 channelId);
  // The service refused the room, or put the user out of it, with this text.
  void sig_refused(quint64 channelId, QString text);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // F2 held: the user talks (press to talk).
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QLayout* queueColumn();
  void connectHub();
  bool isOurs(quint64 channelId) const { return channelId == channel_; }
  void showChannel();
  // The room's anchor as the room agent holds it now; nobody while he is gone.
  void showAnchor();
  void showAnchorRecord(const ANCHOR_INFO& anchor);
  // The level tip on the anchor's name while the stage's anchor is the one it was asked of.
  void showAnchorTip();
  // Who is on the stage, and whether the show is the user's, from the first microphone.
  void connectStage();
  void showFavourite();
  void refuse(const QString& text);
  // The gift, heart, badge, red-packet and notice views and what they show.
  void connectGifts();
  void showSkin(const SkinData& skin);
  void sendRedPacket();

  const quint64 channel_;
  Stagery shell_;
  ShowTopMenuView favourites_;
  ChannelNoticeView* notice_;
  AnchorInfoView* anchorView_;
  RoomStage* stage_;
  LevelTips* levelTips_;
  // The anchor whose level was asked last, and his level's tip once it came.
  quint64 anchorAsked_ = 0;
  QString anchorTip_;
  RoomTitle* title_;
  QLabel* noticeLine_;
  MicButtons* micButtons_;
  MicQueueList* queue_;
  VideoPanel* video_;
  HeldKey* f2_;
  SharePanel* share_;
  QWidget* rightColumn_;
  TagInfoView* tag_;
  HeartFlashView* hearts_;
  GiftWebControlView* giftControl_;
  ChalNotifyView* channelNotices_;
  ShowMidContentView* middle_;
  RPParkView* park_;
  SkinBackdrop* backdrop_;
  RoomBanner* banner_;
  GiftBar* giftBar_;
  ActivityBadge* badge_;
  RoomMessageArea* messages_;
  RedPacketPanel* redPackets_;
  bool entered_ = false;
  bool refused_ = false;
  bool left_ = false;
};
