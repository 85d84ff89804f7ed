/*
 * Supplies the parts laid over a picture viewer: a strip of buttons, a thumbnail with a movable
 * frame, and a short-lived text label. They hold no viewer state; the strip and the thumbnail
 * report clicks and drags as signals, and the viewer answers through their setters. In the
 * thumbnail, the picture label's geometry is the shared reference: setPixMap sets it, and the
 * frame is placed, clamped and reported relative to it.
 */
#include "kitvel/pic_preview_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include "kitvel/push_button_icon_ex.h"
#include "kitvel/shadow_panels.h"

namespace {

// These code points lie in Unicode's private use area, so what they draw depends on the font that
// shows them.
const QChar kOneToOne(0xE6AD);
const QChar kFullScreen(0xE65B);
const QChar kRestore(0xE612);
const QChar kSave(0xE602);
const QChar kSend(0xE6A5);
const QChar kRotate(0xE6D9);

// Zero margins and spacing let the content fill the widget exactly; the thumbnail's mouse handling
// relies on that.
QVBoxLayout* bareColumn(QWidget* on, const char* name) {
  auto* layout = new QVBoxLayout(on);
  layout->setObjectName(QString::fromLatin1(name));
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

}  // namespace

QString kitvel::viewerCloseButtonStyle(const QString& name) {
  // arg replaces every %1 at once, so one name serves the three rules. It has to equal the
  // button's object name, or none of them applies.
  return QStringLiteral(
             "QPushButton#%1{border:none;background-image:url(:/image/btn_close_nor.png);}"
             "QPushButton#%1:hover:!pressed{background-image:url(:/image/btn_close_hov.png);}"
             "QPushButton#%1:hover:pressed{background-image:url(:/image/btn_close_press.png);}")
      .arg(name);
}

PicPreviewFunWidget::PicPreviewFunWidget(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("PicPreviewFunWidget"));
  resize(660, 40);
  setMinimumSize(0, 40);
  setMaximumSize(QWIDGETSIZE_MAX, 40);
  setWindowTitle(QStringLiteral("PicPreviewFunWidget"));
  auto* outer = new QHBoxLayout(this);
  outer->setObjectName(QStringLiteral("horizontalLayout_2"));
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("horizontalWidget"));
  strip->setStyleSheet(QStringLiteral("QWidget#horizontalWidget{background-color: rgba(0, 0, 0, 204);}"));
  outer->addWidget(strip);
  auto* row = new QHBoxLayout(strip);
  row->setObjectName(QStringLiteral("horizontalLayout"));
  row->setSpacing(60);
  row->setContentsMargins(0, 7, 0, 7);
  // This spacer and its twin after the buttons expand equally, which keeps the group centred at
  // any width.
  row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  // Adds the button to the row as it creates it, so the order of the calls below is the order on
  // screen.
  const auto button = [strip, row](const char* name) {
    auto* b = new CPushButtonIconEx(strip);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(60, 26);
    b->setStyleSheet(QStringLiteral("background-color: transparent;border:0px;"));
    b->setFlat(true);
    row->addWidget(b);
    return b;
  };
  m_oneToOne = button("oneToOneBtn");
  m_fullScreen = button("fullScreenBtn");
  m_rotate = button("rotateBtn");
  m_save = button("saveBtn");
  m_send = button("btnSend");
  row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

  m_oneToOne->setText(kOneToOne, QStringLiteral("1:1"));
  m_fullScreen->setText(kFullScreen, QStringLiteral("全屏"));
  m_save->setText(kSave, QStringLiteral("保存"));
  m_send->setText(kSend, QStringLiteral("转发"));
  m_rotate->setText(kRotate, QStringLiteral("旋转"));
  // Starts hidden. setSendEnabled changes the enabled state and does not make the button appear.
  m_send->setVisible(false);
  for (CPushButtonIconEx* b : {m_oneToOne, m_fullScreen, m_rotate, m_save, m_send}) b->setShowType(1);
  connect(m_oneToOne, &CPushButtonIconEx::clicked, this, &PicPreviewFunWidget::signal_oneToOne);
  connect(m_fullScreen, &CPushButtonIconEx::clicked, this, &PicPreviewFunWidget::signal_fullScreen);
  connect(m_save, &CPushButtonIconEx::clicked, this, &PicPreviewFunWidget::signal_save);
  connect(m_send, &CPushButtonIconEx::clicked, this, &PicPreviewFunWidget::signal_sendPic);
  connect(m_rotate, &CPushButtonIconEx::clicked, this, &PicPreviewFunWidget::signal_rotate);
}

// Changes the caption and glyph only; the click signal is the same in both states, so the viewer
// has to keep track of which one it is in.
void PicPreviewFunWidget::setFullSreen(bool fullScreen) {
  if (fullScreen) {
    m_fullScreen->setText(kRestore, QStringLiteral("还原"));
  } else {
    m_fullScreen->setText(kFullScreen, QStringLiteral("全屏"));
  }
}

void PicPreviewFunWidget::setOneToOneBtnEnabled(bool enabled) { m_oneToOne->setEnabled(enabled); }

void PicPreviewFunWidget::setRotateEnable(bool enabled) { m_rotate->setEnabled(enabled); }

void PicPreviewFunWidget::setSaveEnabled(bool enabled) { m_save->setEnabled(enabled); }

void PicPreviewFunWidget::setSendEnabled(bool enabled) { m_send->setEnabled(enabled); }

PicPreviewWidget::PicPreviewWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PicPreviewWidget"));
  setFixedSize(190, 120);
  setWindowTitle(QStringLiteral("PicPreviewWidget"));
  auto* outer = bareColumn(this, "verticalLayout_2");
  auto* inner = new QVBoxLayout;
  inner->setObjectName(QStringLiteral("verticalLayout"));
  inner->setSpacing(6);
  outer->addLayout(inner);
  m_previewWidget = new QWidget(this);
  m_previewWidget->setObjectName(QStringLiteral("previewWidget"));
  m_previewWidget->setStyleSheet(
      QStringLiteral("QWidget#previewWidget\n{\n    border-radius:4px;\n\tbackground-color: rgba(0, 0, 0, 120);\n}"));
  inner->addWidget(m_previewWidget);
  m_picLabel = new QLabel(m_previewWidget);
  m_picLabel->setObjectName(QStringLiteral("piclabel"));
  m_picLabel->setGeometry(0, 10, 172, 31);
  m_picLabel->setStyleSheet(QStringLiteral("QLabel#piclabel{background:transparent;}\n"));
  m_btnClose = new QPushButton(m_previewWidget);
  m_btnClose->setObjectName(QStringLiteral("btnClose"));
  m_btnClose->setGeometry(165, 0, 30, 30);
  m_btnClose->setFixedSize(30, 30);
  m_btnClose->setFocusPolicy(Qt::NoFocus);
  m_btnClose->setStyleSheet(kitvel::viewerCloseButtonStyle(QStringLiteral("btnClose")));
  // Created after the picture label and therefore stacked above it, which lets the frame show over
  // the thumbnail.
  m_visibleArea = new QLabel(m_previewWidget);
  m_visibleArea->setObjectName(QStringLiteral("visibleAreaLabel"));
  m_visibleArea->setStyleSheet(QStringLiteral("#visibleAreaLabel{border:1px solid rgb(8, 8, 8);}"));
  m_visibleArea->hide();
  connect(m_btnClose, &QPushButton::clicked, this, &PicPreviewWidget::slot_close);
}

// Stores the direction without applying it. Call it before setGeometryEx and setPixMap, which read
// it for the widget's size and the thumbnail's box.
void PicPreviewWidget::setHorizontalShow(bool horizontal) { m_horizontal = horizontal; }

void PicPreviewWidget::setGeometryEx(int w, int h) {
  if (m_horizontal) {
    setFixedSize(190, 120);
  } else {
    setFixedSize(120, 190);
  }
  // Places the widget 2 pixels from the bottom right corner of an area w by h. In 800 by 600 the
  // horizontal form goes to (608, 478). The size has to be set first, as width() and height() are
  // used here.
  move(w - width() - 2, h - height() - 2);
}

void PicPreviewWidget::setPixMap(const QPixmap& pixmap) {
  m_boxWidth = m_horizontal ? 190 : 120;
  m_boxHeight = m_horizontal ? 120 : 190;
  QPixmap thumbnail = pixmap;
  // Shrinks to the box less a pixel on each side and leaves smaller pictures alone. A 1000 by 1000
  // picture in the horizontal box becomes 188 by 188 here, then 118 by 118 by the height test.
  if (thumbnail.width() > m_boxWidth - 2) thumbnail = thumbnail.scaledToWidth(m_boxWidth - 2, Qt::FastTransformation);
  if (thumbnail.height() > m_boxHeight - 2) {
    thumbnail = thumbnail.scaledToHeight(m_boxHeight - 2, Qt::FastTransformation);
  }
  // The label takes the thumbnail's exact size, not the whole box, because the frame's limits come
  // from it. For 118 by 118 in the horizontal box it sits at (36, 1).
  m_picLabel->setGeometry((m_boxWidth - thumbnail.width()) / 2, (m_boxHeight - thumbnail.height()) / 2,
                          thumbnail.width(), thumbnail.height());
  m_picLabel->setPixmap(thumbnail);
}

void PicPreviewWidget::showVisibleArea(bool show, float wRatio, float xPos, float hRatio, float yPos) {
  if (!show) {
    if (m_visibleArea->isVisible()) m_visibleArea->hide();
    return;
  }
  // The ratios are the visible share of the picture; the positions run from 0 to 1 along the room
  // the frame has left to move.
  const QRect p = m_picLabel->geometry();
  const int h = qRound(p.height() * hRatio);
  const int w = qRound(p.width() * wRatio);
  // With the label at y 1 and 118 high, a ratio of 0.5 and a position of 1 put the frame at 1 + 59
  // = 60 with height 59, flush with the label's bottom.
  const int y = qRound(p.y() + (p.height() - p.height() * hRatio) * yPos);
  const int x = qRound(p.x() + (p.width() - p.width() * wRatio) * xPos);
  m_visibleArea->setGeometry(x, y, w, h);
  if (m_visibleArea->isHidden()) m_visibleArea->show();
}

// Keeps the frame size from the last showVisibleArea, so that call has to come first and again
// after a zoom.
void PicPreviewWidget::moveVisibleArea(float xPos, float yPos) {
  const QRect p = m_picLabel->geometry();
  const QRect v = m_visibleArea->geometry();
  m_visibleArea->move(qRound(p.x() + (p.width() - v.width()) * xPos), qRound(p.y() + (p.height() - v.height()) * yPos));
}

int PicPreviewWidget::getPicLableWidth() { return m_picLabel->width(); }

void PicPreviewWidget::slot_close() {
  // Emitted before hiding, so directly connected receivers run while the preview is still on
  // screen.
  emit signal_closePreview();
  hide();
}

void PicPreviewWidget::mousePressEvent(QMouseEvent* event) {
  // The frame's geometry is relative to the inner widget and the event's position to this one.
  // They can be compared because the layouts have no margins and both widgets share an origin.
  if (m_visibleArea->isVisible() && m_visibleArea->frameGeometry().contains(event->pos())) {
    m_moving = true;
    m_lastPos = event->globalPos();
  }
}

void PicPreviewWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!m_moving) return;
  const QPoint delta = event->globalPos() - m_lastPos;
  // Moved on with every event, since the delta is added to the frame's present place and not to
  // where the drag began.
  m_lastPos = event->globalPos();
  const QRect p = m_picLabel->frameGeometry();
  const QRect v = m_visibleArea->geometry();
  const auto clamp = [](int value, int low, int high) {
    if (value > high) return high;  // the far edge first, as the rectangle may be larger
    return value < low ? low : value;
  };
  // right() is left plus width minus 1, hence the + 1. A label at 36 and 118 wide with a frame of
  // 59 allows x from 36 to 95.
  const int x = clamp(v.x() + delta.x(), p.left(), p.right() - v.width() + 1);
  const int y = clamp(v.y() + delta.y(), p.top(), p.bottom() - v.height() + 1);
  m_visibleArea->move(x, y);
  const int freeWidth = p.width() - v.width();
  const int freeHeight = p.height() - v.height();
  // With no room to move the division would be by zero, so the position is given as 1. Otherwise
  // it is the scale showVisibleArea takes: x 95 in the case above gives 59 / 59 = 1.
  const float xPercent = freeWidth == 0 ? 1.0f : (x - p.x()) / static_cast<float>(freeWidth);
  const float yPercent = freeHeight == 0 ? 1.0f : (y - p.y()) / static_cast<float>(freeHeight);
  emit signal_movePicLable(xPercent, yPercent);
}

void PicPreviewWidget::mouseReleaseEvent(QMouseEvent*) {
  m_moving = false;
  m_lastPos = QPoint();
}

CPercentWidget::CPercentWidget(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
  setObjectName(QStringLiteral("CPercentWidget"));
  setFixedSize(100, 50);
  setWindowTitle(QStringLiteral("CPercentWidget"));
  auto* outer = bareColumn(this, "verticalLayout_2");
  auto* inner = new QVBoxLayout;
  inner->setObjectName(QStringLiteral("verticalLayout"));
  inner->setSpacing(6);
  outer->addLayout(inner);
  auto* shadow = new CShadowEx(this);
  shadow->setObjectName(QStringLiteral("widget"));
  inner->addWidget(shadow);
  auto* shadowLayout = bareColumn(shadow, "verticalLayout_4");
  auto* labelColumn = new QVBoxLayout;
  labelColumn->setObjectName(QStringLiteral("verticalLayout_3"));
  labelColumn->setSpacing(6);
  shadowLayout->addLayout(labelColumn);
  m_label = new QLabel(shadow);
  m_label->setObjectName(QStringLiteral("percentlabel"));
  // White text needs a dark ground of its own: the shadow panel's middle is light.
  m_label->setStyleSheet(
      QStringLiteral("font: 90 13pt \"微软雅黑\";\ncolor: rgb(255, 255, 255);\nbackground-color: rgba(0, 0, 0, 150);"
                     "border-radius:4px;"));
  m_label->setAlignment(Qt::AlignCenter);
  labelColumn->addWidget(m_label);
  // The timer hides the widget itself, so callers do not have to.
  connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
}

void CPercentWidget::setText(const QString& text) { m_label->setText(text); }

void CPercentWidget::showWidget() {
  // Starting a running timer restarts it, so repeated calls keep the label up until a second after
  // the last one.
  m_timer->start(1000);
  show();
}
