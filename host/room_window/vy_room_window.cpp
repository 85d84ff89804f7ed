#include "vy_room_window.h"

#include "glimra/prompt_widget.h"
#include "mic_buttons.h"
#include "mic_queue_list.h"
#include "poolrix/room_common_data_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_title.h"
#include "share_panel.h"
#include "stagery/channel_notice_view.h"
#include "stagery/mic_content_view.h"
#include "stagery/mic_list_view.h"
#include "stagery/video_area_view.h"
#include "video_panel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

VyRoomWindow::VyRoomWindow(quint64 channelId, QWidget* parent) : QWidget(parent), channel_(channelId) {
  setObjectName(QStringLiteral("VyRoomWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Vy"));
  resize(1180, 720);
  notice_ = new ChannelNoticeView(this);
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
  share_ = new SharePanel(this);
  rightColumn_ = new QWidget(this);
  rightColumn_->setObjectName(QStringLiteral("rightColumn"));
  rightColumn_->setFixedWidth(300);
  rightColumn_->setAttribute(Qt::WA_StyledBackground);
  rightColumn_->setStyleSheet(QStringLiteral("#rightColumn{background:#eef1f6;border-left:1px solid #d5dbe5;}"));
  new QVBoxLayout(rightColumn_);

  auto* queueColumn = new QVBoxLayout;
  queueColumn->setSpacing(6);
  auto* queueCaption = new QLabel(QStringLiteral("麦序"), this);
  queueCaption->setStyleSheet(QStringLiteral("font-weight:bold;color:#2b3a55;"));
  queueColumn->addWidget(queueCaption);
  queueColumn->addWidget(queue_, 1);
  auto* stage = new QVBoxLayout;
  stage->addWidget(video_, 1);
  stage->addWidget(micButtons_);
  stage->addWidget(share_);
  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(12, 10, 12, 10);
  // A nested layout takes its parent's spacing, here 0: the queue would touch the video.
  middle->setSpacing(12);
  middle->addLayout(stage, 1);
  middle->addLayout(queueColumn);
  queue_->setFixedWidth(220);
  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  left->addWidget(noticeLine_);
  left->addLayout(middle, 1);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addLayout(left, 1);
  body->addWidget(rightColumn_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(title_);
  layout->addLayout(body, 1);

  connect(notice_, &ChannelNoticeView::sig_ChannelNotice, noticeLine_, &QLabel::setText);
  connect(title_, &RoomTitle::sig_shareClicked, this, [this] { shell_.shareLive(); });
  connect(title_, &RoomTitle::sig_favouriteClicked, this, [this](bool add) {
    if (add)
      favourites_.addCollectCurChannel();
    else
      favourites_.removeCollectCurChannel();
    showFavourite();
  });
  connectHub();
}

void VyRoomWindow::connectHub() {
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  connect(hub, &SharedViewSigSender::sig_enterChannelSucced, this, [this](qint64 channel, qint64, const QString&) {
    if (!isOurs(static_cast<quint64>(channel))) return;
    showChannel();
    showFavourite();
    if (!entered_) emit sig_entered(channel_);
    entered_ = true;
  });
  connect(hub, &SharedViewSigSender::sig_onGetChannelInfo, this, [this](const ChannelInfoAndSet& info) {
    if (isOurs(info.channelId)) showChannel();
  });
  connect(hub, &SharedViewSigSender::sig_gotAnchorInfo, this, &VyRoomWindow::showAnchor);
  connect(hub, &SharedViewSigSender::sig_getShareLive, share_, &SharePanel::showAddresses);
  connect(hub, &SharedViewSigSender::sig_closeShowOpenHall, this, [this] { refused_ = true; });
  connect(hub, &SharedViewSigSender::sig_tipContent, this, [this](const QString& text) {
    if (refused_) refuse(text);
  });
}

void VyRoomWindow::enter() { shell_.enterChannel(channel_); }

void VyRoomWindow::showChannel() {
  CHANNEL_INFO channel;
  shell_.getCurChannelInfo(channel);
  if (!isOurs(channel.channelId)) return;
  title_->setChannel(channel.channelName, channel.ownerNumber);
  setWindowTitle(channel.channelName.isEmpty() ? QStringLiteral("Vy") : channel.channelName);
}

void VyRoomWindow::showAnchor() {
  CHANNEL_INFO channel;
  shell_.getCurChannelInfo(channel);
  if (!isOurs(channel.channelId)) return;
  ANCHOR_INFO anchor;
  RoomCommonDataMgr::instance()->getCurrentAnchorInfo(anchor);
  title_->setAnchor(anchor.anchorId != 0 ? anchor.anchorAlias : QString());
  bool own = false;
  shell_.isCurUserIsFirst(own);
  video_->setOwnShow(own);
}

void VyRoomWindow::showFavourite() { title_->setFavourite(favourites_.isCollectChannel(channel_)); }

void VyRoomWindow::refuse(const QString& text) {
  PromptWidget::showPrompt(text, this)->setObjectName(QStringLiteral("roomRefusal"));
  emit sig_refused(channel_, text);
  close();
}

void VyRoomWindow::closeEvent(QCloseEvent* event) {
  if (!left_) {
    left_ = true;
    shell_.exitChannel(channel_);
    emit SharedViewSigSender::instance()->sig_exitChannel();
    video_->retire();
    emit sig_left(channel_);
  }
  event->accept();
}
