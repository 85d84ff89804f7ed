// The group windows as a user sees them: the create dialog filled in.
#include "fronvel/groups/group_create.h"
#include "screenshot_main.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

VY_SCREENSHOT(group_create) {
  auto* dialog = new GroupCreate();
  dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_groupName"))->setText(QStringLiteral("周末羽毛球俱乐部"));
  dialog->findChild<QTextEdit*>(QStringLiteral("textEdit_intro"))
      ->setPlainText(QStringLiteral("每周六下午两点，体育馆三号场。新手也欢迎！"));
  dialog->findChild<QRadioButton*>(QStringLiteral("radioButton_verify2"))->setChecked(true);
  dialog->move(80, 60);
  return dialog;
}
