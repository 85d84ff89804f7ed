// Prompts on a desktop (Xvfb and the fluxbox window manager): a window shown without a place of
// its own is placed by the window manager a moment after it shows, as the main panel is after the
// sign-in, where the prompt of a password not kept is raised at once. The prompt ends over the
// window, not at the screen's left edge where the window stood before it was placed, and stays
// above the window when the user clicks the window.
#include "centred_on.h"
#include "desktop_input.h"
#include "glimra/prompt_widget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PromptsOnADesktop, APromptRaisedAsItsWindowShowsEndsOverTheWindowOnceItIsPlaced) {
  // Another window in the top left corner: the window manager places the next one elsewhere.
  QWidget first;
  first.setWindowTitle(QStringLiteral("first"));
  first.resize(400, 300);
  first.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));

  QWidget panel;
  panel.setWindowTitle(QStringLiteral("panel"));
  panel.resize(285, 600);
  panel.show();
  PromptWidget* prompt =
      PromptWidget::showPrompt(QStringLiteral("系统密钥环不可用，密码没有被记住，请输入密码后登录。"), &panel);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.frameGeometry().topLeft() != QPoint(0, 0); }, 10000))
      << "placed away from the first";
  EXPECT_TRUE(QTest::qWaitFor([&] { return centredOn(prompt, &panel); }, 10000))
      << "prompt at " << prompt->frameGeometry().center().x() << "," << prompt->frameGeometry().center().y()
      << ", panel at " << panel.frameGeometry().center().x() << "," << panel.frameGeometry().center().y();

  // A click on the window raises it; the prompt stays above it, where the user sees it.
  const QPoint onPanelOnly = panel.frameGeometry().topLeft() + QPoint(20, 20);
  ASSERT_FALSE(prompt->frameGeometry().contains(onPanelOnly));
  ASSERT_TRUE(widgettest::clickAt(onPanelOnly));
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isActiveWindow(); }, 10000));
  QTest::qWait(300);
  const QPoint inPromptTitle = prompt->frameGeometry().topLeft() + QPoint(prompt->width() / 2, 8);
  const QColor seen = QGuiApplication::primaryScreen()
                          ->grabWindow(0, inPromptTitle.x(), inPromptTitle.y(), 1, 1)
                          .toImage()
                          .pixelColor(0, 0);
  EXPECT_EQ(seen, QColor(0x37, 0xa0, 0xe8)) << "the prompt's title band, not the panel: " << seen.name().toStdString();
  prompt->close();
}

}  // namespace
