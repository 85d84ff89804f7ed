/*
 * Builds a static page of three left-aligned rows: a caption and two links, each link made of an
 * icon button and a text button. The helper row() makes a strip with its own horizontal layout,
 * and link() fills such a strip, so link() has to be given a widget that came from row(). Clicks
 * from both buttons of a link meet in one slot, which passes them on as a single parameterless
 * signal; the page itself opens nothing and keeps no state.
 */
#include "fronvel/groups/group_list_empty_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kHoverBorder[] = "border:1px solid rgb(204,198,202);border-radius:3px;padding:2px 4px;";

// The strip gets its layout here, but it joins the page's vertical layout only when the
// constructor adds it.
QWidget* row(QWidget* page, const char* objectName, int minimumHeight, int leftMargin) {
  auto* widget = new QWidget(page);
  widget->setObjectName(QLatin1String(objectName));
  widget->setMinimumHeight(minimumHeight);
  auto* layout = new QHBoxLayout(widget);
  layout->setSpacing(0);
  layout->setContentsMargins(leftMargin, 0, 0, 0);
  return widget;
}

// A link of the page: its icon and its text, both pointing hands.
QPair<QPushButton*, QPushButton*> link(QWidget* row, const char* iconName, const QString& icon, const char* textName,
                                       const QString& text) {
  auto* iconButton = new QPushButton(row);
  iconButton->setObjectName(QLatin1String(iconName));
  iconButton->setFixedSize(16, 16);
  iconButton->setFlat(true);
  // Both placeholders are filled in one call, so a percent sign in the icon path could not be
  // taken for the second one.
  iconButton->setStyleSheet(QStringLiteral("QPushButton{background-image:url(%1);border:none;}QPushButton:hover{%2}")
                                .arg(icon, kHoverBorder));
  auto* textButton = new QPushButton(text, row);
  textButton->setObjectName(QLatin1String(textName));
  textButton->setFixedWidth(94);
  textButton->setMinimumHeight(22);
  textButton->setStyleSheet(
      QStringLiteral("QPushButton{border:none;border-radius:3px;padding:2px 4px;color:rgb(61,174,239);}"
                     "QPushButton:hover{%1color:rgb(31,174,239);}")
          .arg(kHoverBorder));
  // Order matters: the icon is added first and so stands left of the text. With a left margin of
  // 12 and no spacing, the icon covers x 12 to 28 and the text 28 to 122.
  for (QPushButton* button : {iconButton, textButton}) {
    button->setCursor(Qt::PointingHandCursor);
    row->layout()->addWidget(button);
  }
  // The spacer takes the width left over, which keeps the two fixed-width buttons together at the
  // left when the page is widened. The cast holds because row() installs a QHBoxLayout.
  static_cast<QHBoxLayout*>(row->layout())->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding));
  return {iconButton, textButton};
}

}  // namespace

GroupListEmptyWidget::GroupListEmptyWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GroupListEmptyWidget"));
  resize(284, 400);
  setMinimumWidth(284);
  setMaximumWidth(700);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(5, 15, 0, 0);

  QWidget* first = row(this, "first", 20, 0);
  auto* label = new QLabel(QStringLiteral("您还没有加入任何群，您可以："), first);
  label->setObjectName(QStringLiteral("label"));
  label->setStyleSheet(QStringLiteral("color:#7b7b7b;font:9pt \"微软雅黑\";"));
  first->layout()->addWidget(label);

  QWidget* second = row(this, "second", 22, 12);
  const auto search =
      link(second, "btn_searchGrpIcon", QStringLiteral(":/vyMainPanel/Resources/vymainPanel/icon_searchGroup.png"),
           "btn_searchGrp", QStringLiteral("查找加入一个群"));
  search.second->setCheckable(true);
  QWidget* third = row(this, "third", 22, 12);
  const auto create =
      link(third, "btn_createGrpIcon", QStringLiteral(":/vyMainPanel/Resources/vymainPanel/icon_createGroup.png"),
           "btn_createGrp", QStringLiteral("创建一个万人群"));
  for (QWidget* widget : {first, second, third}) layout->addWidget(widget);
  // Takes the spare height, so the three rows stay at the top.
  layout->addSpacerItem(new QSpacerItem(20, 318, QSizePolicy::Minimum, QSizePolicy::Expanding));

  for (QPushButton* button : {create.first, create.second})
    connect(button, &QPushButton::clicked, this, &GroupListEmptyWidget::slot_btn_createGrp_clicked);
  for (QPushButton* button : {search.first, search.second})
    connect(button, &QPushButton::clicked, this, &GroupListEmptyWidget::slot_btn_searchGrp_clicked);
}

void GroupListEmptyWidget::slot_btn_createGrp_clicked() { emit sig_createGroup(); }

void GroupListEmptyWidget::slot_btn_searchGrp_clicked() { emit sig_searchGroup(); }
