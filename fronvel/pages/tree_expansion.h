// Keeps a tree's items' "expanded" role equal to the view's expansion, however it changes (a
// press, collapseCrow, expandAll, the keyboard), so that the arrow the delegate draws always
// matches. UI thread.
#pragma once

#include <QStandardItemModel>
#include <QTreeView>

namespace pages {

inline void followExpansion(QTreeView* tree, QStandardItemModel* model, int role) {
  QObject::connect(tree, &QTreeView::expanded, tree, [model, role](const QModelIndex& index) {
    if (QStandardItem* item = model->itemFromIndex(index)) item->setData(true, role);
  });
  QObject::connect(tree, &QTreeView::collapsed, tree, [model, role](const QModelIndex& index) {
    if (QStandardItem* item = model->itemFromIndex(index)) item->setData(false, role);
  });
}

}  // namespace pages
