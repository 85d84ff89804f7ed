#include "room_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

RoomBanner::RoomBanner(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("roomBanner"));
  setAttribute(Qt::WA_StyledBackground);
  setFixedHeight(38);
  // Its place is kept, so the stage does not move when the first announcement comes; empty till then.
  setStyleSheet(QStringLiteral("#roomBanner{background:transparent;}"));
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("lbl_bannerPicture"));
  picture_->setFixedSize(30, 30);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("lbl_banner"));
  text_->setTextFormat(Qt::PlainText);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 4, 10, 4);
  layout->addWidget(picture_);
  layout->addWidget(text_, 1);
  shown_ = new QTimer(this);
  shown_->setSingleShot(true);
  shown_->setInterval(kShowMs);
  connect(shown_, &QTimer::timeout, this, [this] {
    if (!waiting_.isEmpty()) showNext();
  });
}

void RoomBanner::announce(const QString& text, const QPixmap& picture) {
  if (waiting_.size() >= kMostWaiting) waiting_.removeFirst();
  waiting_ << Item{text, picture};
  if (!shown_->isActive()) showNext();
}

void RoomBanner::showNext() {
  const Item item = waiting_.takeFirst();
  if (!lit_)
    setStyleSheet(
        QStringLiteral("#roomBanner{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 rgba(217,79,134,220),"
                       "stop:1 rgba(240,138,36,200));border-radius:4px;}"
                       "QLabel{color:#ffffff;font-size:14px;font-weight:bold;}"));
  lit_ = true;
  text_->setText(item.text);
  picture_->setPixmap(item.picture.isNull()
                          ? QPixmap()
                          : item.picture.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  shown_->start();
}
