/*
 * Builds the three forms in code: small helpers make captions, byte-limited fields and groups of
 * choices, and each page's constructor stacks them in one column. The pages keep no pointers to
 * their controls, so the object names given here are the interface: the dialog, and setModes
 * itself, find a control by its name when they fill or read it. Renaming a control therefore needs
 * the same change wherever the name is looked up. Captions and fields are made as children of the
 * page and then moved into the area that lays them out.
 */
#include "fronvel/groups/group_set_pages.h"

#include "fronvel/groups/group_form.h"
#include "fronvel/groups/group_text_limit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QLabel* caption(QWidget* parent, const char* objectName, const QString& text) {
  auto* label = named<QLabel>(parent, objectName);
  label->setText(text);
  label->setStyleSheet(QStringLiteral("font-family:\"微软雅黑\";"));
  return label;
}

// The limit counts UTF-8 bytes, not characters: a common Chinese character takes three, so 30
// bytes hold ten of them.
QLineEdit* lineField(QWidget* parent, const char* objectName, int bytes) {
  auto* edit = named<QLineEdit>(parent, objectName);
  limitUtf8(edit, bytes);
  return edit;
}

QTextEdit* textField(QWidget* parent, const char* objectName, int bytes) {
  auto* edit = named<QTextEdit>(parent, objectName);
  // Pasted rich text comes in as plain text, so the field holds no formatting that would be lost
  // when the dialog reads it with toPlainText.
  edit->setAcceptRichText(false);
  limitUtf8(edit, bytes);
  return edit;
}

// Captions above fields, two columns: rows of (caption, field, caption, field).
QWidget* captionGrid(QWidget* page, const char* objectName, QMargins margins, int horizontalSpacing,
                     const QList<QList<QWidget*>>& rows) {
  auto* area = named<QWidget>(page, objectName);
  auto* grid = new QGridLayout(area);
  grid->setSpacing(6);
  // setSpacing sets both directions, so the horizontal value has to follow it; the rows stay 6
  // apart.
  grid->setHorizontalSpacing(horizontalSpacing);
  grid->setContentsMargins(margins);
  for (int row = 0; row < rows.size(); ++row)
    for (int column = 0; column < rows[row].size(); ++column) {
      rows[row][column]->setParent(area);
      grid->addWidget(rows[row][column], row, column);
    }
  return area;
}

// A caption above a text box.
QWidget* captionedText(QWidget* page, const char* objectName, QLabel* label, QTextEdit* text) {
  auto* area = named<QWidget>(page, objectName);
  auto* column = new QVBoxLayout(area);
  column->setSpacing(6);
  column->setContentsMargins(25, 11, 25, 11);
  label->setParent(area);
  text->setParent(area);
  column->addWidget(label);
  column->addWidget(text);
  return area;
}

// Installs the layout on the page itself, which can hold one layout, so a page calls this once and
// adds its areas to the result.
QVBoxLayout* pageColumn(QWidget* page, int spacing, QMargins margins) {
  auto* column = new QVBoxLayout(page);
  column->setSpacing(spacing);
  column->setContentsMargins(margins);
  return column;
}

}  // namespace

GroupSetInfo::GroupSetInfo(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GroupSetInfo"));
  resize(471, 386);
  // A default QMargins is zero on all four sides; the areas bring their own margins.
  QVBoxLayout* column = pageColumn(this, 0, QMargins());
  QWidget* numbers =
      captionGrid(this, "widget_1", QMargins(25, 20, 25, 11), 35,
                  {{caption(this, "label", QStringLiteral("群号码")), caption(this, "label_2", QStringLiteral("群主"))},
                   {named<QLineEdit>(this, "lineEdit_groupId"), named<QLineEdit>(this, "lineEdit_groupOwnerId")},
                   {caption(this, "label_3", QStringLiteral("名称")), caption(this, "label_4", QStringLiteral("备注"))},
                   {lineField(this, "lineEdit_groupName", group_limits::kName),
                    lineField(this, "lineEdit_groupRemark", group_limits::kRemark)}});
  // With the four short fields held at 120 pixels, the height a larger dialog gives goes to the
  // two text boxes.
  numbers->setFixedHeight(120);
  column->addWidget(numbers);
  column->addWidget(captionedText(this, "widget_2", caption(this, "label_6", QStringLiteral("群内公告(仅成员可见)：")),
                                  textField(this, "textEdit_groupNotice", group_limits::kNotice)));
  column->addWidget(captionedText(this, "widget_3", caption(this, "label_7", QStringLiteral("群的简介(所有人可见)：")),
                                  textField(this, "textEdit_groupIntroduction", group_limits::kIntroduction)));
}

GroupSetCard::GroupSetCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GroupSetCard"));
  resize(448, 368);
  QVBoxLayout* column = pageColumn(this, 0, QMargins());
  column->addWidget(captionGrid(
      this, "widget_1", QMargins(25, 15, 25, 11), 30,
      {{caption(this, "label", QStringLiteral("群昵称：")), caption(this, "label_2", QStringLiteral("电话："))},
       {lineField(this, "lineEdit_userNickname", group_limits::kCardNickname),
        lineField(this, "lineEdit_telePhone", group_limits::kCardPhone)},
       {caption(this, "label_3", QStringLiteral("手机：")), caption(this, "label_5", QStringLiteral("邮箱："))},
       {lineField(this, "lineEdit_mobilePhone", group_limits::kCardPhone),
        lineField(this, "lineEdit_mailBox", group_limits::kCardEmail)}}));
  column->addWidget(captionGrid(this, "widget_2", QMargins(25, 11, 25, 11), 6,
                                {{caption(this, "label_4", QStringLiteral("备注："))},
                                 {textField(this, "textEdit_userRemark", group_limits::kCardRemark)}}));
  column->addSpacerItem(new QSpacerItem(20, 116, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

namespace {

// A box of choices: each radio button excludes the others of its box.
QWidget* choiceBox(QWidget* page, const char* objectName, int minimumHeight,
                   const QList<QPair<const char*, QString>>& choices, bool radio) {
  auto* box = named<QWidget>(page, objectName);
  box->setMinimumHeight(minimumHeight);
  auto* column = new QVBoxLayout(box);
  column->setSpacing(6);
  column->setContentsMargins(25, 11, 11, 11);
  for (const auto& choice : choices) {
    // Qt makes radio buttons exclusive among those with the same parent, so the box has to be the
    // parent: as children of the page, the verification and message buttons would form one group
    // and uncheck each other. The cast gives both branches the one pointer type the conditional
    // needs.
    QAbstractButton* button = radio ? static_cast<QAbstractButton*>(named<QRadioButton>(box, choice.first))
                                    : named<QCheckBox>(box, choice.first);
    button->setText(choice.second);
    column->addWidget(button);
  }
  return box;
}

QLabel* boxCaption(QWidget* page, const char* objectName, const QString& text) {
  QLabel* label = caption(page, objectName, text);
  label->setMaximumHeight(20);
  return label;
}

}  // namespace

GroupSetMode::GroupSetMode(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GroupSetMode"));
  resize(494, 335);
  QVBoxLayout* column = pageColumn(this, 6, QMargins(25, 11, 25, 11));
  column->addWidget(boxCaption(this, "label", QStringLiteral("身份验证：")));
  // The digit that ends each radio button's name is the value it stands for; setModes and the
  // dialog's reading of the choice both build the name from it.
  column->addWidget(choiceBox(this, "widget_1", 75,
                              {{"radioBtn_verify1", QStringLiteral("允许任何身份加入该群")},
                               {"radioBtn_verify2", QStringLiteral("需要身份验证才能加入该群")},
                               {"radioBtn_verify3", QStringLiteral("不允许任何人加入该群")}},
                              true));
  column->addWidget(boxCaption(this, "label_2", QStringLiteral("群消息设置：")));
  column->addWidget(choiceBox(this, "widget_2", 75,
                              {{"radioBtn_msgMode1", QStringLiteral("自动弹出消息")},
                               {"radioBtn_msgMode2", QStringLiteral("接受并显示消息")},
                               {"radioBtn_msgMode3", QStringLiteral("不提示消息只显示数目")}},
                              true));
  column->addWidget(boxCaption(this, "label_3", QStringLiteral("群模式设置：")));
  column->addWidget(
      choiceBox(this, "widget_3", 40, {{"checkBox_talkMode", QStringLiteral("仅管理员可以发言")}}, false));
  column->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void GroupSetMode::setModes(int verifyType, int msgMode, int talkMode) {
  // Finds the button by prefix and value: verification type 2 gives radioBtn_verify2, and checking
  // it unchecks the other two of its box. The range has to match the names made in the
  // constructor, since a number outside it finds no button.
  const auto check = [this](const char* prefix, int value) {
    if (value < 1 || value > 3) return;
    findChild<QRadioButton*>(QString::fromLatin1(prefix) + QString::number(value))->setChecked(true);
  };
  check("radioBtn_verify", verifyType);
  check("radioBtn_msgMode", msgMode);
  // Talk mode 2 ticks the box and 1 clears it; another value, such as 0, leaves the tick alone.
  if (talkMode == 1 || talkMode == 2)
    findChild<QCheckBox*>(QStringLiteral("checkBox_talkMode"))->setChecked(talkMode == 2);
}
