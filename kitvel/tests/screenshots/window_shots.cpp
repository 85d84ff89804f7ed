// The frameless window bases as the client shows them.
#include <QLabel>
#include <QVBoxLayout>

#include "kitvel/base_widget.h"
#include "kitvel/move_and_zoom_widget.h"
#include "kitvel/shadow_panels.h"
#include "screenshot_main.h"

VY_SCREENSHOT(base_widget) {
  auto* window = new BaseWidget;
  window->setGeometry(40, 40, 360, 220);
  // Both labels are children placed by hand in window coordinates, so they lie on top of whatever
  // the window paints itself.
  auto* title = new QLabel(QStringLiteral("关于 Vy"), window);
  title->setStyleSheet(QStringLiteral("color:white;font: 14px \"微软雅黑\";"));
  title->move(12, 8);
  auto* body = new QLabel(QStringLiteral("版本 12.123\n直播与聊天客户端"), window);
  body->move(20, 60);
  return window;
}

VY_SCREENSHOT(move_and_zoom_widget) {
  auto* window = new MoveAndZoomWidget;
  window->setGeometry(40, 40, 320, 200);
  // The class selector keeps the colour off the label inside. A QWidget subclass may not paint a
  // style sheet background by itself, so the attribute below asks for it.
  window->setStyleSheet(QStringLiteral("MoveAndZoomWidget{background:#f4f8fb;}"));
  window->setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(new QLabel(QStringLiteral("拖动窗口任意处移动，拖动边框改变大小")));
  return window;
}

VY_SCREENSHOT(shadow_panel) {
  auto* backdrop = new QWidget;
  backdrop->setGeometry(40, 40, 260, 160);
  backdrop->setStyleSheet(QStringLiteral("background:#dde6ee;"));
  auto* panel = new CShadowEx(backdrop);
  // Leaves 20 pixels of backdrop on each side of the panel (20 + 220 + 20 = 260 and 20 + 120 + 20
  // = 160), so its edges stand out against a plain colour.
  panel->setGeometry(20, 20, 220, 120);
  auto* text = new QLabel(QStringLiteral("100%"), panel);
  // The backdrop's rule has no selector and so reaches its descendants too; the label clears its
  // own background to let the panel show through.
  text->setStyleSheet(QStringLiteral("background:transparent;font: 20px;"));
  text->move(85, 45);
  return backdrop;
}
