/*
 * Draws a flat button whose rounded panel fades in and out under the pointer. An event filter on
 * the application picks out the events of the panel and the inner text button: hover events start
 * m_fadeTimer, whose ticks step m_alpha in slot_FadeOnFadeOut(), while presses and releases
 * recolour the panel and emit clicked(). The enabled state is the class's own m_enabled flag, read
 * by both the filter and the fade, and the panel changes its look by having its style sheet
 * replaced.
 */
#include "kitvel/push_button_icon_ex.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "gearbin/common_fun.h"

namespace {

// The selector picks the panel by its object name, so the widgets inside it do not take on the
// background; renaming widgetBG in the constructor would switch these styles off.
const QString kPressedStyle = QStringLiteral("QWidget#widgetBG{border-radius:2px;background-color:#ff8700;}");
const QString kDisabledStyle =
    QStringLiteral("QWidget#widgetBG{border-radius:2px;background-color:rgba(149,142,127,127);}");

QPushButton* flatButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFlat(true);
  button->setAttribute(Qt::WA_Hover);
  return button;
}

}  // namespace

CPushButtonIconEx::CPushButtonIconEx(QWidget* parent) : QWidget(parent), m_fadeTimer(new QTimer(this)) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("CPushButtonIconEx"));
  resize(94, 28);
  setWindowTitle(QStringLiteral("CPushButtonIconEx"));
  auto* outer = new QVBoxLayout(this);
  outer->setObjectName(QStringLiteral("verticalLayout_3"));
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("widget"));
  outer->addWidget(holder);
  auto* holderLayout = new QVBoxLayout(holder);
  holderLayout->setObjectName(QStringLiteral("verticalLayout_2"));
  holderLayout->setSpacing(0);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  m_panel = new QWidget(holder);
  m_panel->setObjectName(QStringLiteral("widgetBG"));
  m_panel->setAttribute(Qt::WA_Hover);
  holderLayout->addWidget(m_panel);
  auto* panelLayout = new QHBoxLayout(m_panel);
  panelLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
  panelLayout->setSpacing(0);
  panelLayout->setContentsMargins(0, 0, 5, 0);
  auto* row = new QHBoxLayout;
  row->setObjectName(QStringLiteral("horizontalLayout"));
  row->setSpacing(0);
  panelLayout->addLayout(row);
  m_iconBtn = flatButton(m_panel, "iconBtn");
  m_iconBtn->setFixedSize(26, 26);
  row->addWidget(m_iconBtn);
  m_pushButton = flatButton(m_panel, "pushButton");
  m_pushButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  row->addWidget(m_pushButton);

  connect(m_fadeTimer, &QTimer::timeout, this, &CPushButtonIconEx::slot_FadeOnFadeOut);
  // Only the two inner widgets' events are acted on; every other object costs two compares.
  QCoreApplication::instance()->installEventFilter(this);
  m_iconBtn->setEnabled(true);
  m_pushButton->setEnabled(true);
  m_iconBtn->hide();
  setShowType(0);
  setPanelAlpha(0);
}

// alpha runs from 0, fully transparent, to 255. The whole style sheet is replaced, so a pressed or
// disabled look set before is gone.
void CPushButtonIconEx::setPanelAlpha(int alpha) {
  m_panel->setStyleSheet(
      QStringLiteral("QWidget#widgetBG{border-radius:2px;background-color:rgba(149,142,127,%1);}").arg(alpha));
}

// Glyph and text share one label and therefore one font; they are joined by a space, and m_iconBtn
// takes no part.
void CPushButtonIconEx::setText(const QString& icon, const QString& text) {
  QFont font = CommonFun::getIconFont();
  font.setPixelSize(16);
  m_pushButton->setFont(font);
  m_pushButton->setText(icon + QLatin1Char(' ') + text);
}

void CPushButtonIconEx::setText(const QString&) {}

void CPushButtonIconEx::setShowType(int type) {
  m_showType = type;
  if (type != 0) {
    m_pushButton->setStyleSheet(QStringLiteral("outline-width: 0px;border-radius:2px; font-size:14px;color:#dddddd;"));
    m_iconBtn->setStyleSheet(QStringLiteral("color: rgba(221,221,221,80%);"));
  } else {
    m_pushButton->setStyleSheet(QStringLiteral("outline-width: 0px;border-radius:2px; font-size:14px;color:#322926;"));
    m_iconBtn->setStyleSheet(QStringLiteral("color: rgba(77,73,65,80%);"));
  }
}

// Only the flag and the panel change here. The inner buttons stay enabled as Qt widgets, so they
// still get the mouse events that eventFilter() then swallows while m_enabled is false.
void CPushButtonIconEx::setEnabled(bool enabled) {
  m_enabled = enabled;
  if (enabled) {
    setPanelAlpha(0);
  } else {
    m_panel->setStyleSheet(kDisabledStyle);
  }
}

bool CPushButtonIconEx::isEnabled() const { return m_enabled; }

void CPushButtonIconEx::setCheckable(bool checkable) { m_pushButton->setCheckable(checkable); }

// A mouse click does not toggle the inner button, since eventFilter() swallows its presses; an
// owner that wants toggling calls this itself. While checked, no hover fade is started.
void CPushButtonIconEx::setChecked(bool checked) { m_pushButton->setChecked(checked); }

void CPushButtonIconEx::setAutoDefault(bool autoDefault) { m_pushButton->setAutoDefault(autoDefault); }

void CPushButtonIconEx::setDefault(bool isDefault) { m_pushButton->setDefault(isDefault); }

bool CPushButtonIconEx::isCheckable() const { return m_pushButton->isCheckable(); }

bool CPushButtonIconEx::isChecked() const { return m_pushButton->isChecked(); }

void CPushButtonIconEx::setFlat(bool flat) {
  m_pushButton->setFlat(flat);
  m_iconBtn->setFlat(flat);
}

void CPushButtonIconEx::setIcon(const QIcon&) {}

void CPushButtonIconEx::setIconFilepath(const QString&) {}

void CPushButtonIconEx::setIconSize(const QSize&) {}

void CPushButtonIconEx::setIconSizeEx(const int&, const int&) {}

// Runs every 30 ms during a fade, in steps of 85, a third of 255. Fading in paints 0, 85, 170 and
// 255 and stops the timer at 340; fading out paints 255, 170, 85 and 0 and stops at -85.
void CPushButtonIconEx::slot_FadeOnFadeOut() {
  // Keeps a fade that is still running from painting over the disabled style.
  if (!m_enabled) return;
  if (m_fadingOut) {
    if (m_alpha < 0) {
      m_fadeTimer->stop();
    } else {
      setPanelAlpha(m_alpha);
    }
    m_alpha -= 85;
  } else {
    if (m_alpha < 256) {
      setPanelAlpha(m_alpha);
    } else {
      m_fadeTimer->stop();
    }
    m_alpha += 85;
  }
}

bool CPushButtonIconEx::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_pushButton && watched != m_panel) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (m_enabled) m_panel->setStyleSheet(kPressedStyle);
      // Returning true keeps the press from the inner button, so QPushButton never starts a click
      // of its own; clicked() comes from the release below.
      return true;
    case QEvent::HoverLeave:
      if (!m_pushButton->isChecked()) {
        m_alpha = 255;
        m_fadeTimer->start(30);
        m_fadingOut = true;
      }
      return true;
    case QEvent::HoverEnter:
      if (!m_pushButton->isChecked()) {
        m_fadingOut = false;
        m_alpha = 0;
        m_fadeTimer->start(30);
      }
      return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      if (!m_enabled) return true;
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) return true;
      // A release outside the panel's size emits nothing and goes on to the default handling.
      if (QRect(0, 0, m_panel->width(), m_panel->height()).contains(mouse->pos())) {
        setPanelAlpha(0);
        emit clicked();
        return true;
      }
      break;
    }
    default: break;
  }
  return QObject::eventFilter(watched, event);
}
