/*
 * Shows a frameless, modal form for a new group and sends its contents to GroupsView. buildForm
 * creates every control and names it; the constructor then finds the two buttons by those names,
 * so a renamed button loses its connection. While the user types, name_ and introduction_ judge
 * each change and supply the text to return to when one is refused. The create button checks that
 * both texts are filled, derives the verification type from the radio buttons, sends the request
 * and closes the form.
 */
#include "fronvel/groups/group_create.h"

#include "fronvel/groups/group_base_widget.h"
#include "fronvel/groups/group_form.h"
#include "paneva/groups_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

QFont captionFont() {
  QFont font(QStringLiteral("微软雅黑"), 10);
  font.setBold(true);
  return font;
}

QFont textFont() { return QFont(QStringLiteral("微软雅黑")); }

// W can be any widget class that has setText and setFont, such as the labels, radio buttons and
// push buttons below.
template <typename W>
W* placedText(QWidget* parent, const char* objectName, QRect geometry, const QString& text, const QFont& font) {
  W* widget = placed<W>(parent, objectName, geometry);
  widget->setText(text);
  widget->setFont(font);
  return widget;
}

}  // namespace

GroupCreate::GroupCreate(QWidget* parent) : QWidget(parent) {
  buildForm();
  setWindowFlags(Qt::FramelessWindowHint);
  // Closing deletes the form, so it has to be created with new, and no pointer to it may be used
  // after close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  connect(findChild<QPushButton*>(QStringLiteral("btn_cancel")), &QPushButton::clicked, this, &QWidget::close);
  connect(findChild<QPushButton*>(QStringLiteral("btn_create")), &QPushButton::clicked, this,
          &GroupCreate::slot_btn_create_clicked);
  connect(nameEdit_, &QLineEdit::textChanged, this, &GroupCreate::slot_lineEdit_groupName_textChanged);
  connect(introEdit_, &QTextEdit::textChanged, this, &GroupCreate::slot_textEdit_intro_textChanged);
}

void GroupCreate::buildForm() {
  setObjectName(QStringLiteral("GroupCreate"));
  setWindowTitle(QStringLiteral("创建群"));
  resize(450, 409);
  auto* frame = placed<GroupBaseWidget>(this, "widget", QRect(0, 0, 450, 409));
  frame->setMinimumSize(450, 409);
  frame->setTitle(QStringLiteral("创建群"));
  placedText<QLabel>(frame, "label_1", QRect(40, 51, 48, 16), QStringLiteral("群名称："), captionFont());
  nameEdit_ = placed<QLineEdit>(frame, "lineEdit_groupName", QRect(96, 47, 254, 24));
  placedText<QLabel>(frame, "label_2", QRect(42, 118, 41, 20), QStringLiteral("简介："), captionFont());
  introEdit_ = placed<QTextEdit>(frame, "textEdit_intro", QRect(96, 117, 254, 64));
  // Pasted text loses its formatting, in keeping with slot_btn_create_clicked, which sends plain
  // text only.
  introEdit_->setAcceptRichText(false);
  placedText<QLabel>(frame, "label_3", QRect(28, 190, 60, 16), QStringLiteral("身份验证："), captionFont());
  // The position in verify_ is the verification type less one; slot_btn_create_clicked relies on
  // this order.
  verify_[0] = placedText<QRadioButton>(frame, "radioButton_verify1", QRect(41, 221, 200, 16),
                                        QStringLiteral("允许任何人加入该群"), textFont());
  verify_[1] = placedText<QRadioButton>(frame, "radioButton_verify2", QRect(41, 245, 230, 16),
                                        QStringLiteral("需要身份验证才能加入该群"), textFont());
  verify_[2] = placedText<QRadioButton>(frame, "radioButton_verify3", QRect(41, 270, 200, 16),
                                        QStringLiteral("不允许任何人加入该群"), textFont());
  verify_[0]->setChecked(true);
  // The designated-channel choice is shown but never offered.
  QList<QWidget*> channelChoice{placedText<QRadioButton>(frame, "radioButton_verify4", QRect(41, 293, 80, 16),
                                                         QStringLiteral("指定频道"), textFont()),
                                placed<QLineEdit>(frame, "lineEdit_channelId", QRect(124, 291, 62, 22)),
                                placedText<QLabel>(frame, "label_4", QRect(192, 293, 170, 16),
                                                   QStringLiteral("中的以下马甲才能加入群"), textFont())};
  const int vestX[] = {58, 103, 151, 199, 250, 297};
  for (int i = 0; i < 6; ++i) {
    // Names count from 1, checkBox_vest1 to checkBox_vest6. The byte array is kept in a variable
    // so that constData stays valid during the call.
    const QByteArray name = "checkBox_vest" + QByteArray::number(i + 1);
    // The first box is a little larger and sits 2 pixels higher: 43 by 20 at y 323, against 41 by
    // 16 at y 325 for the others.
    channelChoice << placed<QCheckBox>(frame, name.constData(),
                                       QRect(vestX[i], i == 0 ? 323 : 325, i == 0 ? 43 : 41, i == 0 ? 20 : 16));
  }
  for (QWidget* control : channelChoice) control->setEnabled(false);

  // A child of the form and not of the frame; created after the frame, it is stacked above it and
  // covers the frame's lower part.
  auto* buttons = placed<QWidget>(this, "widget_2", QRect(0, 362, 450, 44));
  buttons->setStyleSheet(QStringLiteral("QWidget#widget_2{background-color:rgb(232, 237, 240);}"));
  buttons->setAttribute(Qt::WA_StyledBackground);
  placedText<QPushButton>(buttons, "btn_create", QRect(300, 11, 60, 23), QStringLiteral("创建"), textFont());
  placedText<QPushButton>(buttons, "btn_cancel", QRect(370, 11, 60, 23), QStringLiteral("取消"), textFont());
}

void GroupCreate::slot_lineEdit_groupName_textChanged(const QString& text) {
  // setText emits textChanged when it alters the text, so a refusal runs this slot a second time
  // with the restored name.
  if (!name_.accept(text)) nameEdit_->setText(name_.lastAccepted());
}

// QTextEdit's signal carries no text, so it is read from the editor. Restoring it with
// setPlainText moves the cursor to the start, hence the move to the end, where the user can go on
// typing.
void GroupCreate::slot_textEdit_intro_textChanged() {
  if (introduction_.accept(introEdit_->toPlainText())) return;
  introEdit_->setPlainText(introduction_.lastAccepted());
  introEdit_->moveCursor(QTextCursor::End);
}

void GroupCreate::slot_btn_create_clicked() {
  const QString name = nameEdit_->text();
  const QString introduction = introEdit_->toPlainText();
  // Only empty texts are refused; a name made of spaces passes this test.
  if (name.isEmpty() || introduction.isEmpty()) {
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("创建群"),
                                QStringLiteral("群名称与群简介不能为空"), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once, unlike exec, so the slot ends while the message is showing; the box
    // deletes itself when closed and the form keeps its contents.
    box->open();
    return;
  }
  // Stays 1, anyone may join, if none of the three is checked; with verify_[2] checked the loop
  // yields 3.
  unsigned short verifyType = 1;
  for (unsigned short value = 1; value <= 3; ++value)
    if (verify_[value - 1]->isChecked()) verifyType = value;
  // The arguments after the type are constants: the disabled channel controls are not read.
  GroupsView::instance()->createGroup(name, introduction, verifyType, 0, QString(), 0, 0);
  close();
}
