/*
 * Each row is drawn from the record the model holds under MainFriendTree::kRecordRole. paint looks
 * at the type of that record, fills the background by the row's state and passes the record to
 * paintCrow or paintFriend. Both send their text through drawLine, so names, counts and signatures
 * share one font size and colour. The background colours are members that slot_skinChanged
 * overwrites, and later paints use whatever they hold then.
 */
#include "fronvel/pages/main_friend_delegate.h"

#include "fronvel/pages/friend_records.h"
#include "fronvel/pages/main_friend_tree.h"
#include "gearbin/common_fun.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/skin_view.h"

#include <QPainter>

namespace {

constexpr int kHeadSize = 50;

// The font goes onto the painter before its metrics are read, so the text is cut for the size it
// is really drawn in.
void drawLine(QPainter* painter, const QRect& box, const QString& text) {
  QFont font = painter->font();
  font.setPointSize(10);
  painter->setFont(font);
  painter->setPen(QColor(QStringLiteral("#1c1c1c")));
  const QString elided = painter->fontMetrics().elidedText(text, Qt::ElideRight, box.width());
  painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, elided);
}

}  // namespace

MainFriendDelegate::MainFriendDelegate(QObject* parent) : QStyledItemDelegate(parent) {
  // The signal connected below tells only of later changes, so a skin already in force has to be
  // applied here.
  if (SkinView::instance()->hasCurrentSkin())
    slot_skinChanged(QVariant::fromValue(SkinView::instance()->getCurrentSkin()));
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this,
          &MainFriendDelegate::slot_skinChanged);
  pictures_.repaintViewOf(this);
}

void MainFriendDelegate::slot_skinChanged(QVariant vskindata) {
  if (!vskindata.canConvert<SkinData>()) return;
  const SkinData skin = vskindata.value<SkinData>();
  // A colour the skin leaves invalid keeps its former value. A valid hover colour replaces both
  // hover colours, so branches and friends then look alike under the mouse.
  if (skin.getBgHoverColor().isValid()) friendHover_ = crowHover_ = skin.getBgHoverColor();
  if (skin.getBgSelColor().isValid()) selected_ = skin.getBgSelColor();
}

void MainFriendDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  painter->setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
  // A row whose record is of neither type is left unpainted.
  const QVariant record = index.data(MainFriendTree::kRecordRole);
  if (record.userType() == qMetaTypeId<FriendRootInfo>()) {
    if (option.state & QStyle::State_MouseOver) painter->fillRect(option.rect, crowHover_);
    paintCrow(painter, option.rect, record.value<FriendRootInfo>(), index.data(MainFriendTree::kExpandedRole).toBool());
  } else if (record.userType() == qMetaTypeId<FriendSelfInfo>()) {
    // Selection is tested first, so a selected friend keeps that colour under the mouse.
    if (option.state & QStyle::State_Selected)
      painter->fillRect(option.rect, selected_);
    else if (option.state & QStyle::State_MouseOver)
      painter->fillRect(option.rect, friendHover_);
    paintFriend(painter, option.rect, record.value<FriendSelfInfo>());
  }
  painter->restore();
}

void MainFriendDelegate::paintCrow(QPainter* painter, const QRect& r, const FriendRootInfo& crow, bool expanded) const {
  const QPixmap arrow(expanded ? QStringLiteral(":/mainbody/Resources/mainbody/Varraw.png")
                               : QStringLiteral(":/mainbody/Resources/mainbody/Harraw.png"));
  if (!arrow.isNull()) painter->drawPixmap(QRect(r.x() + 5, r.y() + 8, 14, 14), arrow);
  // With r.x() at 0 and a row 300 wide, the text gets 266 pixels, from 24 to 290, which leaves a
  // margin of 10.
  const int width = r.width() - (r.x() + 24 + 10);
  drawLine(painter, QRect(r.x() + 24, r.y() + 8, width, 14),
           QStringLiteral("%1(%2/%3)").arg(crow.crowName).arg(crow.onlineCount).arg(crow.totalCount));
}

void MainFriendDelegate::paintFriend(QPainter* painter, const QRect& r, const FriendSelfInfo& info) const {
  int x = r.x() + 10;
  const int y = r.y() + 5;
  RowPictures::Look look;
  look.size = QSize(kHeadSize, kHeadSize);
  look.grey = !friend_rows::shownOnline(info.onlineState);
  // Without a picture of his own (or before it arrives) a friend has the default head, so his
  // state shows all the same.
  const QPixmap head = pictures_.picture(info.headUrl, CommonFun::HeadPicture, look, CommonFun::GetUserSysIcon(0));
  painter->drawPixmap(QRect(x, y, kHeadSize, kHeadSize), head);
  const QString badge = friend_rows::stateBadge(info.onlineState);
  // The offset of 34 leaves 16 of the head's 50 pixels, so the badge starts in its lower right
  // corner.
  if (!badge.isEmpty()) painter->drawPixmap(QPoint(x + 34, y + 34), QPixmap(badge));
  x = r.x() + 65;
  // x is already 65 here: a row 300 wide starting at 0 gives the text 225 pixels, again ending at
  // 290.
  const int width = r.width() - (x + 10);
  drawLine(painter, QRect(x, y, width, 25), friend_rows::shownName(info));
  drawLine(painter, QRect(x, y + 30, width, 20), info.signature);
}
