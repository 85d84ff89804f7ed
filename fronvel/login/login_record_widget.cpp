/*
 * Shows remembered logins in a popup list where a click picks a login or deletes it. The popup
 * hands records to the list view, which keeps them in a model with an index by login id, and the
 * delegate paints them as small or expanded rows. While painting a hovered row the delegate stores
 * the delete icon's rectangle in a shared static, and the view's mouse handlers test against it,
 * so painting has to come before the hit test. A deletion removes the row first and is then
 * signalled through the popup, which refits its height.
 */
#include "fronvel/login/login_record_widget.h"

#include "gearbin/common_fun.h"
#include "gearbin/pixmap_notifier.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kHeadKind = 1;
const char kClearNormal[] = ":/loginWindow/Resources/loginWindow/icon_clear_nor.png";
const char kClearHover[] = ":/loginWindow/Resources/loginWindow/icon_clear_hov.png";

// A login whose picture is not at hand shows the built-in default head.
QPixmap headOf(const LoginRecord& record) {
  // Asked for again at each paint, so the repaint after pixmapReady picks up a picture that was
  // missing before.
  const QPixmap picture = CommonFun::downloadPixmap(record.userImage, kHeadKind, nullptr);
  return picture.isNull() ? CommonFun::GetUserSysIcon(0) : picture;
}

QFont accountFont() {
  QFont font(QStringLiteral("微软雅黑"));
  font.setPointSize(11);
  return font;
}

}  // namespace

// ---- delegate

LoginRecordListDelegate::LoginRecordListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// One rectangle shared by all delegates, holding the icon painted last. Until a row has been
// painted with its icon it is empty and contains no point, so no click can count as a delete.
QRect& LoginRecordListDelegate::deleteIconRect() {
  static QRect rect;
  return rect;
}

void LoginRecordListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  painter->save();
  // The mode chooses the delete icon: 0 none, 1 the normal one on a hovered row, 2 the highlighted
  // one when the mouse is on the icon itself.
  int mode = 0;
  if (option.state & QStyle::State_MouseOver) {
    painter->fillRect(option.rect, hoverColor);
    mode = 1;
  } else if (option.state & QStyle::State_Selected) {
    painter->fillRect(option.rect, selectedColor);
  }
  if (index.data(LoginRecordListView::kOnDeleteIconRole).toBool()) mode = 2;
  const QVariant value = index.data(LoginRecordListView::kRecordRole);
  if (value.canConvert<LoginRecord>()) {
    painter->setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    const LoginRecord record = value.value<LoginRecord>();
    // The height test keeps an expanded row in its large form after the mouse has left it; it is
    // then painted with mode 0, without the icon.
    if (mode != 0 || option.rect.height() != LoginRecordListView::kRowHeight)
      paintLargeRow(painter, option.rect, record, mode);
    else
      paintSmallRow(painter, option.rect, record);
  }
  painter->restore();
}

void LoginRecordListDelegate::paintLargeRow(QPainter* painter, const QRect& row, const LoginRecord& record,
                                            int mode) const {
  const int x = row.x(), y = row.y(), w = row.width();
  constexpr int margin = 10;
  const QPixmap head = headOf(record);
  painter->drawPixmap(x + margin, y + 6, 37, 37,
                      roundPixmap(head.scaled(37, 37, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation), 37));
  painter->setFont(accountFont());
  painter->setPen(QColor("#6e7176"));
  const int textWidth = painter->fontMetrics().horizontalAdvance(record.loginId);
  // In a row at x 0 that is 258 wide, a login 100 pixels wide starts at 10 + 79 - 4 = 85. The text
  // is placed by this left edge, not by a centring flag.
  painter->drawText(QRect(x + margin + (w - textWidth) / 2 + x - 4, y + 6, w - 42, 30),
                    Qt::AlignLeft | Qt::AlignVCenter, record.loginId);
  if (mode == 0) return;
  const QRect icon(w - 28, y + 18, 14, 14);
  painter->drawPixmap(icon, QPixmap(QString::fromLatin1(mode == 1 ? kClearNormal : kClearHover)));
  // The row's rectangle and the mouse handlers' event positions are both in viewport coordinates,
  // so they compare without conversion. In a row 258 wide starting at y 0, the icon covers x 230
  // to 243 and y 18 to 31.
  deleteIconRect() = icon;
}

void LoginRecordListDelegate::paintSmallRow(QPainter* painter, const QRect& row, const LoginRecord& record) const {
  const int x = row.x(), y = row.y(), w = row.width();
  const QPixmap head = headOf(record);
  // Scaled down smoothly, and ringed: on the white row a head's light edge (the default head's
  // shoulders) would otherwise vanish and the disc look cut off.
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawPixmap(x + leftMargin, y + 1, 29, 29,
                      roundPixmap(head.scaled(37, 37, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation), 37));
  // The round picture's disc spans pixels 1 to 35 of its 37, here drawn at 29.
  constexpr double kScale = 29.0 / 37;
  painter->setPen(QPen(QColor("#c9d4d8"), 1));
  painter->setBrush(Qt::NoBrush);
  // Follows the edge of the scaled picture: its circle starts 1 pixel in and is 34 wide, which at
  // 29/37 becomes about 0.78 and 26.6.
  painter->drawEllipse(QRectF(x + leftMargin + kScale, y + 1 + kScale, 34 * kScale, 34 * kScale));
  painter->setFont(accountFont());
  painter->setPen(QColor("#bbbbbb"));
  const int textWidth = painter->fontMetrics().horizontalAdvance(record.loginId);
  painter->drawText(QRect(x + leftMargin + (w - textWidth) / 2 + x - 4, y + 1, w - 34, 25),
                    Qt::AlignLeft | Qt::AlignVCenter, record.loginId);
}

QPixmap LoginRecordListDelegate::roundPixmap(const QPixmap& source, int diameter) {
  QPixmap round(diameter, diameter);
  round.fill(Qt::transparent);
  QPainter painter(&round);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  // A pixmap brush starts at the top left and repeats, so the source must be at least the diameter
  // in both directions. The callers scale by expanding: a 100 x 50 head becomes 74 x 37 and its
  // left 37 columns show.
  painter.setBrush(QBrush(source));
  painter.setPen(QPen(Qt::white, 1));
  // For 37 this gives centre 18 and radius 17; the pixel left free around the circle keeps the
  // white outline from being clipped.
  painter.drawEllipse(QPoint(diameter / 2, diameter / 2), diameter / 2 - 1, diameter / 2 - 1);
  return round;
}

// ---- list

LoginRecordListView::LoginRecordListView(QWidget* parent) : QListView(parent) {
  // The view does not take ownership of a delegate set this way; the parent given here deletes it.
  setItemDelegateForColumn(0, new LoginRecordListDelegate(this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  model_ = new QStandardItemModel(this);
  setModel(model_);
  // A head picture that arrives later is painted at once.
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, viewport(), [this] { viewport()->update(); });
}

void LoginRecordListView::addRecord(const LoginRecord& record) {
  if (!model_) return;
  QStandardItem* item = itemsById_.value(record.loginId);
  if (!item) {
    item = new QStandardItem();
    itemsById_.insert(record.loginId, item);
    // New logins go on top, so a list added in order ends with its last entry first. A login
    // already known keeps its place and just gets the new data.
    model_->insertRow(0, item);
    item->setSizeHint(QSize(0, kRowHeight));
  }
  item->setData(QVariant::fromValue(record), kRecordRole);
}

void LoginRecordListView::expandRecord(const QString& loginId) {
  // An empty id stands for the top row. With an empty list or an unknown id nothing changes.
  QStandardItem* item = loginId.isEmpty() ? model_->item(0) : itemsById_.value(loginId);
  if (!item) return;
  item->setSizeHint(QSize(0, kExpandedRowHeight));
  expandedItem_ = item;
}

void LoginRecordListView::adjustHeight() {
  const int rows = model_->rowCount();
  // With no rows left the height stays as it was.
  if (rows > 0) setFixedHeight(rows * kRowHeight + 23);
}

void LoginRecordListView::expand(QStandardItem* item) {
  // The row enlarged before shrinks back, so moving the mouse down the list carries the expansion
  // along. Moving within the same row leaves its height alone.
  if (expandedItem_ && expandedItem_ != item) expandedItem_->setSizeHint(QSize(0, kRowHeight));
  item->setSizeHint(QSize(0, kExpandedRowHeight));
  expandedItem_ = item;
}

void LoginRecordListView::mouseMoveEvent(QMouseEvent* event) {
  if (QStandardItem* item = model_->itemFromIndex(indexAt(event->pos()))) {
    // The changed role makes the view repaint the row, and the delegate then switches between the
    // normal and the highlighted icon. Away from the rows itemFromIndex gives null and the last
    // row stays expanded.
    item->setData(LoginRecordListDelegate::deleteIconRect().contains(event->pos()), kOnDeleteIconRole);
    expand(item);
  }
  QListView::mouseMoveEvent(event);
}

void LoginRecordListView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QVariant value = indexAt(event->pos()).data(kRecordRole);
    if (!value.canConvert<LoginRecord>()) return;
    // A copy, because deleteRecord takes the id by reference and still emits it after the row and
    // its data are gone.
    const LoginRecord record = value.value<LoginRecord>();
    if (LoginRecordListDelegate::deleteIconRect().contains(event->pos()))
      deleteRecord(record.loginId);
    else
      emit sigClickedItem(record);
  }
  // A click neither selects nor makes a row current: nothing here depends on it.
  QListView::mouseReleaseEvent(event);
}

void LoginRecordListView::deleteRecord(const QString& loginId) {
  QStandardItem* item = itemsById_.value(loginId);
  if (!item || item->hasChildren()) return;
  // removeRow deletes the item, so both pointers to it, here and in itemsById_, must go first;
  // otherwise the next expand would write to a deleted item.
  if (expandedItem_ == item) expandedItem_ = nullptr;
  itemsById_.remove(loginId);
  model_->removeRow(item->row());
  adjustHeight();
  // Emitted last: the popup's slot expands the new top row and measures the list, which needs the
  // row already gone.
  emit sigDeleteRecord(loginId);
}

// ---- popup

LoginRecordWidget::LoginRecordWidget(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("LoginRecordWidget"));
  resize(260, 300);
  setMinimumWidth(246);
  // It never takes the keyboard from the history button, whose losing it closes the list: a
  // window manager hands the keyboard to a window as it maps it, which closed the list at once.
  setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  listView_ = new LoginRecordListView(this);
  listView_->setObjectName(QStringLiteral("listView"));
  listView_->setStyleSheet(QStringLiteral("QListView{\n\tborder:1px solid #c9d4d8;\n}"));
  listView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(listView_);
  connect(listView_, &LoginRecordListView::sigClickedItem, this, &LoginRecordWidget::sigClickedItem);
  connect(listView_, &LoginRecordListView::sigDeleteRecord, this, &LoginRecordWidget::slot_DeleteRecord);
  // Without tracking, move events arrive only while a button is held, and rows would neither
  // expand nor show their icon on hover.
  listView_->setMouseTracking(true);
}

void LoginRecordWidget::setLoginRecords(const QList<LoginRecord>& list) {
  // Keeps the end of the list: if kMaxRows were 5, seven records would start at index 2. qMax
  // holds the start at 0 for shorter lists.
  const QList<LoginRecord> newest = list.mid(qMax(0, list.size() - kMaxRows));
  for (const LoginRecord& record : newest) listView_->addRecord(record);
  if (!newest.isEmpty()) listView_->expandRecord(newest.last().loginId);
  fitToList();
}

void LoginRecordWidget::slot_DeleteRecord(QString loginId) {
  emit sigDeleteRecord(loginId);
  listView_->expandRecord(QString());
  fitToList();
  // Shows the popup again in case handling the signal has hidden it.
  showNormal();
}

void LoginRecordWidget::fitToList() {
  listView_->adjustHeight();
  // Read after adjustHeight has set it; the layout has no margins, so the popup is exactly as high
  // as the list.
  setFixedHeight(listView_->height());
}
