/*
 * Lays a strip over the top of another widget, fills it with one text and picture and hides it
 * when a timer runs out. The covered widget is the parent: it must not be null, it deletes the
 * banner with itself, and its resizes reach place() through an event filter.
 */
#include "room_banner.h"

#include "dorvant/thread_check.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {

constexpr int kHeight = 38;
constexpr int kMargin = 8;

}  // namespace

RoomBanner::RoomBanner(QWidget* over) : QWidget(over) {
  setObjectName(QStringLiteral("roomBanner"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      QStringLiteral("#roomBanner{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 rgba(217,79,134,220),"
                     "stop:1 rgba(240,138,36,200));border-radius:4px;}"
                     "QLabel{color:#ffffff;font-size:14px;font-weight:bold;background:transparent;}"));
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
  connect(shown_, &QTimer::timeout, this, &QWidget::hide);
  // A child is not told when its parent changes size, so the parent's events are watched.
  over->installEventFilter(this);
  place();
  hide();
}

void RoomBanner::announce(const QString& text, const QPixmap& picture) {
  VY_ASSERT_THREAD(thread());
  text_->setText(text);
  picture_->setPixmap(
      picture.isNull() ? QPixmap() : picture.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  place();
  show();
  raise();
  // Starting a running timer begins it anew: a second announcement after 3 seconds stays until
  // second 7.
  shown_->start();
}

bool RoomBanner::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

// A parent 300 wide gives 284; one narrower than both margins gives 0, not a negative width.
void RoomBanner::place() { setGeometry(kMargin, kMargin, qMax(0, parentWidget()->width() - 2 * kMargin), kHeight); }
