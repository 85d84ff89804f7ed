// The screenshot tool over a desktop, with a selection, its tool bar and shapes drawn on it.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "kitvel/full_screen_label.h"
#include "kitvel/vy_draw_label.h"
#include "screenshot_main.h"

namespace {

void drag(QWidget* on, QPoint from, QPoint to) {
  const auto send = [on](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, on->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(on, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

}  // namespace

VY_SCREENSHOT(screenshot_tool) {
  // A desktop with a chat window on it, grabbed by the tool from the X server.
  auto* desktop = new QLabel;
  desktop->setGeometry(QGuiApplication::primaryScreen()->geometry());
  desktop->setStyleSheet(
      QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #2f6f9f, stop:1 #9fd0e8);"
                     "color:white; font: 28px;"));
  desktop->setAlignment(Qt::AlignCenter);
  desktop->setText(QStringLiteral("桌面：与好友聊天中……"));
  desktop->show();
  if (!QTest::qWaitForWindowExposed(desktop)) return nullptr;
  QTest::qWait(150);  // its first paint reaches the server before the grab

  fullScreenLabel* tool = fullScreenLabel::instance();
  tool->beginShotPixmap();
  drag(tool, {420, 260}, {819, 519});
  auto* surface = tool->findChild<VyDrawLabel*>(QStringLiteral("lbl_cut"));
  tool->findChild<QPushButton*>(QStringLiteral("pBtn_rectange"))->click();
  drag(surface, {30, 40}, {180, 140});
  tool->findChild<QPushButton*>(QStringLiteral("pBtn_ellipse"))->click();
  drag(surface, {220, 60}, {360, 200});
  tool->findChild<QPushButton*>(QStringLiteral("pBtn_font"))->click();
  drag(surface, {40, 200}, {40, 200});
  auto* box = surface->findChild<QLineEdit*>(QStringLiteral("lnEdt_inPut"));
  box->insert(QStringLiteral("截图文字"));
  emit box->returnPressed();
  return desktop;
}
