#include "glimra/tip_msg_box.h"
#include "glimra/system_tray_manager.h"
#include "glimra_frame.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TipMsgBox::TipMsgBox(SystemTrayManager* manager) : manager_(manager) {
  glimra::frame(this, QStringLiteral("TipMsgBox"), false);
  setFixedWidth(200);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  layout->addWidget(glimra::titleLabel(QStringLiteral("未读消息"), this));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("listView"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setStyleSheet(
      QStringLiteral("QListWidget::item{height:28px;padding-left:8px;color:#1c1c1c;}"
                     "QListWidget::item:hover{background:#e8f2fb;}"));
  layout->addWidget(list_);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { openRow(list_->row(item)); });
  connect(manager_, &SystemTrayManager::sig_waitingChanged, this, &TipMsgBox::refresh);
  refresh();
}

bool TipMsgBox::isHaslistViewItem() const { return list_->count() > 0; }

void TipMsgBox::clickFirstListviewItem() {
  if (isHaslistViewItem()) openRow(0);
}

QStringList TipMsgBox::rows() const {
  QStringList texts;
  for (int i = 0; i < list_->count(); ++i) texts << list_->item(i)->text();
  return texts;
}

void TipMsgBox::refresh() {
  list_->clear();
  for (const SystemTrayManager::Waiting& sender : manager_->waiting()) {
    // A list item's text is never read as markup.
    auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(sender.name).arg(sender.count), list_);
    item->setIcon(SystemTrayManager::noticePicture(sender.group, false));
    item->setData(Qt::UserRole, sender.group);
    item->setData(Qt::UserRole + 1, sender.id);
  }
  setFixedHeight(30 + 28 * list_->count() + 2);
  if (list_->count() == 0) hide();
}

void TipMsgBox::openRow(int row) {
  QListWidgetItem* item = list_->item(row);
  if (!item) return;
  SystemTrayManager::Waiting sender;
  sender.group = item->data(Qt::UserRole).toBool();
  sender.id = item->data(Qt::UserRole + 1).toULongLong();
  manager_->open(sender);
}
