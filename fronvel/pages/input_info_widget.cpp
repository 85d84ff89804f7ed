/*
 * Builds a small input dialog in code and reports how it was closed. The base constructor creates
 * the title bar, hint, line and buttons, and the derived dialogs then only replace the texts. Each
 * way out hides the window first and then emits one signal: the confirm button sends the text,
 * while cancel and the title bar both send sig_close. The line is not cleared on closing, so a
 * caller that shows the dialog again must set the text it wants.
 */
#include "fronvel/pages/input_info_widget.h"

#include "glimra/top_tittle.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxInput = 20;

}  // namespace

InputInfoWidget::InputInfoWidget(QWidget* parent) : VyMoveWidget(parent) {
  setObjectName(QStringLiteral("InputInfoWidget"));
  resize(260, 155);
  setMinimumSize(260, 155);
  setWindowTitle(QStringLiteral("InputInfoWidget"));
  auto* verticalLayout = new QVBoxLayout(this);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(1, 1, 1, 1);

  topTittleWidget = new TopTittle(this);
  topTittleWidget->setObjectName(QStringLiteral("topTittleWidget"));
  topTittleWidget->setMinimumSize(0, 30);
  // Equal minimum and maximum heights fix the bar at 30 pixels; 16777215 is Qt's largest widget
  // size, so the width stays free.
  topTittleWidget->setMaximumSize(16777215, 30);

  auto* widget = new QWidget(this);
  widget->setObjectName(QStringLiteral("widget"));
  hintLabel = new QLabel(QStringLiteral("备注名称："), widget);
  hintLabel->setObjectName(QStringLiteral("hintLabel"));
  hintLabel->setGeometry(30, 20, 181, 17);
  QFont hintFont(QStringLiteral("微软雅黑"));
  hintFont.setBold(true);
  hintFont.setWeight(75);
  hintLabel->setFont(hintFont);
  inputEdit = new QLineEdit(widget);
  inputEdit->setObjectName(QStringLiteral("inputEdit"));
  inputEdit->setGeometry(30, 50, 221, 20);
  // The limit also holds for setInputText: QLineEdit cuts a longer text to its first 20
  // characters.
  inputEdit->setMaxLength(kMaxInput);
  inputEdit->setStyleSheet(
      QStringLiteral("QLineEdit{border-image:url(:/Resources/box_login_nor.png) 2 2 2 2 stretch stretch;"
                     "border-width:2px;padding-left:2px;}"
                     "QLineEdit:hover{border-image:url(:/Resources/box_login_hov.png) 2 2 2 2 stretch stretch;}"));

  auto* widget_2 = new QWidget(this);
  widget_2->setObjectName(QStringLiteral("widget_2"));
  widget_2->setMinimumSize(0, 30);
  widget_2->setMaximumSize(16777215, 30);
  widget_2->setAttribute(Qt::WA_StyledBackground);
  // The selector names the object, so the grey is not inherited by the two buttons inside it.
  widget_2->setStyleSheet(QStringLiteral("QWidget#widget_2{background-color: rgb(232, 237, 240);}"));
  confirmButton = new QPushButton(QStringLiteral("确定"), widget_2);
  confirmButton->setObjectName(QStringLiteral("confirmButton"));
  confirmButton->setGeometry(101, 3, 70, 24);
  cancelButton = new QPushButton(QStringLiteral("取消"), widget_2);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  cancelButton->setGeometry(182, 3, 70, 24);

  verticalLayout->addWidget(topTittleWidget);
  // Only the middle part stretches. At the minimum height it gets 155 - 2 (margins) - 30 - 30 = 93
  // pixels, enough for the line, which ends at 50 + 20 = 70.
  verticalLayout->addWidget(widget, 1);
  verticalLayout->addWidget(widget_2);

  // The slot names also fit Qt's on_<object>_<signal> pattern. Adding
  // QMetaObject::connectSlotsByName here would connect the two buttons a second time and emit
  // their signals twice per click.
  connect(confirmButton, &QPushButton::clicked, this, &InputInfoWidget::on_confirmButton_clicked);
  connect(cancelButton, &QPushButton::clicked, this, &InputInfoWidget::on_cancelButton_clicked);
  connect(topTittleWidget, &TopTittle::sig_close, this, &InputInfoWidget::slot_close);
  setWindowIcon(QIcon(QStringLiteral(":/Vy.png")));
  setStyleSheet(
      QStringLiteral(" QPushButton{border-image: url(:/Button/btn_function80_nor);} "
                     "QPushButton:hover{border-image: url(:/Button/btn_function80_hov);}"));
  hide();
}

void InputInfoWidget::setTitle(const QString& title) { topTittleWidget->setTitle(title); }

void InputInfoWidget::setHintText(const QString& text) { hintLabel->setText(text); }

void InputInfoWidget::setInputText(const QString& text) { inputEdit->setText(text); }

QString InputInfoWidget::inputText() const { return inputEdit->text(); }

void InputInfoWidget::slot_close() {
  hide();
  emit sig_close();
}

// Hiding comes before the signal, so a receiver that shows the dialog again, say after refusing
// the name, is not undone by a later hide.
void InputInfoWidget::on_confirmButton_clicked() {
  hide();
  emit sig_confirm(inputEdit->text());
}

void InputInfoWidget::on_cancelButton_clicked() {
  hide();
  emit sig_close();
}

namespace {

// Writes the title twice, into the drawn title bar and into the window title that the system uses.
// It needs the title bar and hint label to exist, which the base constructor ensures before a
// derived constructor's body runs.
void setTexts(InputInfoWidget* dialog, const QString& title, const QString& hint) {
  dialog->setTitle(title);
  dialog->setHintText(hint);
  dialog->setWindowTitle(title);
}

}  // namespace

AddCrowNameWidget::AddCrowNameWidget(QWidget* parent) : InputInfoWidget(parent) {
  setTexts(this, QStringLiteral("添加分组"), QStringLiteral("请输入分组名:"));
}

RenameCrowNameWidget::RenameCrowNameWidget(QWidget* parent) : InputInfoWidget(parent) {
  setTexts(this, QStringLiteral("修改分组名"), QStringLiteral("请输入分组名:"));
}

RenameFriendNameWidget::RenameFriendNameWidget(QWidget* parent) : InputInfoWidget(parent) {
  setTexts(this, QStringLiteral("修改备注"), QStringLiteral("请输入好友备注名："));
}

ModifyChannelRemarkWidget::ModifyChannelRemarkWidget(QWidget* parent) : InputInfoWidget(parent) {
  setTexts(this, QStringLiteral("修改频道备注"), QStringLiteral("请输入频道备注名"));
}
