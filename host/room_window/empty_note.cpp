/*
 * Lays a label over the view's viewport and ties its visibility to the model's row count through
 * the model's own change signals, so one call is enough for the life of the view.
 */
#include "empty_note.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLabel>
#include <QVBoxLayout>

void showWhenEmpty(QAbstractItemView* view, const QString& note) {
  QWidget* area = view->viewport();
  auto* label = new QLabel(note, area);
  label->setObjectName(QStringLiteral("emptyNote"));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setStyleSheet(QStringLiteral("color:#8a94a6;font-size:12px;background:transparent;"));
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(label);
  // The model is read once, here: it must be set on the view before the call, and one set later is
  // not followed.
  QAbstractItemModel* model = view->model();
  const auto follow = [label, model] { label->setVisible(model->rowCount() == 0); };
  QObject::connect(model, &QAbstractItemModel::rowsInserted, label, follow);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, label, follow);
  QObject::connect(model, &QAbstractItemModel::modelReset, label, follow);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, label, follow);
  // The signals report changes only, so the state at the start has to be applied by hand.
  follow();
}
