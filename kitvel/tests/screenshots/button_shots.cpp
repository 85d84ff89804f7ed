// Every button and label kind of the library in one window each, with Chinese captions.
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include "kitvel/event_push_button.h"
#include "kitvel/head_widgets.h"
#include "kitvel/link_buttons.h"
#include "kitvel/tool_buttons.h"
#include "kitvel/vy_input_controls.h"
#include "kitvel/vy_label.h"
#include "kitvel/vy_label_tip.h"
#include "kitvel/vy_push_button.h"
#include "kitvel/vy_push_button_ex.h"
#include "kitvel/vy_push_button_variants.h"
#include "screenshot_main.h"

namespace {

// Button faces drawn here, since the client's own pictures belong to the main window.
QString face(const QString& name, QColor colour, QSize size = QSize(80, 28)) {
  // Shared by all calls, so a name used twice still gets its own file.
  static int counter = 0;
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(colour.darker(130));
  painter.setBrush(colour);
  // The half-pixel inset puts the one-pixel outline on pixel centres and keeps it inside the
  // picture: an 80-wide face is outlined from 0.5 to 79.5.
  painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
  painter.end();
  // The process id keeps runs side by side from overwriting each other's pictures. The first face
  // of a run, named "ex", ends in "-ex-0.png".
  const QString path =
      QStringLiteral("/tmp/kitvel-shot-%1-%2-%3.png").arg(QCoreApplication::applicationPid()).arg(name).arg(counter++);
  picture.save(path);
  return path;
}

// Lays the cells out two to a row, each as a caption followed by its widget, which makes four grid
// columns. The widgets come in without a parent and belong to the returned window once they are in
// its layout.
QWidget* grid(const QList<QPair<QString, QWidget*>>& cells) {
  auto* window = new QWidget;
  // Allows 40 pixels a row plus 20, with the row count rounded up: 20 cells give 10 rows and a
  // height of 420, 7 cells give 4 rows and 180.
  window->setGeometry(20, 20, 520, 40 * ((cells.size() + 1) / 2) + 20);
  // The selector names this one window, so the background does not spread to the widgets shown in
  // it. It matches only while the object name set below is the same.
  window->setStyleSheet(QStringLiteral("QWidget#shots{background:#f6f9fc;}"));
  window->setObjectName(QStringLiteral("shots"));
  window->setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QGridLayout(window);
  int at = 0;
  for (const auto& [name, widget] : cells) {
    auto* caption = new QLabel(name);
    caption->setStyleSheet(QStringLiteral("color:#667;"));
    // Cell 3, for example, goes to row 1 with its caption in column 2 and its widget in column 3.
    layout->addWidget(caption, at / 2, (at % 2) * 2);
    layout->addWidget(widget, at / 2, (at % 2) * 2 + 1);
    ++at;
  }
  return window;
}

}  // namespace

// Builds one widget of each button class, two for the classes whose second look is worth showing,
// and hands them to grid. States are set through setters, since no mouse acts on the widgets here.
// Pictures are passed as file paths, which is why face saves to disk instead of returning a
// pixmap.
VY_SCREENSHOT(buttons) {
  auto* ex = new VyPushButtonEx;
  ex->setNorPic(face("ex", QColor(55, 160, 232)));
  ex->setEntPic(face("exh", QColor(90, 180, 240)));
  ex->setPrePic(face("exp", QColor(30, 120, 200)));
  ex->SetText(true, QStringLiteral("登录"), QPoint(26, 19));
  ex->SetNormalFontColor(Qt::white);

  // The same class again with a single picture, switched to its selected state so that the
  // selected font colour is in use.
  auto* selected = new VyPushButtonEx;
  selected->setNorPic(face("sel", QColor(240, 240, 240)));
  selected->SetText(true, QStringLiteral("好友"), QPoint(26, 19));
  selected->SetSelectedFontColor(QColor(183, 96, 142));
  selected->SetSelectedState(true);

  // Square, unlike the default face of 80 x 28.
  const QString close = face("close", QColor(220, 80, 80), QSize(30, 30));
  auto* picture = new VyPushButton;
  // Only the first of the three picture names is given; the other two stay empty.
  picture->setPicName(close, QString(), QString(), "PNG");
  auto* pictureText = new VyPushButtonDrawText;
  pictureText->setPicName(face("dt", QColor(230, 230, 230)), QString(), QString(), "PNG");
  pictureText->setText(QStringLiteral("确定"));
  auto* one = new VyPushButton1;
  one->setPicName(face("one", QColor(250, 250, 250)), QString(), QString(), "PNG");
  one->SetText(QStringLiteral("视频"));
  auto* av = new AVButton;
  av->setPicName(face("av", QColor(250, 250, 250)), QString(), QString(), "PNG");
  av->setText(QStringLiteral("音频"));
  auto* flat = new VyPushButton2;
  flat->setText(QStringLiteral("扁平按钮"));
  auto* two = new VyPushButton3;
  // The two face calls may run in either order. That changes only the numbers in the file names,
  // as each call returns the path it wrote.
  two->SetPicName(face("a", QColor(120, 200, 120)), face("b", QColor(200, 120, 120)));
  auto* four = new VyPushButton4;
  // No picture is set on this button, so its size is fixed by hand, to that of a default face.
  four->setFixedSize(80, 28);
  four->SetText(QStringLiteral("取消"));
  // The same class as the one before, with its default background replaced by a colour.
  auto* answer = new VyPushButton4;
  answer->setFixedSize(80, 28);
  answer->SetDefaultBgByColor(QColor(60, 180, 90));
  answer->SetText(QStringLiteral("接听"));
  auto* sheet = new VyPushButtonSheetPic;
  sheet->setFixedSize(80, 28);
  sheet->setPicName(face("sheet", QColor(255, 200, 80)), QString(), QString());
  sheet->setText(QStringLiteral("样式图片"));
  auto* nofocus = new NofocusButton;
  nofocus->setText(QStringLiteral("无焦点"));
  auto* arrow = new EventPushButton;
  arrow->setText(QStringLiteral("▼"));
  auto* link = new VyLinkButton;
  link->setText(QStringLiteral("忘记密码"));
  link->setStyleSheet(QStringLiteral("border:none;color:#37a0e8;"));
  auto* underline = new VyUnderLinePushButton;
  // Fixed in size like the other picture-less buttons, with the underline switched on by its
  // setter.
  underline->setFixedSize(80, 28);
  underline->setCaption(QStringLiteral("全部"));
  underline->setUnderLineVisible(true);
  auto* report = new PushButtonReport;
  report->setFixedSize(80, 28);
  report->SetText(QStringLiteral("举报"));
  report->SetLineFlag(true);
  auto* tool = new ToolButton(face("tool", QColor(140, 100, 200), QSize(32, 32)));
  tool->setText(QStringLiteral("应用"));
  // Sets the pressed state directly, so the shot shows it without a mouse press.
  tool->setMousePress(true);
  auto* tool2 = new ToolButton2;
  // The same 32 x 32 as the picture set on it.
  tool2->setFixedSize(32, 32);
  tool2->setPicName(face("t2", QColor(100, 160, 220), QSize(32, 32)));
  auto* more = new VyMoreToolButton;
  more->setNorPic(face("more", QColor(180, 180, 180), QSize(24, 24)));
  // No head picture is set here, so the shot shows the button as it looks without one.
  auto* head = new QHeadEllipseBtn;
  head->setFixedSize(48, 48);
  // The order of the list is the order on screen, left to right and then down. Captions are class
  // names, shortened in places, except for the two Chinese ones, which tell a second example from
  // the first of its class.
  return grid({{"VyPushButtonEx", ex},     {QStringLiteral("选中"), selected},
               {"VyPushButton", picture},  {"DrawText", pictureText},
               {"VyPushButton1", one},     {"AVButton", av},
               {"VyPushButton2", flat},    {"VyPushButton3", two},
               {"VyPushButton4", four},    {QStringLiteral("接听"), answer},
               {"SheetPic", sheet},        {"NofocusButton", nofocus},
               {"EventPushButton", arrow}, {"VyLinkButton", link},
               {"UnderLine", underline},   {"Report", report},
               {"ToolButton", tool},       {"ToolButton2", tool2},
               {"VyMoreToolButton", more}, {"QHeadEllipseBtn", head}});
}

// Works like the button shot for labels and input controls, but draws no faces: the one picture
// used comes from the compiled-in resources.
VY_SCREENSHOT(labels) {
  auto* label = new VyLabel;
  label->setText(QStringLiteral("注册账号"));
  label->setBLinked(true);
  label->setStyleSheet(QStringLiteral("QLabel{font: 12px ;color:#37a0e8;}"));
  auto* tip = new VyLabelTip;
  tip->setText(QStringLiteral("主播昵称"));
  tip->setFontSize(14, true);
  tip->setTextColor(QColor(183, 96, 142));
  auto* bar = new VyProgressBar;
  bar->setValue(60);
  auto* edit = new VyLineEditEx;
  // No text is set, so the placeholder stays visible.
  edit->setPlaceholderText(QStringLiteral("账号/手机号/邮箱"));
  auto* check = new VyCheckBox;
  check->setText(QStringLiteral("记住密码"));
  // Checked here, while the radio button below is left as constructed.
  check->setChecked(true);
  auto* radio = new VyRadioButton;
  radio->setText(QStringLiteral("自动登录"));
  auto* head = new QHeadEllipseLabel;
  head->setFixedSize(60, 60);
  // Read from the Qt resources, so the picture shows only if they are linked into the program;
  // otherwise the pixmap is null.
  head->setEillPixmap(QPixmap(QStringLiteral(":/Resources/pic_head.png")), QColor(55, 160, 232), 3);
  // Seven cells make four rows, the last one holding a single widget on the left.
  return grid({{"VyLabel", label},
               {"VyLabelTip", tip},
               {"VyProgressBar", bar},
               {"VyLineEditEx", edit},
               {"VyCheckBox", check},
               {"VyRadioButton", radio},
               {"QHeadEllipseLabel", head}});
}
