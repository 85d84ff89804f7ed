/*
 * Builds one room's window and ties its widgets to the room's views. The constructor makes every
 * part and lays it out, and the three connect methods then join them; from there signals do the
 * work, and the window keeps little state of its own. Hub signals about a channel lead to a fresh
 * read of the current channel's record, which is shown only if its id is this window's. The
 * anchor's name goes through the stage, which also decides whether the video panel offers the user
 * a show. Every way out, a refusal included, ends in closeEvent, which leaves the channel once.
 */
#include "vy_room_window.h"

#include "activity_badge.h"
#include "dorvant/records/room_converted_records.h"
#include "gearbin/common_fun.h"
#include "gearbin/file_path_mgr.h"
#include "gift_bar.h"
#include "glimra/prompt_widget.h"
#include "held_key.h"
#include "level_tips.h"
#include "member_row.h"
#include "mic_buttons.h"
#include "mic_queue_list.h"
#include "poolrix/room_common_data_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "red_packet_dialog.h"
#include "red_packet_panel.h"
#include "room_banner.h"
#include "room_message_area.h"
#include "room_side_column.h"
#include "room_stage.h"
#include "room_title.h"
#include "share_panel.h"
#include "skin_backdrop.h"
#include "stagery/anchor_info_view.h"
#include "stagery/chal_notify_view.h"
#include "stagery/channel_notice_view.h"
#include "stagery/gift_area_view.h"
#include "stagery/gift_table_view.h"
#include "stagery/gift_web_control_view.h"
#include "stagery/heart_flash_view.h"
#include "stagery/mic_content_view.h"
#include "stagery/mic_list_view.h"
#include "stagery/rp_park_view.h"
#include "stagery/show_mid_content_view.h"
#include "stagery/skin_view.h"
#include "stagery/tag_info_view.h"
#include "stagery/video_area_view.h"
#include "video_panel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Fixed width of the queue and the gift messages alike, so that the two lists line up in their
// column whatever they hold.
constexpr int kQueueColumnWidth = 250;
// The gift messages show this many lines before they scroll, a picture on each.
constexpr int kGiftLinesShown = 5;

}  // namespace

// The order matters here: a part is made before the one that takes it, such as the video before
// the banner laid over it, or the backdrop before the messages and the gift bar it carries.
// Connections come last because some of them deliver data at once.
VyRoomWindow::VyRoomWindow(quint64 channelId, QWidget* parent) : QWidget(parent), channel_(channelId) {
  setObjectName(QStringLiteral("VyRoomWindow"));
  // An accepted close also deletes the window and its children, so whoever keeps a pointer to it
  // must drop it by then, for instance on sig_left.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Vy"));
  resize(1210, 720);
  notice_ = new ChannelNoticeView(this);
  anchorView_ = new AnchorInfoView(this);
  stage_ = new RoomStage(shell_.getCurUserId(), this);
  levelTips_ = new LevelTips(this);
  title_ = new RoomTitle(this);
  noticeLine_ = new QLabel(this);
  noticeLine_->setObjectName(QStringLiteral("lbl_notice"));
  noticeLine_->setTextFormat(Qt::PlainText);
  noticeLine_->setWordWrap(true);
  noticeLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  noticeLine_->setStyleSheet(
      QStringLiteral("background:#fff8e1;color:#8a5a00;padding:6px 12px;border-bottom:1px solid #f0dca0;"));
  micButtons_ = new MicButtons(MicContentView::instance(), this);
  queue_ = new MicQueueList(MicListView::instance(), this);
  video_ = new VideoPanel(VideoAreaView::instance(), this);
  f2_ = new HeldKey(this);
  // F2 and the voice button end in the same talk(): the key events below only feed f2_, and its
  // sig_held carries whether the user holds the key.
  connect(f2_, &HeldKey::sig_held, video_, &VideoPanel::talk);
  share_ = new SharePanel(this);
  rightColumn_ = new QWidget(this);
  rightColumn_->setObjectName(QStringLiteral("rightColumn"));
  rightColumn_->setFixedWidth(340);
  rightColumn_->setAttribute(Qt::WA_StyledBackground);
  rightColumn_->setStyleSheet(QStringLiteral("#rightColumn{background:#eef1f6;border-left:1px solid #d5dbe5;}"));
  auto* rightLayout = new QVBoxLayout(rightColumn_);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  tag_ = new TagInfoView(this);
  hearts_ = new HeartFlashView(this);
  giftControl_ = new GiftWebControlView(this);
  channelNotices_ = new ChalNotifyView(this);
  middle_ = new ShowMidContentView(this);
  park_ = new RPParkView(this);
  FilePathMgr* folders = FilePathMgr::instance();
  auto* side = new RoomSideColumn(rightColumn_);
  // Takes the two views just made, so middle_ and park_ must exist by this line.
  redPackets_ = new RedPacketPanel(channelId, middle_, park_, rightColumn_);
  side->addTab(redPackets_, QStringLiteral("红包"));
  rightLayout->addWidget(side);
  title_->addMenu(side->menu());
  backdrop_ = new SkinBackdrop(this);
  messages_ = new RoomMessageArea(
      {folders->getUserGiftPath(), folders->getUserCarPicPath(), folders->getShareImagePath()}, backdrop_);
  messages_->setStyleSheet(QStringLiteral("QTextBrowser{background:#ffffff;border:1px solid #d5dbe5;}"));
  messages_->setMinimumHeight(messages_->heightForLines(kGiftLinesShown));
  // Over the top of the video, where it hides nothing of the window's own.
  banner_ = new RoomBanner(video_);
  giftBar_ = new GiftBar(GiftTableView::instance(), GiftAreaView::instance(), backdrop_);
  badge_ = new ActivityBadge(tag_, backdrop_);

  auto* stage = new QVBoxLayout;
  stage->setSpacing(6);
  // The only stretch in this column: the video takes the spare height while the buttons, gift bar
  // and share box keep their own.
  stage->addWidget(video_, 1);
  stage->addWidget(micButtons_);
  stage->addWidget(giftBar_);
  stage->addWidget(share_);
  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(12, 10, 12, 10);
  // A nested layout takes its parent's spacing, here 0: the queue would touch the video.
  middle->setSpacing(12);
  // Only the stage stretches in width. At the opening width of 1210, the right column takes 340,
  // the margins 24, the gap 12 and the queue 250, which leaves about 584 for the video.
  middle->addLayout(stage, 1);
  middle->addLayout(queueColumn());
  auto* left = new QVBoxLayout(backdrop_);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  left->addWidget(noticeLine_);
  left->addLayout(middle, 1);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(backdrop_, 1);
  body->addWidget(rightColumn_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(title_);
  layout->addLayout(body, 1);

  // The band is there only while the room has a notice.
  noticeLine_->hide();
  connect(notice_, &ChannelNoticeView::sig_ChannelNotice, noticeLine_, [this](const QString& notice) {
    noticeLine_->setText(notice);
    // A notice of nothing but spaces or line breaks counts as none, so the band does not stay as
    // an empty strip.
    noticeLine_->setVisible(!notice.trimmed().isEmpty());
  });
  connect(levelTips_, &LevelTips::sig_ownLevel, title_, &RoomTitle::setOwnLevel);
  // The tip is kept instead of being shown directly: the stage's anchor may have changed since the
  // question, and showAnchorTip decides whether it still fits.
  connect(levelTips_, &LevelTips::sig_anchorLevel, this, [this](const QString& tip) {
    anchorTip_ = tip;
    showAnchorTip();
  });
  connect(title_, &RoomTitle::sig_shareClicked, this, [this] { shell_.shareLive(); });
  connect(title_, &RoomTitle::sig_favouriteClicked, this, [this](bool add) {
    if (add)
      favourites_.addCollectCurChannel();
    else
      favourites_.removeCollectCurChannel();
    // Read back from the favourites and not taken from the click, so the button shows what the
    // list holds after the change.
    showFavourite();
  });
  // These run after all parts exist: connectStage and connectGifts push the current queue, heart
  // count and skin through the parts straight away.
  connectHub();
  connectStage();
  connectGifts();
}

// Beside the video: the activity badge, the microphone queue and the room's gift messages.
QLayout* VyRoomWindow::queueColumn() {
  const auto caption = [this](const QString& text) {
    auto* label = new QLabel(text, this);
    label->setStyleSheet(QStringLiteral("font-weight:bold;color:#2b3a55;"));
    return label;
  };
  auto* column = new QVBoxLayout;
  column->setSpacing(6);
  column->addWidget(badge_, 0, Qt::AlignHCenter);
  column->addWidget(caption(QStringLiteral("麦序")));
  // Spare height is shared 2 to 3 between the queue and the messages, as far as the messages'
  // minimum height allows.
  column->addWidget(queue_, 2);
  column->addWidget(caption(QStringLiteral("礼物")));
  column->addWidget(messages_, 3);
  // The casts give both pointers one type, without which the braced list would not compile.
  for (QWidget* part : {static_cast<QWidget*>(queue_), static_cast<QWidget*>(messages_)})
    part->setFixedWidth(kQueueColumnWidth);
  return column;
}

// Lasting parts are fed by signals, and what was known before the window existed, the heart count
// and the skin, is fetched once by hand.
void VyRoomWindow::connectGifts() {
  GiftAreaView* gifts = GiftAreaView::instance();
  GiftTableView* catalogue = GiftTableView::instance();
  connect(gifts, &GiftAreaView::sig_infoToHtml, messages_, &RoomMessageArea::appendLine);
  connect(gifts, &GiftAreaView::sig_receiveGiftFlash, banner_, [this, catalogue](const ReciveGiftContinueInfo& gift) {
    const QString name = catalogue->getGiftName(gift.giftId);
    // arg() fills only the middle piece, before the names are joined on, so a sender called "%1"
    // is announced as just that.
    banner_->announce(gift.senderName + QStringLiteral(" 送出 %1 个 ").arg(gift.count) + name,
                      QPixmap(gift.giftPicture));
  });
  connect(hearts_, &HeartFlashView::sig_sendHeart, banner_, [this](qulonglong, const QString& nickname) {
    banner_->announce(QStringLiteral("♥ ") + nickname + QStringLiteral(" 点亮了爱心"));
  });
  connect(hearts_, &HeartFlashView::sig_updateHeartNum, giftBar_, &GiftBar::setHeartsLeft);
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_updateHeartCount, giftBar_,
          &GiftBar::setHeartsLeft);
  SHOW_USER_INFO me;
  // The signals above tell only of later changes; without this read the bar would not show the
  // hearts the user already has.
  RoomCommonDataMgr::instance()->getCurrentUserInfo(me);
  giftBar_->setHeartsLeft(me.heartCount);
  connect(giftBar_, &GiftBar::sig_heartClicked, giftControl_, &GiftWebControlView::sendHeart);
  connect(giftBar_, &GiftBar::sig_redPacketClicked, this, &VyRoomWindow::sendRedPacket);
  connect(giftControl_, &GiftWebControlView::sig_SendRedPackResponse, redPackets_, &RedPacketPanel::showSendResult);

  connect(channelNotices_, &ChalNotifyView::sig_openNobelFlash, banner_, [this](const QVariant& notice) {
    const ChannelNotifyInfo n = notice.value<ChannelNotifyInfo>();
    // Only KeepNobility reads as a renewal; any other command arriving by this signal is announced
    // as a newly opened title.
    const QString verb =
        n.cmd == QLatin1String("KeepNobility") ? QStringLiteral(" 续费了 ") : QStringLiteral(" 开通了 ");
    banner_->announce(QStringLiteral("恭喜 ") + n.nickName + verb + CommonFun::nobleTitleName(n.nobility));
  });
  connect(channelNotices_, &ChalNotifyView::sig_getGiftFlash, banner_, [this, catalogue](const QVariant& notice) {
    const ChannelNotifyInfo n = notice.value<ChannelNotifyInfo>();
    // A red packet has its own wording, with the channel's name, and returns before the gift's
    // name and picture are looked up.
    if (n.cmd == QLatin1String("RedPacket")) {
      banner_->announce(n.nickName + QStringLiteral(" 在 ") + n.channelName + QStringLiteral(" 发出了全站红包"));
      return;
    }
    banner_->announce(n.nickName + QStringLiteral(" 送出 %1 个 ").arg(n.count) + catalogue->getGiftName(n.giftId),
                      QPixmap(catalogue->getGiftPngLocalPath(n.giftId)));
  });
  connect(channelNotices_, &ChalNotifyView::sig_nobleCome, banner_, [this](int noble, const QString& nickname) {
    banner_->announce(CommonFun::nobleTitleName(noble) + QLatin1Char(' ') + nickname + QStringLiteral(" 驾临直播间"));
  });

  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this, [this](const QVariant& skin) {
    if (skin.canConvert<SkinData>()) showSkin(skin.value<SkinData>());
  });
  // A skin chosen before this window was made sends no skinChanged to it, so it is applied here.
  if (SkinView::instance()->hasCurrentSkin()) showSkin(SkinView::instance()->getCurrentSkin());
}

void VyRoomWindow::showSkin(const SkinData& skin) {
  backdrop_->setSkin(skin);
  // A skin without a valid colour gets the dark blue rgb(43,58,85), so the title never receives a
  // rule built from an invalid colour.
  const QColor band = skin.getBgColor().isValid() ? skin.getBgColor() : QColor(0x2b, 0x3a, 0x55);
  title_->setStyleSheet(
      QStringLiteral("#roomTitle{background:rgb(%1,%2,%3);}").arg(band.red()).arg(band.green()).arg(band.blue()));
}

// Sends nothing when the dialog is cancelled. The dialog supplies the packet, while the sender's
// id and number come from the signed-in user's record and the receiver is this room's id written
// as text.
void VyRoomWindow::sendRedPacket() {
  RedPacketDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  SendRedPackInfo packet = dialog.packet();
  SHOW_USER_INFO me;
  RoomCommonDataMgr::instance()->getCurrentUserInfo(me);
  packet.user_id = me.userId;
  packet.user_vy = me.vyNum;
  packet.receivers = QString::number(channel_);
  giftControl_->sendRedPackInfo(packet);
}

// The hub is shared by the whole client, so its channel signals may concern another room; those
// that carry an id are compared with this window's before anything is shown.
void VyRoomWindow::connectHub() {
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  connect(hub, &SharedViewSigSender::sig_enterChannelSucced, this, [this](qint64 channel, qint64, const QString&) {
    if (!isOurs(static_cast<quint64>(channel))) return;
    showChannel();
    showFavourite();
    // Success may be reported more than once. The title and favourite are refreshed each time, but
    // the user's level is asked and sig_entered sent only for the first.
    if (!entered_) {
      levelTips_->askOwn();
      emit sig_entered(channel_);
    }
    entered_ = true;
  });
  connect(hub, &SharedViewSigSender::sig_onGetChannelInfo, this, [this](const ChannelInfoAndSet& info) {
    if (isOurs(info.channelId)) showChannel();
  });
  connect(hub, &SharedViewSigSender::sig_gotAnchorInfo, this, &VyRoomWindow::showAnchor);
  // The anchor who takes the first microphone while the user is in the room, and his leaving.
  connect(anchorView_, &AnchorInfoView::sig_updateShowActAnchorInfo, this, [this](const QVariant& anchor) {
    if (anchor.canConvert<ANCHOR_INFO>()) showAnchorRecord(anchor.value<ANCHOR_INFO>());
  });
  connect(anchorView_, &AnchorInfoView::sig_hideAnchor, this, [this] { showAnchorRecord(ANCHOR_INFO()); });
  connect(hub, &SharedViewSigSender::sig_getShareLive, share_, &SharePanel::showAddresses);
  // A refusal comes in two steps: this signal only sets the flag, and the next tip text gives the
  // reason and closes the window. Tips that arrive while the flag is unset are ignored here.
  connect(hub, &SharedViewSigSender::sig_closeShowOpenHall, this, [this] { refused_ = true; });
  connect(hub, &SharedViewSigSender::sig_tipContent, this, [this](const QString& text) {
    if (refused_) refuse(text);
  });
}

void VyRoomWindow::enter() { shell_.enterChannel(channel_); }

// Takes no record from the signals but reads the shell's current channel, which may already be
// another one; then the window keeps what it shows.
void VyRoomWindow::showChannel() {
  CHANNEL_INFO channel;
  shell_.getCurChannelInfo(channel);
  if (!isOurs(channel.channelId)) return;
  // The short number comes with the channel's name: until then there is no number to tell, and a
  // room without one is shown by its id, as the channel lists show it.
  const bool named = !channel.channelName.isEmpty();
  title_->setChannel(
      channel.channelName,
      named ? CommonFun::roomNumber(channel.channelId, static_cast<qint64>(channel.ownerNumber)) : QString());
  setWindowTitle(channel.channelName.isEmpty() ? QStringLiteral("Vy") : channel.channelName);
}

void VyRoomWindow::showAnchor() {
  ANCHOR_INFO anchor;
  RoomCommonDataMgr::instance()->getCurrentAnchorInfo(anchor);
  showAnchorRecord(anchor);
}

// Both sources of the anchor, the room's record and the microphone's changes, meet here. The stage
// hears of each record, but the level is asked only when the id differs from the last one asked.
void VyRoomWindow::showAnchorRecord(const ANCHOR_INFO& anchor) {
  CHANNEL_INFO channel;
  shell_.getCurChannelInfo(channel);
  if (!isOurs(channel.channelId)) return;
  stage_->setAnchorRecord(anchor.anchorId, anchor.anchorAlias);
  // The level is asked of the anchor the room's record names now.
  if (anchor.anchorId == anchorAsked_) return;
  anchorAsked_ = anchor.anchorId;
  // Cleared before the new question, so the former anchor's level is not shown beside the new name
  // while the answer is on its way.
  anchorTip_.clear();
  showAnchorTip();
  levelTips_->askAnchor(anchor.anchorId);
}

void VyRoomWindow::showAnchorTip() {
  // The test for 0 is needed because anchorAsked_ starts at 0 too and would match an empty stage.
  // If 10001 was asked and the stage now shows 10002, the tip is blank.
  title_->setAnchorTip(stage_->anchorId() != 0 && stage_->anchorId() == anchorAsked_ ? anchorTip_ : QString());
}

void VyRoomWindow::connectStage() {
  // Turns a queue into the stage's first microphone; an empty queue is passed on as id 0 with no
  // name, so the last holder does not linger.
  const auto showQueue = [this](const MicUserList& queue) {
    if (queue.users.isEmpty()) return stage_->setFirstOnMicrophone(0, QString());
    const MicUserInfo& first = queue.users.first();
    stage_->setFirstOnMicrophone(first.uid, nameOrNumber(first.calias, first.vyid));
  };
  connect(stage_, &RoomStage::sig_anchorChanged, title_, [this](quint64, const QString& name) {
    title_->setAnchor(name);
    // The tip depends on the stage's anchor as well as on the answer, so it is judged again
    // whenever the name changes.
    showAnchorTip();
  });
  connect(stage_, &RoomStage::sig_ownChanged, video_, &VideoPanel::setOwnShow);
  connect(video_, &VideoPanel::sig_showLive, micButtons_, &MicButtons::setShowLive);
  connect(MicListView::instance(), &MicListView::sig_setMiclistDataForUI, stage_,
          [showQueue](const MicUserList& queue, qulonglong, bool, qulonglong) { showQueue(queue); });
  // The queue may have been filled before this window was made. It is replayed only after the
  // connections above, so that what the stage emits reaches the title and the video panel.
  MicUserList held;
  MicListView::instance()->getMicUserList(held);
  showQueue(held);
}

void VyRoomWindow::showFavourite() { title_->setFavourite(favourites_.isCollectChannel(channel_)); }

// Listeners get sig_refused before sig_left, since close() runs closeEvent, which also sends the
// exit request for a refused room.
void VyRoomWindow::refuse(const QString& text) {
  PromptWidget::showPrompt(text, this)->setObjectName(QStringLiteral("roomRefusal"));
  emit sig_refused(channel_, text);
  close();
}

void VyRoomWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_F2) return QWidget::keyPressEvent(event);
  // A held key can arrive as a run of repeated presses and releases; the repeat flag lets f2_ tell
  // these from the real ones. The release below passes it for the same reason.
  f2_->press(event->isAutoRepeat());
  event->accept();
}

void VyRoomWindow::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_F2) return QWidget::keyReleaseEvent(event);
  f2_->release(event->isAutoRepeat());
  event->accept();
}

// left_ makes a second close event harmless: the exit request, the hub's signal and sig_left go
// out once.
void VyRoomWindow::closeEvent(QCloseEvent* event) {
  if (!left_) {
    left_ = true;
    shell_.exitChannel(channel_);
    emit SharedViewSigSender::instance()->sig_exitChannel();
    // Must follow the exit request: the panel keeps its hidden video widgets until the agent has
    // done what was asked before this call, and leaving the room has to be among that.
    video_->retire();
    emit sig_left(channel_);
  }
  event->accept();
}
