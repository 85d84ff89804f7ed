/*
 * Builds the widget tree of the screenshot tool in one pass: a size box, an action panel with a
 * button row above an options row, and a drawing label, all placed by hand on the label passed in.
 * Qt parents own the widgets, so the form's pointers free nothing and stay valid only as long as
 * that label lives. Widgets without a pointer in the form can be reached only by object name or
 * through their parent. No signals are connected here; that is left to whoever holds the form.
 */
#include "screenshot_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "kitvel/vy_draw_label.h"

namespace kitvel {

namespace {

// Returns the pointer with its own type, so a widget can be created, named and stored in a typed
// member in one expression. Style sheet rules with a # selector match these names, so renaming a
// widget means changing its rule too.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A checkable button is also auto-exclusive, which Qt applies among buttons with the same parent.
// All tools must therefore be created on the same row widget: checking one then unchecks the
// previous one, and a click on the checked one does not clear it.
QPushButton* toolButton(QWidget* row, QHBoxLayout* layout, const char* name, const QString& text, bool checkable) {
  auto* button = named(new QPushButton(text, row), name);
  button->setMinimumHeight(40);
  button->setMaximumWidth(40);
  button->setFlat(true);
  button->setCheckable(checkable);
  button->setAutoExclusive(checkable);
  layout->addWidget(button);
  return button;
}

// Returns the box and hands out, through sizeTip, the label that holds the size text. sizeTip must
// not be null; its label reads "0*0" until someone sets it.
QWidget* sizeBox(QLabel* tool, QLabel** sizeTip) {
  auto* box = named(new QWidget(tool), "wdg_info");
  box->setGeometry(70, 50, 251, 71);
  // The id selector keeps the translucent black on the box itself. Without it the labels would
  // inherit the rule and paint a second translucent layer, showing as darker patches.
  box->setStyleSheet(QStringLiteral(
      "QWidget#wdg_info{\n\tbackground-color: rgb(0, 0, 0,150);\n}\nQLabel{\ncolor: rgb(255, 255, 255);\n}"));
  auto* grid = new QGridLayout(box);
  grid->setSpacing(6);
  grid->setContentsMargins(11, 11, 11, 11);
  grid->addWidget(named(new QLabel(QStringLiteral("区域大小："), box), "label_2"), 0, 0);
  *sizeTip = named(new QLabel(QStringLiteral("0*0"), box), "lbl_info");
  grid->addWidget(*sizeTip, 0, 1);
  // Takes the spare width in column 2, so the size value stays next to its caption. The hint below
  // spans only columns 0 and 1.
  grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
  grid->addWidget(named(new QLabel(QStringLiteral("单击选窗口或双击可以快速完成截图。"), box), "label_4"), 1, 0, 1, 2);
  return box;
}

// Row and column are cells of the colour grid, where column 0 belongs to label_3.
struct Swatch {
  const char* name;
  int row;
  int column;
  QColor color;
};

// Two rows of eight cells in columns 1 to 8. Each entry needs a cell of its own, since a grid
// layout lets two widgets share one and overlap. The order here is also the order of the form's
// swatches list.
const Swatch kSwatches[] = {
    {"label_5", 0, 1, {0, 0, 0}},        {"label_6", 1, 1, {255, 255, 255}},  {"label_9", 0, 2, {125, 125, 125}},
    {"label_10", 1, 2, {193, 193, 193}}, {"label_7", 0, 3, {170, 0, 0}},      {"label_8", 1, 3, {255, 0, 0}},
    {"label_11", 0, 4, {255, 255, 0}},   {"label_12", 1, 4, {255, 255, 127}}, {"label_13", 0, 5, {0, 170, 0}},
    {"label_14", 1, 5, {0, 255, 0}},     {"label_17", 0, 6, {0, 0, 127}},     {"label_18", 1, 6, {0, 0, 255}},
    {"label_15", 0, 7, {255, 0, 255}},   {"label_19", 1, 7, {255, 0, 127}},   {"label_16", 0, 8, {85, 170, 255}},
    {"label_20", 1, 8, {0, 170, 255}},
};

}  // namespace

// Call once per form, with a non-null label. A second call would add another set of widgets,
// append the swatches again and move the pointers to the new set.
void ScreenshotForm::setupUi(QLabel* tool) {
  tool->setObjectName(QStringLiteral("fullScreenLabel"));
  tool->resize(742, 433);
  tool->setWindowOpacity(1);
  tool->setFrameShape(QFrame::Box);
  // An alpha of 10 out of 255 is only a faint tint. The selector depends on the object name set
  // above and keeps the tint off the child labels.
  tool->setStyleSheet(QStringLiteral("QLabel#fullScreenLabel{\n\tbackground-color: rgb(100, 100, 100,10);\n}"));

  wdg_info = sizeBox(tool, &lbl_info);

  wdg_action = named(new QWidget(tool), "wdg_action");
  wdg_action->setGeometry(310, 281, 430, 111);
  // The panel is transparent so that only its two rows are darkened and the space below them stays
  // clear.
  wdg_action->setStyleSheet(QStringLiteral(
      "QWidget#wdg_action{\t\n\tbackground-color: transparent;\n}\nQPushButton{\ncolor: rgb(255, 255, 255);\n}"));
  auto* actionLayout = new QVBoxLayout(wdg_action);
  actionLayout->setSpacing(0);
  actionLayout->setContentsMargins(2, 2, 2, 2);

  auto* buttons = named(new QWidget(wdg_action), "widget_3");
  // This selector has no id, so each button gets the dark background on top of the row's own.
  buttons->setStyleSheet(QStringLiteral(
      "QWidget{\t\n\tbackground-color: rgb(0, 0, 0,200);\n}\nQPushButton{\ncolor: rgb(255, 255, 255);\n}"));
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setSpacing(6);
  buttonRow->setContentsMargins(9, 0, 9, 0);
  pBtn_rectange = toolButton(buttons, buttonRow, "pBtn_rectange", QStringLiteral("矩形"), true);
  pBtn_ellipse = toolButton(buttons, buttonRow, "pBtn_ellipse", QStringLiteral("椭圆"), true);
  pBtn_boult = toolButton(buttons, buttonRow, "pBtn_boult", QStringLiteral("箭头"), true);
  pBtn_brush = toolButton(buttons, buttonRow, "pBtn_brush", QStringLiteral("刷子"), true);
  pBtn_font = toolButton(buttons, buttonRow, "pBtn_font", QStringLiteral("文字"), true);
  // From here on the buttons are not checkable: pressing one leaves the chosen drawing tool
  // checked.
  pBtn_revocation = toolButton(buttons, buttonRow, "pBtn_revocation", QStringLiteral("撤销"), false);
  pBtn_save = toolButton(buttons, buttonRow, "pBtn_save", QStringLiteral("保存"), false);
  pBtn_exit = toolButton(buttons, buttonRow, "pBtn_exit", QStringLiteral("退出"), false);
  pBtn_ok = toolButton(buttons, buttonRow, "pBtn_ok", QStringLiteral("完成"), false);
  actionLayout->addWidget(buttons);

  widget_2 = named(new QWidget(wdg_action), "widget_2");
  widget_2->setStyleSheet(QStringLiteral("QWidget#widget_2{\t\n\tbackground-color: rgb(0, 0, 0,200);\n}\n"));
  auto* options = new QHBoxLayout(widget_2);
  options->setSpacing(0);
  options->setContentsMargins(9, 0, 0, 0);

  stackedWidget = named(new QStackedWidget(widget_2), "stackedWidget");
  // A fixed width keeps the colours beside it in place when the page changes.
  stackedWidget->setFixedWidth(95);
  stackedWidget->setStyleSheet(QStringLiteral("\nbackground-color: transparent;"));
  auto* widths = named(new QWidget(stackedWidget), "page");
  auto* widthRow = new QHBoxLayout(widths);
  widthRow->setSpacing(6);
  widthRow->setContentsMargins(0, 0, 0, 0);
  radioBtn_1 = named(new QRadioButton(widths), "radioBtn_1");
  radioBtn_2 = named(new QRadioButton(widths), "radioBtn_2");
  radioBtn_3 = named(new QRadioButton(widths), "radioBtn_3");
  for (QRadioButton* radio : {radioBtn_1, radioBtn_2, radioBtn_3}) widthRow->addWidget(radio);
  // Radio buttons with the same parent exclude each other, so exactly one is checked from the
  // start.
  radioBtn_1->setChecked(true);
  auto* textSize = named(new QWidget(stackedWidget), "page_2");
  auto* textRow = new QHBoxLayout(textSize);
  textRow->setContentsMargins(0, 0, 0, 0);
  auto* caption = named(new QLabel(QStringLiteral("A"), textSize), "label");
  caption->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
  textRow->addWidget(caption);
  textRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  comboBox = named(new QComboBox(textSize), "comboBox");
  // Entry i holds size i + 8: index 0 is 8 and index 12 is 20. The first item added becomes the
  // current one, so the box starts at 8.
  for (int size = 8; size <= 20; ++size) comboBox->addItem(QString::number(size));
  comboBox->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
  textRow->addWidget(comboBox);
  // The order of adding sets the page index: 0 for the radio buttons, 1 for the text size. The
  // text size page is shown first.
  stackedWidget->addWidget(widths);
  stackedWidget->addWidget(textSize);
  stackedWidget->setCurrentIndex(1);
  options->addWidget(stackedWidget);

  auto* colours = named(new QWidget(widget_2), "widget");
  colours->setFixedSize(231, 50);
  auto* grid = new QGridLayout(colours);
  grid->setSpacing(0);
  grid->setContentsMargins(0, 0, 0, 0);
  label_3 = named(new QLabel(colours), "label_3");
  label_3->setFixedSize(44, 44);
  // Starts as the same red as the swatch label_8. The label spans both grid rows, so it stands
  // beside the two lines of swatches.
  label_3->setStyleSheet(QStringLiteral("\nbackground-color: rgb(255, 0, 0);"));
  grid->addWidget(label_3, 0, 0, 2, 1);
  for (const Swatch& swatch : kSwatches) {
    auto* label = named(new QLabel(colours), swatch.name);
    label->setFixedSize(20, 20);
    label->setAutoFillBackground(false);
    label->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                             .arg(swatch.color.red())
                             .arg(swatch.color.green())
                             .arg(swatch.color.blue()));
    grid->addWidget(label, swatch.row, swatch.column);
    // Keeps the colour with its label, so a click can be turned into a colour without parsing the
    // style sheet.
    swatches.append({label, swatch.color});
  }
  options->addWidget(colours);
  options->addItem(new QSpacerItem(144, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  actionLayout->addWidget(widget_2);
  // Takes the spare height, which keeps the rows together at the top of the panel, even with the
  // options row hidden.
  actionLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  // Created last among the tool's children, so it is stacked above the others and covers them
  // wherever they overlap, until one of them is raised.
  lbl_cut = named(new VyDrawLabel(tool), "lbl_cut");
  lbl_cut->setGeometry(290, 140, 281, 121);
  lbl_cut->setStyleSheet(QStringLiteral("border-color: rgb(0, 85, 255);"));
  lbl_cut->setCursor(Qt::CrossCursor);
  lbl_cut->setFrameShape(QFrame::Box);
  lbl_cut->setFrameShadow(QFrame::Raised);
}

}  // namespace kitvel
