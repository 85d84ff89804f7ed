/*
 * Draws the rows of the channel tree straight from the record each index carries. The type of that
 * record decides the kind of row: a string is a section, a CHANLLISTCELLINFO is a channel. The
 * colours come from the skin, once at construction and again on each skin signal, and paint fills
 * the background with them before the contents go on top. Positions within a channel row are
 * worked out from left to right, each part moving x on for the next.
 */
#include "fronvel/pages/main_channel_delegate.h"

#include "fronvel/pages/main_channel_tree.h"
#include "fronvel/pages/page_texts.h"
#include "gearbin/common_fun.h"
#include "paneva/current_user_info_view.h"
#include "poolrix/shared_view_sig_sender.h"
#include "service_records/room_datas_def.h"
#include "stagery/skin_view.h"

#include <QPainter>

namespace {

constexpr int kPictureSize = 50;

void setTextLook(QPainter* painter) {
  QFont font = painter->font();
  font.setPointSize(10);
  painter->setFont(font);
  painter->setPen(QColor(QStringLiteral("#1c1c1c")));
}

// Writes a number left at (x, y) in a box as wide as its text; returns that width.
int drawNumber(QPainter* painter, int x, int y, const QString& text) {
  const int width = painter->fontMetrics().horizontalAdvance(text);
  painter->drawText(QRect(x, y, width, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
  return width;
}

}  // namespace

MainChannelDelegate::MainChannelDelegate(QObject* parent)
    : QStyledItemDelegate(parent), user_(new CurrentUserInfoView(nullptr)) {
  // The signal reports only later changes, so a skin that is already set has to be applied here.
  if (SkinView::instance()->hasCurrentSkin())
    slot_skinChanged(QVariant::fromValue(SkinView::instance()->getCurrentSkin()));
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this,
          &MainChannelDelegate::slot_skinChanged);
  pictures_.repaintViewOf(this);
}

// The view object was made without a parent, so the delegate has to dispose of it itself.
MainChannelDelegate::~MainChannelDelegate() { user_->deleteLater(); }

// A colour the skin leaves invalid keeps its former value, and a payload that is not a SkinData
// changes nothing. The new colours show when the rows are next painted.
void MainChannelDelegate::slot_skinChanged(QVariant vskindata) {
  if (!vskindata.canConvert<SkinData>()) return;
  const SkinData skin = vskindata.value<SkinData>();
  if (skin.getBgHoverColor().isValid()) hover_ = skin.getBgHoverColor();
  if (skin.getBgSelColor().isValid()) selected_ = skin.getBgSelColor();
}

void MainChannelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The view uses one painter for many rows; save and restore keep this row's font, pen and hints
  // from reaching the next. An early return in between would break the pair.
  painter->save();
  painter->setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
  const QVariant record = index.data(MainChannelTree::kRecordRole);
  // A record of any other type leaves the row blank.
  if (record.userType() == QMetaType::QString) {
    if (option.state & QStyle::State_MouseOver) painter->fillRect(option.rect, hover_);
    paintRoot(painter, option.rect, record.toString(), index.data(MainChannelTree::kExpandedRole).toBool());
  } else if (record.userType() == qMetaTypeId<CHANLLISTCELLINFO>()) {
    // Selection wins over hover when a row has both; section rows show hover only.
    if (option.state & QStyle::State_Selected)
      painter->fillRect(option.rect, selected_);
    else if (option.state & QStyle::State_MouseOver)
      painter->fillRect(option.rect, hover_);
    paintChannel(painter, option.rect, record.value<CHANLLISTCELLINFO>());
  }
  painter->restore();
}

void MainChannelDelegate::paintRoot(QPainter* painter, const QRect& r, const QString& name, bool expanded) const {
  const QPixmap arrow(expanded ? QStringLiteral(":/mainbody/Resources/mainbody/Varraw.png")
                               : QStringLiteral(":/mainbody/Resources/mainbody/Harraw.png"));
  if (!arrow.isNull()) painter->drawPixmap(QRect(r.x() + 5, r.y() + 8, 14, 14), arrow);
  setTextLook(painter);
  painter->drawText(QRect(r.x() + 24, r.y() + 8, r.width() - (r.x() + 24) - 10, 14), Qt::AlignLeft | Qt::AlignVCenter,
                    name);
}

void MainChannelDelegate::paintChannel(QPainter* painter, const QRect& r, const CHANLLISTCELLINFO& channel) const {
  const int x0 = r.x();
  const int y0 = r.y();
  RowPictures::Look look;
  look.size = QSize(kPictureSize, kPictureSize);
  look.aspect = Qt::IgnoreAspectRatio;
  const QString pictureName = channel.headerPicId.isEmpty() ? QString::number(channel.iconId) : channel.headerPicId;
  const QPixmap picture = pictures_.picture(pictureName, CommonFun::ChannelPicture, look);
  // While there is no picture its square stays empty, and the texts keep their places.
  if (!picture.isNull()) painter->drawPixmap(QRect(x0 + leftMargin_, y0 + 5, kPictureSize, kPictureSize), picture);

  int x = x0 + leftMargin_ + kPictureSize;
  int y = y0 + 5;
  // A negative level means no badge. Zero is a level and asks for one.
  if (channel.vestLevel >= 0) {
    const QPixmap vest(CommonFun::GetMaJiaState(channel.vestLevel, user_->getCurUserGender()));
    if (!vest.isNull()) {
      painter->drawPixmap(QRect(x + 5, y, 16, 16), vest);
      x += 21;
    }
  }
  const QString text = page_texts::hasRemark(channel.remark) ? channel.remark : channel.channelName;
  setTextLook(painter);
  if (!text.isEmpty()) {
    // With the row at x 0, the picture ends at 10 + 50 = 60. Without a badge the name starts at
    // 65. A badge covers 65 to 81 and moves x to 81, so the name starts at 91. If the badge's
    // picture is missing, x stays 60 and the name starts at 70.
    const int left = x + (channel.vestLevel < 0 ? 5 : 10);
    const int width = r.width() - left;
    painter->drawText(QRect(left, y - 2, width, 18), Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, width));
  }

  // The second line starts afresh at 65, whatever the badge did to x above.
  x = x0 + leftMargin_ + 55;
  y = y0 + 29;
  const QPixmap roomId(QStringLiteral(":/mainbody/Resources/mainbody/RoomId.png"));
  if (!roomId.isNull()) painter->drawPixmap(QRect(x, y, 16, 16), roomId);
  x += 21;
  // The offsets 29, 27 and 31 go with heights 16, 18 and 12, which puts the middles of icon, text
  // and online icon within a pixel of each other.
  y -= 2;
  if (channel.channelId > 0) {
    const QString number = CommonFun::roomNumber(channel.channelId, channel.shortId);
    const int written = drawNumber(painter, x, y, number);
    // The online icon follows the number's real width: a number 40 pixels wide starting at 86 puts
    // the icon at 136 and the count at 153.
    x += written + 10;
  } else {
    x += 10;
  }
  y += 4;
  const QPixmap online(QStringLiteral(":/mainbody/Resources/mainbody/OnlineNum.png"));
  if (!online.isNull()) painter->drawPixmap(QRect(x, y, 12, 12), online);
  x += 17;
  y -= 4;
  // Zero is written as a count; a negative one leaves only the icon.
  if (channel.onlineCount >= 0) drawNumber(painter, x, y, QString::number(channel.onlineCount));
}
