/*
 * Builds two small pop-up hints, one with an icon and two lines of text, the other showing a name.
 * Both fix their look in the constructor through object names and style sheets, and later calls
 * change text or visibility. The first adjusts its layout by hand when its second line is hidden;
 * the second paints its own styled background and hides itself when the pointer leaves.
 */
#include "kitvel/prompt_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

QLabel* fixedHeightLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFixedHeight(16);
  return label;
}

}  // namespace

PromptContentNull::PromptContentNull(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("PromptContentNull"));
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(188, 58);
  setWindowTitle(QStringLiteral("PromptContentNull"));
  auto* column = new QVBoxLayout(this);
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setSpacing(3);
  column->setContentsMargins(6, 0, 6, 0);
  // Takes up spare height, which pushes the text towards the fixed 15 pixel gap at the bottom.
  column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  auto* row = new QHBoxLayout;
  row->setObjectName(QStringLiteral("horizontalLayout"));
  row->setSpacing(3);
  m_icon = new QLabel(this);
  m_icon->setObjectName(QStringLiteral("promtIconLabel"));
  m_icon->setFixedSize(16, 16);
  row->addWidget(m_icon);
  m_line1 = fixedHeightLabel(this, "contentLabel1");
  row->addWidget(m_line1);
  column->addLayout(row);
  m_line2 = fixedHeightLabel(this, "contentLabel2");
  column->addWidget(m_line2);
  column->addItem(new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Minimum));
  m_line1->setText(QStringLiteral("发送内容不能为空，请重新输"));
  m_line2->setText(QStringLiteral("入。"));
  resize(188, 53);
  InitQss();
}

void PromptContentNull::InitQss() {
  setObjectName(QStringLiteral("PromptContentNull"));
  // The name in the selector matters: QLabel is a QFrame too, so a bare QFrame rule would put the
  // background behind the labels as well. The object name set above has to match it.
  setStyleSheet(QStringLiteral("QFrame#PromptContentNull{background-image: url(:/but_propaganda_prompt)}"));
  m_icon->setStyleSheet(QStringLiteral("background-image: url(:/ico_!)"));
  const QString text = QStringLiteral("font-size:12px; font-family:宋体; color:#000000; background-color:#FBFBFB;");
  m_line1->setStyleSheet(text);
  m_line2->setStyleSheet(text);
}

// Sets the first line alone, the same as SetContentLabel1Text; the second keeps its text.
void PromptContentNull::SetText(QString text) { m_line1->setText(text); }

void PromptContentNull::SetContentLabel1Text(QString text) { m_line1->setText(text); }

void PromptContentNull::SetContentLabel2Text(QString text) { m_line2->setText(text); }

void PromptContentNull::SetContentLabel2Visible(bool visible) {
  m_line2->setVisible(visible);
  // When the line is shown again no moves are needed, as the layout puts the icon and first line
  // back in place.
  if (visible) return;
  // The layout settles the hidden line first, or its next pass would undo the moves.
  layout()->activate();
  // Hand-set positions last until the layout next runs, for example after a resize.
  m_icon->move(m_icon->x(), 12);
  m_line1->move(m_line1->x(), 10);
}

// Unlike SetContentLabel2Visible, leaves the icon and first line to the layout.
void PromptContentNull::SetTextVisible(bool visible) { m_line2->setVisible(visible); }

AnchorFullNameWidget::AnchorFullNameWidget(QWidget* parent, Qt::WindowFlags f) : QWidget(parent, f) {
  setObjectName(QStringLiteral("AnchorFullNameWidgetClass"));
  resize(94, 25);
  setWindowTitle(QStringLiteral("AnchorFullNameWidget"));
  setStyleSheet(
      QStringLiteral("QWidget#AnchorFullNameWidgetClass{border-image:url(://bg_promptword) 10 10 10 10 stretch stretch;"
                     "border-width:10px;}"));
  auto* outer = new QHBoxLayout(this);
  outer->setObjectName(QStringLiteral("horizontalLayout_2"));
  outer->setSpacing(6);
  outer->setContentsMargins(2, 2, 2, 2);
  auto* inner = new QHBoxLayout;
  inner->setObjectName(QStringLiteral("horizontalLayout"));
  inner->setSpacing(6);
  int top = 0;
  int bottom = 0;
  // Reads the style's top and bottom margins so that the next call changes only left and right.
  inner->getContentsMargins(nullptr, &top, nullptr, &bottom);
  inner->setContentsMargins(2, top, 2, bottom);
  m_name = new QLabel(this);
  m_name->setObjectName(QStringLiteral("m_ancFullNameLabel"));
  QFont font(QStringLiteral("微软雅黑"));
  font.setBold(true);
  m_name->setFont(font);
  m_name->setStyleSheet(QStringLiteral(
      "QLabel#m_ancFullNameLabel{font-size:12px; font-family:微软雅黑; font-weight:bold; color:#000000;}"));
  inner->addWidget(m_name);
  outer->addLayout(inner);
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  // Without this the areas the border picture leaves transparent would be filled with an opaque
  // background.
  setAttribute(Qt::WA_TranslucentBackground);
}

void AnchorFullNameWidget::setAnchorFullName(QString name) {
  // An empty name is ignored and the previous one stays.
  if (!name.isEmpty()) m_name->setText(name);
}

void AnchorFullNameWidget::enterEvent(QEvent* event) {
  show();
  QWidget::enterEvent(event);
}

void AnchorFullNameWidget::leaveEvent(QEvent* event) {
  // Hides as soon as the pointer leaves; showing it again is up to the caller, as a hidden widget
  // gets no enter event.
  hide();
  QWidget::leaveEvent(event);
}

void AnchorFullNameWidget::paintEvent(QPaintEvent* event) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  // A QWidget subclass with its own paintEvent has to draw this primitive itself, or the style
  // sheet's border picture does not appear.
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  QWidget::paintEvent(event);
}
