/*
 * Builds a row of checkable gift buttons from the catalogue and sends the checked gift in the
 * chosen number. The button group holds the choice under the gift's own id, so one id both finds
 * the button a picture belongs to and names the gift to send. Each catalogue update rebuilds the
 * row. Pictures not loaded yet wait in pictures_, which a timer goes through until it is empty.
 */
#include "gift_bar.h"

#include "stagery/gift_area_view.h"
#include "stagery/gift_table_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kCoins = 1;  // the currency gifts are paid in
constexpr int kIconSize = 32;

// A gift whose picture has not come yet: a soft round placeholder.
QPixmap waitingPicture() {
  QPixmap picture(kIconSize, kIconSize);
  // A new pixmap's content is undefined; without the fill the corners around the circle could show
  // garbage.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xdd, 0xe3, 0xee));
  painter.drawEllipse(QRectF(3, 3, kIconSize - 6, kIconSize - 6));
  return picture;
}

}  // namespace

GiftBar::GiftBar(GiftTableView* catalogue, GiftAreaView* gifts, QWidget* parent)
    : QWidget(parent), catalogue_(catalogue), gifts_(gifts) {
  setObjectName(QStringLiteral("giftBar"));
  // A QWidget subclass does not paint a style sheet's background or border by itself; this
  // attribute makes it do so.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral(
      "#giftBar{background:rgba(255,255,255,215);border:1px solid #d5dbe5;border-radius:4px;}"
      "QToolButton{border:1px solid transparent;border-radius:4px;padding:2px;color:#2b3a55;font-size:11px;}"
      "QToolButton:checked{border-color:#e0679a;background:#fdeef4;}"
      "QPushButton{border:1px solid #b9c3d6;border-radius:3px;padding:3px 10px;background:#ffffff;}"
      "#btn_sendGift{background:#e0679a;border-color:#c9477c;color:#ffffff;font-weight:bold;}"
      "#btn_heart{color:#e23c5b;font-weight:bold;}"
      "#btn_redPacket{background:#d9432f;border-color:#b8321f;color:#ffe9a8;font-weight:bold;}"));
  choice_ = new QButtonGroup(this);
  choice_->setExclusive(true);
  count_ = new QComboBox(this);
  count_->setObjectName(QStringLiteral("cmb_giftCount"));
  // The number is stored as item data as well, so sendGift reads it without parsing the shown
  // text.
  for (const int count : {1, 10, 99, 520}) count_->addItem(QString::number(count), count);
  auto* send = new QPushButton(QStringLiteral("赠送"), this);
  send->setObjectName(QStringLiteral("btn_sendGift"));
  tip_ = new QLabel(this);
  tip_->setObjectName(QStringLiteral("lbl_giftTip"));
  tip_->setTextFormat(Qt::PlainText);
  tip_->setStyleSheet(QStringLiteral("color:#d9432f;"));
  auto* heart = new QPushButton(QStringLiteral("♥ 点心"), this);
  heart->setObjectName(QStringLiteral("btn_heart"));
  hearts_ = new QLabel(this);
  hearts_->setObjectName(QStringLiteral("lbl_heartCount"));
  hearts_->setTextFormat(Qt::PlainText);
  hearts_->setStyleSheet(QStringLiteral("color:#e23c5b;"));
  auto* redPacket = new QPushButton(QStringLiteral("发红包"), this);
  redPacket->setObjectName(QStringLiteral("btn_redPacket"));

  // The gifts have a nested layout of their own, so a rebuild adds buttons ahead of the stretch
  // and leaves the fixed controls where they are.
  giftRow_ = new QHBoxLayout;
  giftRow_->setSpacing(2);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->addLayout(giftRow_);
  layout->addStretch(1);
  layout->addWidget(tip_);
  layout->addWidget(count_);
  layout->addWidget(send);
  layout->addSpacing(12);
  layout->addWidget(heart);
  layout->addWidget(hearts_);
  layout->addSpacing(12);
  layout->addWidget(redPacket);

  pictureCheck_ = new QTimer(this);
  pictureCheck_->setInterval(1000);
  // A picture's arrival is noticed only by trying to load its file, hence a try each second while
  // some are missing.
  connect(pictureCheck_, &QTimer::timeout, this, [this] {
    if (showPictures()) pictureCheck_->stop();
  });
  tipEnd_ = new QTimer(this);
  tipEnd_->setSingleShot(true);
  tipEnd_->setInterval(3000);
  connect(tipEnd_, &QTimer::timeout, tip_, &QLabel::clear);
  connect(send, &QPushButton::clicked, this, &GiftBar::sendGift);
  connect(heart, &QPushButton::clicked, this, &GiftBar::sig_heartClicked);
  connect(redPacket, &QPushButton::clicked, this, &GiftBar::sig_redPacketClicked);
  connect(catalogue_, &GiftTableView::sig_updateGiftInfo, this, &GiftBar::showCatalogue);
  connect(gifts_, &GiftAreaView::sig_noMoney, this, &GiftBar::showNoMoney);
  // A catalogue that was filled before the connection above would not be announced again, so the
  // first row is built directly.
  showCatalogue();
}

void GiftBar::showCatalogue() {
  // Deleting a button also takes it out of the group and the layout. The loop stays valid because
  // buttons() returns a list of its own.
  for (QAbstractButton* button : choice_->buttons()) delete button;
  pictures_.clear();
  QMap<int, GiftInfo> catalogue;
  catalogue_->getGiftInfoMap(catalogue);
  for (const GiftInfo& gift : catalogue) {
    // The earlier of a gift id given twice; an id no gift can be sent by is left out.
    if (gift.id <= 0 || choice_->button(gift.id)) continue;
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btn_gift_%1").arg(gift.id));
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setIcon(waitingPicture());
    button->setText(gift.name + QLatin1Char('\n') + gift.price + QStringLiteral("币"));
    button->setToolTip(gift.desc);
    // QButtonGroup takes -1 as a request to pick an id itself; the check above lets only positive
    // ids through, so button id and gift id stay equal.
    choice_->addButton(button, gift.id);
    giftRow_->addWidget(button);
    pictures_.insert(gift.id, gift.picLocalPath);
  }
  // One gift is checked from the start, so the send button works without a pick. After a rebuild
  // the choice falls back to the first gift.
  if (!choice_->buttons().isEmpty()) choice_->buttons().first()->setChecked(true);
  // Pictures already on disk appear at once; the timer starts only if some are still missing.
  if (!showPictures()) pictureCheck_->start();
}

bool GiftBar::showPictures() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    // A file that is missing or cannot be decoded gives a null pixmap, and its entry stays for the
    // next try.
    const QPixmap picture(it.value());
    QAbstractButton* button = choice_->button(it.key());
    if (it.value().isEmpty() || button == nullptr) {
      it = pictures_.erase(it);  // a picture with no plain name never comes
    } else if (!picture.isNull()) {
      button->setIcon(picture.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
      // erase returns the following entry, so the iterator is advanced by hand only in the branch
      // that keeps one.
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
  return pictures_.isEmpty();
}

void GiftBar::sendGift() {
  const int gift = choice_->checkedId();
  // checkedId gives -1 when nothing is checked, as with an empty catalogue.
  if (gift == -1) return;
  // With gift 7 checked and 99 chosen, the request carries "7", 99 and kCoins.
  gifts_->brushGiftRequest(QString::number(gift), count_->currentData().toInt(), kCoins);
}

void GiftBar::setHeartsLeft(int hearts) { hearts_->setText(QString::number(hearts)); }

void GiftBar::showNoMoney() {
  tip_->setText(QStringLiteral("余额不足"));
  // Starting a running timer begins its 3 seconds anew: a second refusal after 2 seconds keeps the
  // tip until the fifth.
  tipEnd_->start();
}
