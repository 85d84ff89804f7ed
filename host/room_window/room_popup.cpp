#include "room_popup.h"

#include "beside_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

RoomPopup::RoomPopup(const QString& title, QWidget* parent) : QWidget(parent, Qt::Popup) {
  setAttribute(Qt::WA_StyledBackground);
  setWindowTitle(title);
  // Without a frame of the desktop's, its own edge tells it from the room under it.
  setStyleSheet(
      QStringLiteral("RoomPopup{background:#ffffff;border:1px solid #8a97ad;}"
                     "#popupTitle{background:#2b3a55;}"
                     "#popupTitle QLabel#lbl_popupTitle{color:#ffffff;font-size:13px;font-weight:bold;}"
                     "#btn_closePopup{color:#ffffff;background:transparent;border:none;font-size:16px;"
                     "padding:0 6px;}"
                     "#btn_closePopup:hover{background:#c0392b;}"));
  auto* band = new QWidget(this);
  band->setObjectName(QStringLiteral("popupTitle"));
  band->setAttribute(Qt::WA_StyledBackground);
  auto* caption = new QLabel(band);
  caption->setObjectName(QStringLiteral("lbl_popupTitle"));
  caption->setTextFormat(Qt::PlainText);
  caption->setText(title);
  auto* close = new QToolButton(band);
  close->setObjectName(QStringLiteral("btn_closePopup"));
  close->setText(QStringLiteral("×"));
  close->setToolTip(QStringLiteral("关闭"));
  close->setCursor(Qt::PointingHandCursor);
  connect(close, &QToolButton::clicked, this, &QWidget::close);
  auto* bandLayout = new QHBoxLayout(band);
  bandLayout->setContentsMargins(10, 4, 4, 4);
  bandLayout->addWidget(caption, 1);
  bandLayout->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  layout->addWidget(band);
  body_ = new QVBoxLayout;
  // Its own spacing: a nested layout would take the outer one's, none.
  body_->setSpacing(6);
  layout->addLayout(body_, 1);
}

void RoomPopup::open(const QWidget* column) {
  column_ = column;
  if (!isVisible()) placeBeside(this, column);
  show();
  raise();
}

void RoomPopup::keyPressEvent(QKeyEvent* event) {
  // Whichever of its parts has the focus: they leave Escape to the window.
  if (event->matches(QKeySequence::Cancel)) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void RoomPopup::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A card filled in once the user's card arrives is taller: placed again, still whole and clear.
  if (isVisible() && column_ != nullptr) placeBeside(this, column_);
}
