/*
 * Shows a live notification near the bottom right of the primary screen, in a plain and a gold
 * layout. LiveNotifyPopup holds the behaviour; each derived constructor builds its widgets,
 * connects its buttons and ends by passing three labels to setLabels, which has to happen before
 * SetLiveNotifyInfo writes to them. Pictures arrive separately by signal, are matched on the
 * anchor id, and are loaded from a file or downloaded. Closing is only requested:
 * sigCloseLiveNotify carries the anchor id to its listener.
 */
#include "fronvel/panel/vy_live_notify.h"

#include "gearbin/common_fun.h"
#include "gearbin/download_handlers.h"
#include "glimra/top_tittle.h"
#include "kitvel/vy_push_button_ex.h"
#include "paneva/live_notify_view.h"
#include "poolrix/shared_view_sig_sender.h"

#include <QApplication>
#include <QBitmap>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, const QString& style) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setStyleSheet(style);
  return l;
}

QPushButton* flatButton(QWidget* parent, const char* name, const QString& text, const QString& style) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFlat(true);
  b->setStyleSheet(style);
  return b;
}

const QString kPictures = QStringLiteral(":/vyliveNotify/Resources/vyliveNotify/");

}  // namespace

LiveNotifyPopup::LiveNotifyPopup(QWidget* parent) : VyMoveWidget(parent) {
  // The signal comes from a shared object and may concern another popup's anchor, so
  // UpdateAncPicsInfo picks out its own.
  connect(LiveNotifyView::instance(), &LiveNotifyView::sig_onGetAnchorPic, this, &LiveNotifyPopup::UpdateAncPicsInfo);
}

// Keeps pointers to labels that the derived widget's tree owns. The picture label must already
// have its final size, because the mask is cut to it once and does not follow a later resize.
void LiveNotifyPopup::setLabels(QLabel* picture, QLabel* tip, QLabel* content) {
  picture_ = picture;
  tip_ = tip;
  content_ = content;
  // An anchor's line is the service's data: never markup.
  content_->setTextFormat(Qt::PlainText);
  tip_->setTextFormat(Qt::PlainText);
  // In a mask, color1 pixels show and color0 pixels are cut away: clear() starts with everything
  // cut, and the filled rectangle opens all but the corners, rounded by 5 pixels.
  QBitmap mask(picture_->size());
  mask.clear();
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::color1);
  painter.setPen(Qt::color1);
  painter.drawRoundedRect(picture_->rect(), 5, 5);
  // Painting has to end before the bitmap is handed on, since it should not be copied while a
  // painter is active on it.
  painter.end();
  picture_->setMask(mask);
}

void LiveNotifyPopup::SetLiveNotifyInfo(LIVENOTIFY_INFO info) {
  // Stored before anything is shown, because picture matching, the close request and the channel
  // signals read their ids from this record.
  info_ = std::move(info);
  tip_->setText(QStringLiteral("Vy提醒您："));
  content_->setText(info_.content);
  showNormal();
  activateWindow();
}

// Puts the window flush with the right edge and 35 pixels above the bottom of the free area. A 301
// x 204 window in a 1920 x 1040 area at 0, 0 lands at x = 1920 - 301 = 1619 and y = 1040 - 204 -
// 35 = 801.
QPoint LiveNotifyPopup::placement(const QSize& size, const QRect& freeArea) {
  return {freeArea.x() + freeArea.width() - size.width(), freeArea.y() + freeArea.height() - size.height() - 35};
}

void LiveNotifyPopup::showEvent(QShowEvent* event) {
  // Placed anew at each show with the size it has then; without a primary screen the popup stays
  // where it is.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(placement(size(), screen->availableGeometry()));
  VyMoveWidget::showEvent(event);
}

void LiveNotifyPopup::UpdateAncPicsInfo(qint64 anchorId, QString picName) {
  if (static_cast<quint64>(anchorId) != info_.anchorId) return;
  // Created for the first matching picture and then reused, so the result slot is connected just
  // once. As a child it is deleted with the popup.
  if (!downloader_) {
    downloader_ = new HttpDownLoadPictureInterface(this);
    connect(downloader_, &HttpDownLoadPictureInterface::sig_downloadHead, this, &LiveNotifyPopup::slot_downloadHeadPic);
  }
  // Set on each call, since the popup may have been given a new anchor; slot_downloadHeadPic
  // compares the id that comes with a result to the current one.
  downloader_->setDownloadId(info_.anchorId);
  // The live-notice view hands over the file it already downloaded; a bare picture name is
  // fetched.
  if (QFileInfo(picName).isAbsolute()) {
    const QPixmap picture = CommonFun::getSuitablePixmap(picName);
    showPicture(picture.isNull() ? CommonFun::GetUserSysIcon(0) : picture);
    return;
  }
  // The pixmap returned here is shown at once unless it is null; a result signalled by the
  // downloader goes through slot_downloadHeadPic.
  showPicture(CommonFun::downloadPixmap(picName, 1, downloader_));
}

void LiveNotifyPopup::slot_downloadHeadPic(bool bIsSucceed, QString strFilePath, quint64 userid) {
  // A failed download leaves the present picture in place. A late result for an earlier anchor is
  // dropped, as the popup may have received new info meanwhile.
  if (!bIsSucceed || userid != info_.anchorId) return;
  const QPixmap picture = CommonFun::getSuitablePixmap(strFilePath);
  showPicture(picture.isNull() ? CommonFun::GetUserSysIcon(0) : picture);
}

void LiveNotifyPopup::showPicture(const QPixmap& picture) {
  if (picture.isNull()) return;
  // Stretches the picture to fill the label without keeping its proportions: a 96 x 96 image
  // becomes 126 x 96.
  picture_->setPixmap(picture.scaled(picture_->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void LiveNotifyPopup::cancelSubscription() {
  emit LiveNotifyView::instance()->sig_cancelLiveNotifyMe(info_.channelId, info_.anchorId);
  askToClose();
}

void LiveNotifyPopup::enterChannel() {
  askToClose();
  emit SharedViewSigSender::instance()->sig_openChannel(info_.channelId);
}

// Only emits: nothing here hides or deletes the popup, so that is left to the listener, which gets
// the anchor id to tell popups apart.
void LiveNotifyPopup::askToClose() { emit sigCloseLiveNotify(static_cast<qint64>(info_.anchorId)); }

VyLiveNotify::VyLiveNotify(QWidget* parent) : LiveNotifyPopup(parent) {
  setObjectName(QStringLiteral("VyLiveNotify"));
  setWindowTitle(QStringLiteral("Vy通知"));
  resize(301, 204);
  setMaximumWidth(301);
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(1, 1, 1, 1);
  auto* top = new TopTittle(this);
  top->setObjectName(QStringLiteral("widget_top"));
  outer->addWidget(top);

  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("widget"));
  body->setMinimumSize(297, 100);
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setSpacing(30);
  // A margin of -1 leaves that side at the style's default.
  bodyLayout->setContentsMargins(-1, 20, -1, -1);
  auto* row = new QHBoxLayout();
  row->setSpacing(6);
  row->setContentsMargins(-1, -1, -1, 0);
  auto* picture = label(body, "lbl_pic", QString(), QString());
  picture->setFixedSize(126, 96);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(6);
  const QString font = QStringLiteral("font-family:\"微软雅黑\";");
  auto* tip = label(body, "lbl_tip", QStringLiteral("info"), QStringLiteral("color:#999999;") + font);
  auto* name =
      label(body, "lbl_name", QStringLiteral("content111111111111111111"), QStringLiteral("color:#474747;") + font);
  name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  name->setWordWrap(true);
  texts->addWidget(tip);
  texts->addWidget(name);
  texts->addWidget(label(body, "label_6", QStringLiteral("正在直播"), QStringLiteral("color:#181818;") + font));
  row->addWidget(picture);
  row->addLayout(texts);
  bodyLayout->addLayout(row);
  outer->addWidget(body);

  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("widget_2"));
  buttons->setStyleSheet(QStringLiteral("QWidget#widget_2{background:#E7EFEF;}"));
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setSpacing(0);
  buttonRow->setContentsMargins(0, 0, 10, 0);
  auto* cancel = flatButton(buttons, "pBtn_cancelSubscribe", QStringLiteral("取消订阅"),
                            QStringLiteral("color:rgb(61,172,242);border:none;"));
  cancel->setFixedSize(72, 27);
  // One arg call fills both places marked %1, so the two button pictures come from the same
  // folder.
  auto* enter = flatButton(buttons, "pBtn_enterLive", QStringLiteral("进入直播"),
                           QStringLiteral("QPushButton{color:white;border-image:url(%1btn_access_hov.png);}"
                                          "QPushButton:hover{border-image:url(%1btn_access_nor.png);}")
                               .arg(kPictures));
  enter->setFixedSize(72, 27);
  buttonRow->addWidget(cancel);
  buttonRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttonRow->addWidget(enter);
  outer->addWidget(buttons);

  body->setStyleSheet(QStringLiteral("background:transparent"));
  body->setAttribute(Qt::WA_TranslucentBackground);
  connect(top, &TopTittle::sig_close, this, &VyLiveNotify::askToClose);
  top->setTitle(QStringLiteral("直播通知"));
  connect(cancel, &QPushButton::clicked, this, &VyLiveNotify::cancelSubscription);
  connect(enter, &QPushButton::clicked, this, &VyLiveNotify::enterChannel);
  // Comes last, when the picture label has the fixed 126 x 96 size that the mask needs.
  setLabels(picture, tip, name);
}

// Places its children by fixed coordinates on a 309 x 211 background picture, without a layout, so
// a change of size means moving them by hand. The text column starts at 152: the picture's left
// edge 16, plus its width 126, plus a gap of 10.
VyLiveNotifyEx::VyLiveNotifyEx(QWidget* parent) : LiveNotifyPopup(parent) {
  setObjectName(QStringLiteral("VyLiveNotifyEx"));
  setWindowTitle(QStringLiteral("Vy通知"));
  resize(309, 211);
  setMinimumSize(309, 210);
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("mainWidget"));
  main->setGeometry(0, 0, 309, 211);
  main->setFixedSize(309, 211);
  main->setStyleSheet(QStringLiteral("QWidget#mainWidget{border-image:url(%1gold_bg.png);}").arg(kPictures));
  auto* close =
      flatButton(main, "closeButton", QString(),
                 QStringLiteral("QPushButton{border:none;background-image:url(%1btn_close_nor.png);"
                                "background-repeat:no-repeat;}"
                                "QPushButton:hover{background-image:url(%1btn_close_hov.png);}"
                                "QPushButton:pressed,QPushButton:checked{background-image:url(%1btn_close_press.png);}")
                     .arg(kPictures));
  close->setGeometry(272, 4, 30, 30);
  close->setFixedSize(30, 30);
  auto* picture = label(main, "achorPicLabel", QString(), QString());
  picture->setGeometry(16, 54, 126, 96);
  picture->setFixedSize(126, 96);
  const QString font = QStringLiteral("font-family:\"微软雅黑\";");
  auto* tip = label(main, "label", QStringLiteral("info"), QStringLiteral("color:#714d00;") + font);
  tip->setGeometry(152, 56, 141, 16);
  tip->setMaximumHeight(16);
  auto* content = label(main, "notifyContentLabel", QStringLiteral("content"), QStringLiteral("color:#714d00;") + font);
  content->setGeometry(152, 74, 141, 53);
  content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  content->setWordWrap(true);
  auto* live = label(main, "label_2", QStringLiteral("正在直播"), QStringLiteral("color:#a26f02;") + font);
  live->setGeometry(152, 135, 141, 16);
  live->setFixedHeight(16);
  auto* cancel = new QPushButton(QStringLiteral("取消订阅"), main);
  cancel->setObjectName(QStringLiteral("cancleButton"));
  cancel->setStyleSheet(QStringLiteral("color:#714d00;border:none;") + font);
  cancel->setGeometry(8, 172, 72, 28);
  cancel->setFixedSize(72, 28);
  auto* confirm = new VyPushButtonEx(main);
  confirm->setObjectName(QStringLiteral("confirmButton"));
  confirm->setFlat(true);
  confirm->setGeometry(224, 172, 72, 28);
  confirm->setFixedSize(72, 28);

  setStyleSheet(QStringLiteral("background:transparent"));
  setAttribute(Qt::WA_TranslucentBackground);
  confirm->SetText(true, QStringLiteral("进入现场"), QPoint(12, 16));
  // The three setters share one signature, so a loop over member pointers gives the normal, active
  // and selected states the same colour.
  for (auto set : {&VyPushButtonEx::SetNormalFontColor, &VyPushButtonEx::SetActiveFontColor,
                   &VyPushButtonEx::SetSelectedFontColor})
    (confirm->*set)(QColor(QStringLiteral("#714d00")));
  confirm->setNorPic(kPictures + QStringLiteral("gold_btn_access_nor.png"));
  confirm->setEntPic(kPictures + QStringLiteral("gold_btn_access_hov.png"));
  confirm->setPrePic(kPictures + QStringLiteral("gold_btn_access_hov.png"));
  removeOutline();

  connect(close, &QPushButton::clicked, this, &VyLiveNotifyEx::askToClose);
  connect(cancel, &QPushButton::clicked, this, &VyLiveNotifyEx::cancelSubscription);
  connect(confirm, &QPushButton::clicked, this, &VyLiveNotifyEx::enterChannel);
  setLabels(picture, tip, content);
}
