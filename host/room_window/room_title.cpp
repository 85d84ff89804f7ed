/*
 * Lays the labels and buttons out in one row and passes clicks on as signals, keeping no state
 * beyond what the widgets themselves hold. Callers push texts and the favourite state in through
 * the setters. The caption before the anchor's name has no member of its own: the setters find it
 * by its object name, so that name has to stay the same in the constructor and in both of them.
 */
#include "room_title.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The style is wrapped in a QLabel rule because a second rule for tips follows it; bare
// declarations could not stand beside one. The text can be selected with the mouse for copying.
QLabel* plainLabel(QWidget* parent, const char* name, const char* style) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The label's colours are its own: its tips keep dark text on a light ground.
  label->setStyleSheet(QStringLiteral("QLabel{") + QLatin1String(style) +
                       QStringLiteral("}QToolTip{color:#1f2d3d;background:#fffbe6;border:1px solid #d9a441;"
                                      "font-size:12px;font-weight:normal;padding:3px;}"));
  return label;
}

}  // namespace

RoomTitle::RoomTitle(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("roomTitle"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#roomTitle{background:#2b3a55;}"));
  name_ = plainLabel(this, "lbl_roomName", "color:#ffffff;font-size:18px;font-weight:bold;");
  shortId_ = plainLabel(this, "lbl_roomShortId", "color:#c8d3e6;font-size:13px;");
  anchor_ = plainLabel(this, "lbl_roomAnchor", "color:#ffd27a;font-size:13px;");
  ownLevel_ = plainLabel(this, "lbl_myLevel",
                         "color:#ffd27a;font-size:12px;font-weight:bold;border:1px solid #d9a441;"
                         "border-radius:8px;padding:1px 8px;");
  // Hidden until setOwnLevel has a level to show, so no empty frame appears.
  ownLevel_->hide();
  auto* share = new QPushButton(QStringLiteral("分享"), this);
  share->setObjectName(QStringLiteral("btn_share"));
  favourite_ = new QPushButton(QStringLiteral("收藏"), this);
  favourite_->setObjectName(QStringLiteral("btn_favourite"));
  favourite_->setCheckable(true);
  const QString buttons = QStringLiteral(
      "QPushButton{color:#ffffff;background:#3f5580;border:1px solid #5b77ad;border-radius:3px;padding:3px 12px;}"
      "QPushButton:checked{background:#d9822b;border-color:#f0a050;}");
  share->setStyleSheet(buttons);
  favourite_->setStyleSheet(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->setSpacing(10);
  layout->addWidget(name_);
  layout->addWidget(shortId_);
  layout->addSpacing(12);
  layout->addWidget(plainLabel(this, "lbl_anchorCaption", "color:#c8d3e6;font-size:13px;"));
  layout->addWidget(anchor_);
  layout->addStretch(1);
  layout->addWidget(ownLevel_);
  layout->addWidget(share);
  layout->addWidget(favourite_);

  connect(share, &QPushButton::clicked, this, &RoomTitle::sig_shareClicked);
  // clicked carries the state after the press, and setChecked does not emit it, so setFavourite
  // cannot come back here as a request of the user's.
  connect(favourite_, &QPushButton::clicked, this, &RoomTitle::sig_favouriteClicked);
}

void RoomTitle::setChannel(const QString& name, const QString& number) {
  name_->setText(name);
  shortId_->setText(number);
}

void RoomTitle::setAnchor(const QString& name) {
  // Without an anchor the caption goes as well, rather than standing before an empty name.
  findChild<QLabel*>(QStringLiteral("lbl_anchorCaption"))->setText(name.isEmpty() ? QString() : QStringLiteral("主播"));
  anchor_->setText(name);
}

void RoomTitle::setAnchorTip(const QString& tip) {
  anchor_->setToolTip(tip);
  findChild<QLabel*>(QStringLiteral("lbl_anchorCaption"))->setToolTip(tip);
}

void RoomTitle::setOwnLevel(int level, const QString& tip) {
  ownLevel_->setText(QStringLiteral("Lv%1").arg(level));
  ownLevel_->setToolTip(tip);
  ownLevel_->show();
}

// A press flips the check mark by itself but not the caption; the caption changes here, so call
// this once the outcome is known, also to turn a failed press back.
void RoomTitle::setFavourite(bool favourite) {
  favourite_->setChecked(favourite);
  favourite_->setText(favourite ? QStringLiteral("已收藏") : QStringLiteral("收藏"));
}

bool RoomTitle::isFavourite() const { return favourite_->isChecked(); }

void RoomTitle::addMenu(QMenu* menu) {
  auto* button = new QPushButton(QStringLiteral("菜单"), this);
  button->setObjectName(QStringLiteral("btn_roomMenu"));
  // Takes the favourite button's style so that the row looks alike, and hides the arrow Qt draws
  // on a button with a menu.
  button->setStyleSheet(favourite_->styleSheet() + QStringLiteral("QPushButton::menu-indicator{width:0;}"));
  // The button does not take ownership: the menu has to be kept and deleted by its owner.
  button->setMenu(menu);
  layout()->addWidget(button);
}
