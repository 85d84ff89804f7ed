/*
 * Fills a page edge to edge with one GroupListWidget, its child, and passes init straight on, with
 * no guard of its own against repeated calls.
 */
#include "fronvel/groups/main_group_widget.h"

#include "fronvel/groups/group_list_widget.h"

#include <QVBoxLayout>

MainGroupWidget::MainGroupWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainGroupWidget"));
  setWindowTitle(QStringLiteral("MainGroupWidget"));
  resize(400, 300);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  groups_ = new GroupListWidget(this);
  layout->addWidget(groups_);
}

void MainGroupWidget::init() { groups_->init(); }
