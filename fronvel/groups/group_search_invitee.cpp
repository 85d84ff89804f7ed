/*
 * Shows friends in a popup list to pick from, and a small row widget for one picked. addFriend()
 * stores the whole friend record in the item; the delegate reads it back to paint, and a mouse
 * press sends the same record out through sig_selFriend. The popup passes that signal on and hides
 * itself. Painting and picking both depend on the record under one role, so a row without it shows
 * at most a background and picks nothing.
 */
#include "fronvel/groups/group_search_invitee.h"

#include "dorvant/records/skin_data.h"
#include "gearbin/common_fun.h"
#include "gearbin/pixmap_notifier.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/skin_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

const QColor kDefaultFill(QStringLiteral("#E8D2DD"));
constexpr int kHead = 22;

}  // namespace

// --- A chosen friend's row --------------------------------------------------------------------

GroupInviteFriendsItem::GroupInviteFriendsItem(QWidget* parent)
    : QWidget(parent), head_(new QLabel(this)), name_(new QLabel(this)) {
  setObjectName(QStringLiteral("GroupInviteFriendsItem"));
  resize(192, 30);
  setFixedHeight(30);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(5);
  row->setContentsMargins(10, 0, 0, 0);
  head_->setObjectName(QStringLiteral("label_friendHead"));
  head_->setFixedSize(20, 20);
  // Any picture is stretched to the label's 20 by 20, whatever its own size.
  head_->setScaledContents(true);
  name_->setObjectName(QStringLiteral("label_friendName"));
  name_->setTextFormat(Qt::PlainText);
  row->addWidget(head_);
  row->addWidget(name_);
  row->addSpacerItem(new QSpacerItem(149, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void GroupInviteFriendsItem::setFriendName(const QString& name) { name_->setText(name); }

void GroupInviteFriendsItem::setHeadPixmap(const QPixmap& picture) {
  // A null picture falls back to the default head, so the row is never without one.
  head_->setPixmap(picture.isNull() ? CommonFun::GetUserSysIcon(0) : picture);
}

// --- The popup's rows -------------------------------------------------------------------------

GroupSearchInviteeDelegate::GroupSearchInviteeDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_hoverColor(kDefaultFill), m_selectColor(kDefaultFill) {
  // The signal reports only later changes, so a skin already in force is applied here first.
  if (SkinView::instance()->hasCurrentSkin())
    slot_skinChanged(QVariant::fromValue(SkinView::instance()->getCurrentSkin()));
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this,
          &GroupSearchInviteeDelegate::slot_skinChanged);
}

void GroupSearchInviteeDelegate::slot_skinChanged(QVariant vskindata) {
  if (!vskindata.canConvert<SkinData>()) return;
  const SkinData skin = vskindata.value<SkinData>();
  // Each colour is checked on its own: a skin that gives only a valid hover colour changes that
  // one and leaves the selection colour as it was.
  if (skin.getBgHoverColor().isValid()) m_hoverColor = skin.getBgHoverColor();
  if (skin.getBgSelColor().isValid()) m_selectColor = skin.getBgSelColor();
}

// A selected row takes the hover colour and a pointed-at one the selection colour: the pairing
// the client has always shown.
void GroupSearchInviteeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  painter->save();
  // Selection is tested first, so a row both selected and pointed at is painted as selected.
  if (option.state & QStyle::State_Selected)
    painter->fillRect(option.rect, m_hoverColor);
  else if (option.state & QStyle::State_MouseOver)
    painter->fillRect(option.rect, m_selectColor);
  const QVariant record = index.data(Qt::DecorationRole);
  // Only an exact FriendSelfInfo is painted. The early return needs its own restore() to match the
  // save() above.
  if (record.userType() != qMetaTypeId<FriendSelfInfo>()) {
    painter->restore();
    return;
  }
  const FriendSelfInfo info = record.value<FriendSelfInfo>();
  const QRect& row = option.rect;
  const int x = row.left() + 10;
  const int y = row.top();
  // The default head stands in for a picture not at hand, so the state shows all the same.
  QPixmap head = CommonFun::downloadPixmap(info.headUrl, CommonFun::HeadPicture, nullptr);
  if (head.isNull()) head = CommonFun::GetUserSysIcon(0);
  head = head.scaled(kHead, kHead, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  // Greying comes before the state mark is drawn, so the mark keeps its colours.
  if (!friend_rows::shownOnline(info.onlineState)) CommonFun::setImageGray(head);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawPixmap(QRect(x, y, kHead, kHead), head);
  const QString mark = friend_rows::stateBadge(info.onlineState);
  if (!mark.isEmpty()) painter->drawPixmap(QPoint(x + 6, y + 6), QPixmap(mark));
  QFont font = painter->font();
  font.setPointSize(12);
  painter->setFont(font);
  painter->setPen(QColor(QStringLiteral("#1c1c1c")));
  const int left = row.left() + 37;
  // For a row at left 0 and 169 wide, the text starts at 37, five pixels after the head, and gets
  // 169 - 37 - 10 = 122 pixels. A longer name is cut with an ellipsis.
  const QRect box(left, y, row.width() - left - 10, 25);
  // The remark name wins; the nickname is used only when there is none.
  const QString text = info.remarkName.isEmpty() ? info.nickName : info.remarkName;
  painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                    painter->fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
  painter->restore();
}

// --- The popup --------------------------------------------------------------------------------

GroupSearchInviteeView::GroupSearchInviteeView(QWidget* parent)
    : QListView(parent), model_(new QStandardItemModel(this)) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setItemDelegateForColumn(0, new GroupSearchInviteeDelegate(this));
  setModel(model_);
  // paint() uses the default head while a picture is not at hand, so the rows are repainted when
  // one arrives. The viewport is what gets painted, and as the connection's context it ends the
  // connection when it is destroyed.
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, viewport(), [this] { viewport()->update(); });
}

void GroupSearchInviteeView::addFriend(const FriendSelfInfo& friendInfo) {
  auto* item = new QStandardItem(QString::number(friendInfo.friendId));
  // The decoration role holds the record, not an icon. paint() and mousePressEvent() read this
  // same role, so all three must change together. Nothing checks for duplicates: a friend added
  // twice gets two rows.
  item->setData(QVariant::fromValue(friendInfo), Qt::DecorationRole);
  // The height equals kHead, so the head fills its row from top to bottom.
  item->setSizeHint(QSize(423, 22));
  model_->appendRow(item);
}

void GroupSearchInviteeView::clearFriends() { model_->clear(); }

void GroupSearchInviteeView::mousePressEvent(QMouseEvent* event) {
  // A press below the last row gives an invalid index and so an empty variant, which fails the
  // type test, and no signal is sent.
  const QVariant record = indexAt(event->pos()).data(Qt::DecorationRole);
  // The signal goes out before the base class handles the press, so a directly connected receiver
  // must not delete this view; hiding it, as the popup does, is fine.
  if (record.userType() == qMetaTypeId<FriendSelfInfo>()) emit sig_selFriend(record.value<FriendSelfInfo>());
  QListView::mousePressEvent(event);
}

GroupSearchInvitee::GroupSearchInvitee(QWidget* parent)
    : QWidget(parent), m_lvFriendList(new GroupSearchInviteeView(this)) {
  setObjectName(QStringLiteral("GroupSearchInvitee"));
  resize(169, 69);
  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  m_lvFriendList->setObjectName(QStringLiteral("m_lvFriendList"));
  m_lvFriendList->setStyleSheet(QStringLiteral("QListView\n{\n\tborder:none;\n}"));
  column->addWidget(m_lvFriendList);
  connect(m_lvFriendList, &GroupSearchInviteeView::sig_selFriend, this, &GroupSearchInvitee::slot_selFriend);
}

void GroupSearchInvitee::slot_selFriend(FriendSelfInfo friendInfo) {
  emit sig_selFriend(friendInfo);
  // Hiding keeps the popup and its rows for the next use; the rows stay until clearFriends() is
  // called.
  hide();
}
