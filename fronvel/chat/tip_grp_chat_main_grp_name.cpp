/*
 * Draws the name on a self-painted rounded panel and fits the panel to the text each time it is
 * shown. The owner sets the name first and then shows the tip, because the width is measured only
 * in the show event. When the pointer leaves, the tip hides and drops its text.
 */
#include "fronvel/chat/tip_grp_chat_main_grp_name.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

TipGrpChatMainGrpName::TipGrpChatMainGrpName(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_groupName(new QLabel(this)) {
  setObjectName(QStringLiteral("TipGrpChatMainGrpName"));
  // Leaves the area outside the rounded path transparent; otherwise the square corners of the
  // window would show.
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowTitle(QStringLiteral("TipGrpChatMainGrpName"));
  resize(156, 25);
  setFixedHeight(25);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(0);
  row->setContentsMargins(0, 0, 0, 0);
  m_groupName->setObjectName(QStringLiteral("m_groupName"));
  m_groupName->setFixedHeight(25);
  m_groupName->setFont(QFont(QStringLiteral("宋体"), 16, QFont::Normal));
  m_groupName->setTextFormat(Qt::PlainText);
  m_groupName->setText(QStringLiteral("----"));
  row->addWidget(m_groupName);
  row->addSpacerItem(new QSpacerItem(109, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void TipGrpChatMainGrpName::setGroupName(QString name) {
  name_ = name;
  m_groupName->setText(name);
}

void TipGrpChatMainGrpName::showEvent(QShowEvent* event) {
  // Measured with the label's own font; a name set while the tip is visible does not change the
  // width until the next show.
  setFixedWidth(QFontMetrics(m_groupName->font()).horizontalAdvance(m_groupName->text()));
  QWidget::showEvent(event);
}

void TipGrpChatMainGrpName::enterEvent(QEvent*) { show(); }

void TipGrpChatMainGrpName::leaveEvent(QEvent*) {
  hide();
  setGroupName(QString());
}

void TipGrpChatMainGrpName::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  // Half a pixel inward, so the one-pixel outline lies wholly inside the widget: at 100 x 25 it
  // runs from 0.5 to 99.5 and from 0.5 to 24.5.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  constexpr qreal kRadius = 5;
  // Each corner a quadratic curve through the corner point.
  QPainterPath path;
  path.moveTo(r.left() + kRadius, r.top());
  path.lineTo(r.right() - kRadius, r.top());
  path.quadTo(r.topRight(), QPointF(r.right(), r.top() + kRadius));
  path.lineTo(r.right(), r.bottom() - kRadius);
  path.quadTo(r.bottomRight(), QPointF(r.right() - kRadius, r.bottom()));
  path.lineTo(r.left() + kRadius, r.bottom());
  path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - kRadius));
  path.lineTo(r.left(), r.top() + kRadius);
  // Ends at the point where the path began, so the outline is closed without a further segment.
  path.quadTo(r.topLeft(), QPointF(r.left() + kRadius, r.top()));
  painter.fillPath(path, Qt::white);
  painter.drawPath(path);
}
