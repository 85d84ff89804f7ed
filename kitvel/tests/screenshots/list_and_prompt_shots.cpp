// The item list with a selected and a hovered row, the empty-content tip and the name banner.
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "kitvel/prompt_widgets.h"
#include "kitvel/vy_list_widget.h"
#include "screenshot_main.h"

VY_SCREENSHOT(item_list) {
  auto* list = new VyListWidget;
  list->setGeometry(40, 40, 220, 200);
  const char* const names[] = {"小鹿", "星光", "晚风", "白鸽", "青山", "夏夜"};
  QList<VyItemListWidget*> rows;
  for (int row = 0; row < 6; ++row) {
    auto* widget = new VyItemListWidget;
    widget->resize(220, 30);
    auto* layout = new QHBoxLayout(widget);
    // The names are narrow literals holding UTF-8, hence fromUtf8. The layout already sits on the
    // row widget, so the label becomes the row's child and needs no deleting here.
    layout->addWidget(new QLabel(QString::fromUtf8(names[row])));
    list->InsertItem(row, widget);
    list->SetItemData(row, 100 + row, VyListWidget::kKeyRole);
    rows << widget;
  }
  list->setClickRow(1);
  // Enter goes straight to row 3, so the hovered look does not depend on where the real pointer
  // stands. It differs from the clicked row 1, so one picture holds both states.
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(rows[3], &enter);
  return list;
}

VY_SCREENSHOT(prompt_tip) {
  auto* tip = new PromptContentNull;
  tip->move(40, 40);
  return tip;
}

VY_SCREENSHOT(anchor_banner) {
  auto* banner = new AnchorFullNameWidget;
  banner->setAnchorFullName(QStringLiteral("星光主播小鹿"));
  banner->setGeometry(40, 40, 140, 34);
  return banner;
}
