/*
 * Implements a list whose rows are custom widgets and keeps hover and selection colours in step
 * between widget and item. InsertItem ties a row widget to its QListWidgetItem, so that enter and
 * leave events reaching the widget can colour the item behind it. Clicks and the programmatic
 * selection calls run through ClickedItem, which marks the new row and resets the previous one.
 * Integer keys live in the items' data roles and are reported to listeners by signals.
 */
#include "kitvel/vy_list_widget.h"

#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>

VyItemListWidget::VyItemListWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void VyItemListWidget::SetItemMenu(QMenu* menu) {
  m_menu = menu;
  if (!menu) return;
  // The menu's class is the caller's, unknown here: its slot is found by its meta-object.
  const QMetaObject* meta = menu->metaObject();
  const int slot = meta->indexOfSlot("ShowRightMenu(qint64)");
  // indexOfSlot() gives -1 for a menu without this slot; such a menu still pops up on a right
  // click but gets no connection.
  if (slot >= 0) connect(this, QMetaMethod::fromSignal(&VyItemListWidget::ShowRightMenu), menu, meta->method(slot));
}

void VyItemListWidget::SetItemDate(qint64 value) { m_itemValue = value; }

void VyItemListWidget::SetSelected(bool selected) { m_selected = selected; }

bool VyItemListWidget::GetSelectedState() const { return m_selected; }

void VyItemListWidget::SetWidgetItemPointer(QListWidgetItem* item) { m_item = item; }

// Detaches the widget from its item; from then on entering and leaving change no colours and
// report no key.
void VyItemListWidget::delListItem() { m_item = nullptr; }

void VyItemListWidget::SetOldItemBgColor(QColor color) { m_oldBgColor = color; }

void VyItemListWidget::SetCurItemBgColor(QColor color) { m_curBgColor = color; }

void VyItemListWidget::SetDefItemBgColor(QColor color) { m_defBgColor = color; }

void VyItemListWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && m_menu) m_menu->popup(event->globalPos());
  // Left unhandled, so the list below selects the row.
  QWidget::mousePressEvent(event);
}

void VyItemListWidget::mouseReleaseEvent(QMouseEvent* event) { QWidget::mouseReleaseEvent(event); }

void VyItemListWidget::enterEvent(QEvent* event) {
  // A selected row keeps its selection colour and reports no hover.
  if (!m_selected && m_item) {
    // leaveEvent restores m_oldBgColor. After a selection it still holds the selection colour, so
    // without this reset a row since deselected would return to that colour when the cursor
    // leaves.
    m_oldBgColor = m_defBgColor;
    m_item->setBackground(m_curBgColor);
    emit ItemDataValue(static_cast<qint64>(m_item->data(VyListWidget::kKeyRole).toInt()));
  }
  QWidget::enterEvent(event);
}

void VyItemListWidget::leaveEvent(QEvent* event) {
  // Covers a row whose old colour was never set. On a selected row ClickedItem has stored the
  // selection colour here, so leaving keeps it highlighted.
  if (!m_oldBgColor.isValid()) m_oldBgColor = m_defBgColor;
  if (m_item) m_item->setBackground(m_oldBgColor);
  QWidget::leaveEvent(event);
}

VyListWidget::VyListWidget(QWidget* parent) : QListWidget(parent) {
  setWindowFlags(Qt::FramelessWindowHint);
  setMouseTracking(true);
  connect(this, &QListWidget::itemClicked, this, &VyListWidget::ClickedItem);
  connect(this, &QListWidget::itemDoubleClicked, this, &VyListWidget::DoubleClickedItem);
}

// The row has to be from 0 to count(), because the item is looked up again at that row after the
// insertion. The view takes ownership of the widget.
void VyListWidget::InsertItem(int row, VyItemListWidget* widget) {
  auto* item = new QListWidgetItem(nullptr, QListWidgetItem::Type);
  // The row is as high as the widget is now, so the widget needs its final height before it is
  // inserted.
  item->setSizeHint(QSize(0, widget->height()));
  insertItem(row, item);
  QListWidgetItem* placed = this->item(row);
  setItemWidget(placed, widget);
  widget->SetWidgetItemPointer(placed);
  // Row widgets of other kinds may carry the card signal, found by the row's meta-object; plain
  // ones do not.
  const QMetaObject* meta = widget->metaObject();
  const int card = meta->indexOfSignal("ShowUserInfoCard(qint64,bool)");
  if (card >= 0) connect(widget, meta->method(card), this, QMetaMethod::fromSignal(&VyListWidget::ShowUserInfoCard));
  connect(widget, &VyItemListWidget::ItemDataValue, this, &VyListWidget::ItemDataValue);
}

void VyListWidget::RemoveItem(int row) {
  QListWidgetItem* item = this->item(row);
  if (!item) return;
  // Deferred, so a removal started from one of the widget's own handlers does not destroy it while
  // that handler runs.
  if (QWidget* widget = itemWidget(item)) widget->deleteLater();
  removeItemWidget(item);
  // takeItem() hands ownership back to the caller, hence the delete.
  delete takeItem(row);
}

// Removes only the widget: the item stays, so count() and the other row numbers do not change. A
// widget not found in the list is left alone. As the deletion is immediate, do not call this from
// the widget's own handlers.
void VyListWidget::RemoveItem(VyItemListWidget* widget) {
  if (!widget) return;
  for (int row = 0; row < count(); ++row) {
    QListWidgetItem* item = this->item(row);
    if (itemWidget(item) == widget) {
      removeItemWidget(item);
      delete widget;  // at once, not later as the view would
      return;
    }
  }
}

void VyListWidget::ClearListWidget() {
  // Backwards, so a removal does not shift rows still to be visited: three rows go as 2, 1, 0.
  for (int row = count() - 1; row >= 0; --row) RemoveItem(row);
  clear();
}

QWidget* VyListWidget::GetItemWidget(int row) {
  QListWidgetItem* item = this->item(row);
  return item ? itemWidget(item) : nullptr;
}

void VyListWidget::SetItemData(int row, QVariant value, int role) {
  QListWidgetItem* item = this->item(row);
  if (!item || (role != kKeyRole && role != kSecondKeyRole)) return;
  // Stored as an int; a value that does not convert becomes 0.
  item->setData(role, value.toInt());
}

int VyListWidget::GetItemData(int row, int role) {
  QListWidgetItem* item = this->item(row);
  // A missing row gives -1, while an existing row without data in this role gives 0.
  return item ? item->data(role).toInt() : -1;
}

int VyListWidget::GetItemRowFromData(QVariant wantedKey) {
  const int wanted = wantedKey.toInt();
  for (int row = 0; row < count(); ++row) {
    const QVariant key = item(row)->data(kKeyRole);
    // An invalid variant converts to 0, so without isValid() a row lacking a key would match a
    // search for 0. With duplicate keys the lowest row wins.
    if (key.isValid() && key.toInt() == wanted) return row;
  }
  return -1;
}

void VyListWidget::setClickRow(int row) {
  if (QListWidgetItem* item = this->item(row)) ClickedItem(item);
}

void VyListWidget::SetCurPosBgClr(QListWidgetItem* item) {
  // An item of another list is ignored, since row() could not find it here.
  if (item && item->listWidget() == this) ClickedItem(item);
}

void VyListWidget::SelectDelRow(int row) {
  QListWidgetItem* item = this->item(row);
  if (!item) return;
  ClickedItem(item);
  if (auto* widget = qobject_cast<VyItemListWidget*>(itemWidget(item))) widget->delListItem();
}

void VyListWidget::SetDefItemColor(QColor color) { m_defItemColor = color; }

void VyListWidget::SetSelItemColor(QColor color) { m_selItemColor = color; }

void VyListWidget::SetBackgroundColor(QColor color) {
  setStyleSheet(QString::asprintf("background-color:#%02X%02X%02X;", color.red(), color.green(), color.blue()));
}

void VyListWidget::SetBackgroundImage(QString path) {
  setStyleSheet(QStringLiteral("background-image:url(%1);").arg(path));
}

void VyListWidget::SetBackgroundTransparent() { setStyleSheet(QStringLiteral("background-color:transparent;")); }

void VyListWidget::ClickedItem(QListWidgetItem* item) {
  if (!item) return;
  m_currentRow = row(item);
  item->setBackground(m_selItemColor);
  auto* widget = qobject_cast<VyItemListWidget*>(itemWidget(item));
  if (!widget) return;
  widget->SetSelected(true);
  widget->SetOldItemBgColor(m_selItemColor);
  // Clicking row 5 while row 2 is selected gives row 2 the default colour and clears its flag.
  // Clicking row 5 again skips this, or the row would lose the colour it was just given.
  if (m_previousRow != -1 && m_previousRow != m_currentRow) {
    if (QListWidgetItem* previous = this->item(m_previousRow)) {
      previous->setBackground(m_defItemColor);
      if (auto* old = qobject_cast<VyItemListWidget*>(itemWidget(previous))) old->SetSelected(false);
    }
  }
  emit siganl_ClickedItem(widget);
  m_previousRow = m_currentRow;
  emit ItemData(currentRow());
}

void VyListWidget::DoubleClickedItem(QListWidgetItem*) { emit ItemData(currentRow()); }

void VyListWidget::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  // QWidget's handler ignores the event, which lets it travel on to the parent after the list has
  // handled it.
  QWidget::mousePressEvent(event);
}

void VyListWidget::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  QWidget::mouseReleaseEvent(event);
}
