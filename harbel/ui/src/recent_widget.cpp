/*
 * Shows the recent channels in a frameless popup. The HTTP manager's signal delivers a list of
 * records, the list view rebuilds its model from it, and the delegate paints each row from the
 * record kept in the model item. Two item roles tie these parts together: one holds the bare
 * channel id that a click needs, the other the whole record that painting needs. A click sends the
 * id as a text message through the local socket manager. The popup hides itself once its window is
 * no longer the active one.
 */
#include "harbel/recent_widget.h"

#include "harbel/common_fun.h"
#include "harbel/http_mgr.h"
#include "harbel/local_socket_mgr.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOption>
#include <QThread>
#include <QVBoxLayout>

namespace harbel {

namespace {

const QString kDefaultPicture = QStringLiteral(":/Harbel/pic_nor");

// Gives back a null pixmap when the file can't be loaded, which callers test for; checking first
// also avoids Qt's warning about scaling a null pixmap. The aspect ratio is dropped, so a 100x60
// picture is squeezed to 50x50.
QPixmap fiftySquare(const QString& path) {
  const QPixmap picture(path);
  return picture.isNull() ? QPixmap() : picture.scaled(50, 50, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A picture path takes precedence over the icon id. If that path fails to load, the row falls back
// to the default picture and the icon id is not tried. Zero counts as a usable icon id; only
// negative values mean none.
QPixmap rowPicture(const CHANNEL_INFO& channel) {
  if (!channel.picPath.isEmpty()) {
    const QPixmap own = fiftySquare(channel.picPath);
    return own.isNull() ? fiftySquare(kDefaultPicture) : own;
  }
  if (channel.iconId < 0) return fiftySquare(kDefaultPicture);
  return CommonFun::getRoomSysHead(channel.iconId);
}

// The 12px margins above and below the vertical groove leave room for the 10px arrow buttons,
// which are positioned against the margin area.
const char* kListStyle =
    "QListView { border: none; }"
    "QScrollBar:vertical { border: none; width: 8px; margin: 12px 0 12px 0; background: transparent; }"
    "QScrollBar:vertical:hover { width: 8px; background: rgb(209, 209, 209); border-radius: 4px; }"
    "QScrollBar::handle:vertical { background: rgb(192,195,199); border-radius: 4px; width: 8px; min-height: 40px; }"
    "QScrollBar::handle:vertical:hover { background: rgb(107,109,111); }"
    "QScrollBar::add-line:vertical { background: transparent; height: 10px; subcontrol-position: bottom;"
    " subcontrol-origin: margin; }"
    "QScrollBar::sub-line:vertical { background: transparent; height: 10px; subcontrol-position: top;"
    " subcontrol-origin: margin; }"
    "QScrollBar::up-arrow:vertical { width: 10px; height: 5px; border-image: url(:/arrow_up.png); }"
    "QScrollBar::down-arrow:vertical { width: 10px; height: 5px; border-image: url(:/arrow_down.png); }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"
    "QScrollBar:horizontal { border: none; height: 8px; background: transparent; }"
    "QScrollBar::handle:horizontal { background: rgb(192,195,199); border-radius: 4px; min-width: 40px; }"
    "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }";

// The #RecentWidget selector matches the object name set in the RecentWidget constructor, so the
// two must change together or the background is lost. The scroll bar rules reach the list as well,
// but its own style sheet wins where both set a property.
const char* kPopupStyle =
    "QScrollBar:vertical { width: 12px; margin: 0px; border: none; background: #ffffff; }"
    "QScrollBar:vertical:hover { background: #f2f2f2; }"
    "QScrollBar::handle:vertical { background: #c8c8c8; border: 1px solid #ffffff; border-radius: 5px;"
    " min-height: 20px; width: 10px; }"
    "QScrollBar::handle:vertical:hover { background: #afafaf; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: #ffffff; }"
    "QScrollBar::add-page:vertical:hover, QScrollBar::sub-page:vertical:hover { background: #f2f2f2; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { width: 0px; height: 0px; }"
    "QWidget#RecentWidget { border-image: url(:/Harbel/Resources/bg_record) 51 50 35 50 stretch stretch;"
    " border-width: 3em 1em 1em 1em; background: rgba(255, 255, 255, 0); }";

}  // namespace

void RecentChannelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  painter->save();
  const QRect row = option.rect;
  const int y = row.y();
  const int w = row.width();
  const int h = row.height();
  const bool hot = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
  // Filled before the record is checked, so a row without a usable record still shows its
  // highlight.
  if (hot) painter->fillRect(row, QColor(119, 130, 152));
  const QVariant record = index.data(ChannelInfoRole);
  if (!record.canConvert<CHANNEL_INFO>()) {
    // Each way out of this method has to undo the save() above, or the painter state would leak
    // into the next row.
    painter->restore();
    return;
  }
  const CHANNEL_INFO channel = record.value<CHANNEL_INFO>();
  painter->setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
  const QPixmap picture = rowPicture(channel);
  // The fixed rectangle also fits system heads of another size into the 50x50 area.
  if (!picture.isNull()) painter->drawPixmap(QRect(10, y + 10, 50, 50), picture);

  QFont font = painter->font();
  font.setFamily(QStringLiteral("微软雅黑"));
  font.setPixelSize(12);
  painter->setFont(font);
  painter->setPen(QColor(QStringLiteral("#333333")));
  // Measured after setFont(), so the metrics match the font that draws the text. The text column
  // starts at 70: a 10 margin, the 50 picture and a 10 gap. A row 423 wide leaves 353 pixels for
  // the name before it is elided.
  const QString name = painter->fontMetrics().elidedText(channel.channelName, Qt::ElideRight, w - 70);
  painter->drawText(QRect(70, y + 10, w - 70, h / 2 - 10), Qt::AlignLeft | Qt::AlignTop, name);

  painter->setPen(QColor(QStringLiteral("#999999")));
  // A positive number is shown in place of the channel id: number 88 gives "ID:88", while number 0
  // with channelId 1234 gives "ID:1234". This affects the display only, as a click sends
  // channelId.
  const QString number = QStringLiteral("ID:%1").arg(channel.number > 0 ? channel.number : channel.channelId);
  if (channel.isLive) {
    // The text moves 16 pixels right to make room for the 12-pixel marker and a gap of 4. The
    // marker's offset of 47 is fixed while the text follows the row height, so a new row height
    // means adjusting the marker too.
    painter->drawText(QRect(86, y + h / 2, w - 86, h / 2 - 13), Qt::AlignLeft | Qt::AlignBottom, number);
    painter->drawPixmap(QRect(70, y + 47, 12, 12),
                        QPixmap(hot ? QStringLiteral(":/Harbel/Resources/but_zplay_hot.png")
                                    : QStringLiteral(":/Harbel/Resources/but_zplay_nor.png")));
  } else {
    painter->drawText(QRect(70, y + h / 2, w - 70, h / 2 - 13), Qt::AlignLeft | Qt::AlignBottom, number);
  }
  painter->restore();
}

// The link is kept for later clicks and is not owned here, so it must outlive the list. Qt views
// don't take ownership of a model or delegate, hence the parent given to both.
RecentChannelList::RecentChannelList(HttpMgr* http, LocalSocketMgr* link, QWidget* parent)
    : QListView(parent),
      m_link(link),
      m_model(new QStandardItemModel(this)),
      m_delegate(new RecentChannelDelegate(this)) {
  registerHallMetaTypes();
  setModel(m_model);
  setItemDelegateForColumn(0, m_delegate);
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setStyleSheet(QString::fromLatin1(kListStyle));
  // With this object as receiver, a signal emitted on another thread is queued to the list's own
  // thread, as the assertion in the slot requires.
  connect(http, &HttpMgr::sig_RecentChannel, this, &RecentChannelList::slot_RecentChannel);
  connect(this, &QListView::clicked, this, &RecentChannelList::slot_enterChannel);
}

// Replaces the whole content: an empty list leaves an empty view, and repeated channels get a row
// each, in the order received.
void RecentChannelList::slot_RecentChannel(const QList<CHANNEL_INFO>& recentChannelList) {
  Q_ASSERT(QThread::currentThread() == thread());
  m_model->removeRows(0, m_model->rowCount());
  for (const CHANNEL_INFO& channel : recentChannelList) {
    auto* item = new QStandardItem;
    item->setData(channel.channelId, ChannelIdRole);
    item->setData(QVariant::fromValue(channel), ChannelInfoRole);
    // The height of 68 fits the delegate's layout: 10 above the picture, 50 for it and 8 below.
    item->setSizeHint(QSize(423, 68));
    m_model->appendRow(item);
  }
}

void RecentChannelList::slot_enterChannel(const QModelIndex& index) {
  Q_ASSERT(QThread::currentThread() == thread());
  if (!index.isValid()) return;
  // Inside the popup, window() is the popup itself because of its Qt::Tool flag, so this lowers
  // the widget the popup was created with as parent. Without a parent the step is skipped and the
  // message is still sent.
  if (QWidget* hall = window()->parentWidget()) hall->lower();
  const qint64 channelId = index.data(ChannelIdRole).toLongLong();
  // Channel id 42 is sent as "openchannelid:42".
  m_link->sendMsg(QStringLiteral("openchannelid:%1").arg(channelId));
}

RecentWidget::RecentWidget(HttpMgr* http, LocalSocketMgr* link, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("RecentWidget"));
  setWindowTitle(QStringLiteral("RecentWidget"));
  resize(306, 372);
  setMouseTracking(true);
  setFocusPolicy(Qt::WheelFocus);
  setAttribute(Qt::WA_TranslucentBackground);
  setStyleSheet(QString::fromLatin1(kPopupStyle));
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(6, 13, 6, 8);
  auto* inner = new QVBoxLayout;
  inner->setSpacing(6);
  inner->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(inner);
  m_recentListView = new RecentChannelList(http, link, this);
  m_recentListView->setObjectName(QStringLiteral("m_recentListView"));
  m_recentListView->setMouseTracking(true);
  m_recentListView->setFocusPolicy(Qt::NoFocus);
  m_recentListView->setFrameShape(QFrame::NoFrame);
  // Overrides the single selection chosen in the list's constructor. Clicks are still reported
  // without a selection, and the row highlight then comes from hovering alone.
  m_recentListView->setSelectionMode(QAbstractItemView::NoSelection);
  inner->addWidget(m_recentListView);
}

// A direct QWidget subclass doesn't draw its style sheet background by itself; this primitive
// makes the border image from kPopupStyle appear.
void RecentWidget::paintEvent(QPaintEvent*) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void RecentWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A click elsewhere takes the activation away: the popup goes with it.
  if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) hide();
}

}  // namespace harbel
