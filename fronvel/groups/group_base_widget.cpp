/*
 * Draws a title bar over a white body and turns mouse and button input into actions on the parent
 * widget. buildForm creates the controls first, since the connections and the first setSkinData in
 * the constructor use them. After that the bar's colour follows SharedViewSigSender: skinChanged
 * reaches slot_skinChanged, which unpacks the skin for setSkinData. The three mouse handlers share
 * dragging_ and dragOffset_ to move the parent. The parent is fixed at construction, so giving the
 * frame another one later does not change which window it controls.
 */
#include "fronvel/groups/group_base_widget.h"

#include "poolrix/shared_view_sig_sender.h"
#include "stagery/skin_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// A title-bar button: its picture centred, lighter under the pointer, darker when pressed.
QPushButton* titleButton(QWidget* parent, const char* objectName, const QString& picture) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(objectName));
  button->setMinimumSize(30, 30);
  const QString base = QStringLiteral(":/chatWindow/Resources/chatWindow/") + picture;
  // arg replaces every %1, so a single base path yields all three pictures: "btn_min" leads to
  // btn_min.png, btn_min_hover.png and btn_min_pressed.png, which must all exist in the resources.
  button->setStyleSheet(QStringLiteral("QPushButton{border:none;background-image:url(%1.png);"
                                       "background-position:center;background-repeat:no-repeat;}"
                                       "QPushButton:hover{background-image:url(%1_hover.png);}"
                                       "QPushButton:pressed{background-image:url(%1_pressed.png);}")
                            .arg(base));
  return button;
}

}  // namespace

GroupBaseWidget::GroupBaseWidget(QWidget* parent) : QWidget(parent), parentWindow_(parent) {
  buildForm();
  if (parentWindow_ != nullptr) {
    connect(btnMin_, &QPushButton::clicked, this, &GroupBaseWidget::MinWidget);
    connect(btnClose_, &QPushButton::clicked, this, &GroupBaseWidget::CloseWidget);
  }
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this, &GroupBaseWidget::slot_skinChanged);
  // Until a skin is chosen the client's own blue, as the chat windows have: white titles need it.
  SkinData blue;
  blue.setBgColorName(QStringLiteral("#3a8ee6"));
  setSkinData(SkinView::instance()->hasCurrentSkin() ? SkinView::instance()->getCurrentSkin() : blue);
}

void GroupBaseWidget::buildForm() {
  setObjectName(QStringLiteral("GroupBaseWidget"));
  resize(752, 764);
  // The selector by object name keeps the border off the child widgets; it stops matching if the
  // object name is changed.
  setStyleSheet(QStringLiteral("QWidget#GroupBaseWidget{border:1px solid rgb(255, 85, 0);}"));
  setAttribute(Qt::WA_StyledBackground);  // so that the border shows
  auto* grid = new QGridLayout(this);
  grid->setSpacing(0);
  grid->setContentsMargins(0, 0, 0, 0);

  skinWidget_ = new QWidget(this);
  skinWidget_->setObjectName(QStringLiteral("skinWidget"));
  skinWidget_->setMinimumHeight(34);
  auto* bar = new QHBoxLayout(skinWidget_);
  bar->setSpacing(6);
  const QMargins margins = bar->contentsMargins();
  // The buttons reach the top, right and bottom edges of the bar; only the icon keeps a margin on
  // its left.
  bar->setContentsMargins(margins.left(), 0, 0, 0);

  labelIcon_ = new QLabel(skinWidget_);
  labelIcon_->setObjectName(QStringLiteral("label_icon"));
  labelIcon_->setFixedSize(26, 22);
  labelIcon_->setScaledContents(true);
  labelIcon_->setPixmap(QPixmap(QStringLiteral(":/panel/skin/panel/icon_vy.png")));
  labelIcon_->setStyleSheet(QStringLiteral(
      "background-image:url(:/vyMainPanel/Resources/vymainPanel/icon_mainmenu_nor.png);background-repeat:no-repeat;"));
  labelTitle_ = new QLabel(QStringLiteral("群组"), skinWidget_);
  labelTitle_->setObjectName(QStringLiteral("label_title"));
  // A title containing markup is shown literally instead of being rendered as rich text.
  labelTitle_->setTextFormat(Qt::PlainText);
  labelTitle_->setMinimumWidth(100);
  labelTitle_->setStyleSheet(QStringLiteral("color:rgb(255,255,255);font:10pt \"微软雅黑\";"));
  btnMin_ = titleButton(skinWidget_, "btn_min", QStringLiteral("btn_min"));
  btnClose_ = titleButton(skinWidget_, "btn_close", QStringLiteral("btn_close"));
  btnClose_->setFixedSize(30, 30);
  bar->addWidget(labelIcon_);
  bar->addWidget(labelTitle_);
  // The expanding spacer takes up spare width, which keeps the icon and title on the left and the
  // buttons on the right.
  bar->addSpacerItem(new QSpacerItem(576, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  bar->addWidget(btnMin_);
  bar->addWidget(btnClose_);

  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("widget_White"));
  body->setStyleSheet(QStringLiteral("background-color:rgb(255, 255, 255);"));
  grid->addWidget(skinWidget_, 0, 0);
  grid->addWidget(body, 1, 0);
  // In practice the bar keeps its minimum height: at 764 pixels a share of 1 in 101 is under 8,
  // well below the 34 set above.
  grid->setRowStretch(0, 1);
  grid->setRowStretch(1, 100);
}

void GroupBaseWidget::setTitle(const QString& text) { labelTitle_->setText(text); }

void GroupBaseWidget::setTitleIcon(const QPixmap& picture) { labelIcon_->setPixmap(picture); }

void GroupBaseWidget::hideMinButton() { btnMin_->hide(); }

// The slot is public and can be called on a frame without a parent, hence the test here and in
// CloseWidget.
void GroupBaseWidget::MinWidget() {
  if (parentWindow_ != nullptr) parentWindow_->showMinimized();
}

void GroupBaseWidget::CloseWidget() {
  if (parentWindow_ != nullptr) parentWindow_->close();
}

void GroupBaseWidget::setSkinData(SkinData skin) {
  // The selector limits the colour to the bar itself; without it the labels and buttons inside
  // would inherit the background.
  skinWidget_->setStyleSheet(QStringLiteral("QWidget#skinWidget{background-color:%1;}").arg(skin.getBgColorName()));
}

// The skin travels as a QVariant; a value that does not hold a SkinData leaves the current colour
// in place.
void GroupBaseWidget::slot_skinChanged(QVariant skin) {
  if (skin.canConvert<SkinData>()) setSkinData(skin.value<SkinData>());
}

void GroupBaseWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = true;
  // Keeps the distance from the window's corner to the pointer. With the pointer at (500, 300) and
  // the window at (400, 250) it is (100, 50); a move to (520, 310) then puts the window at (420,
  // 260), so the grabbed spot stays under the pointer.
  if (parentWindow_ != nullptr) dragOffset_ = event->globalPos() - parentWindow_->pos();
}

void GroupBaseWidget::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && parentWindow_ != nullptr) parentWindow_->move(event->globalPos() - dragOffset_);
}

void GroupBaseWidget::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }
