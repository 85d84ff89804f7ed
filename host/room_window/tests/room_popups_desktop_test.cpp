// The room window's small windows on a desktop (Xvfb and the fluxbox window manager), over the
// facade's agents on the view rig: with no room beside the room window, a member's card and the
// rank lists open over its stage, clear of its title bar, of its title strip with the share,
// favourite and menu buttons, and of its right-hand column; each closes by Escape, by its own
// close button and by a click outside it, driven through the X server's keyboard and mouse.
#include "desktop_input.h"
#include "member_card.h"
#include "room_side_column.h"
#include "room_window_rig.h"
#include "video_panel.h"
#include "vy_room_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

using namespace room_window_rig;

using widgettest::clickAt;
using widgettest::xdotool;

QRect onScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

class RoomPopupsOnADesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = new VyRoomWindow(kRoom);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    window_->enter();
    ASSERT_TRUE(server_.enter(kRoom));
    ASSERT_TRUE(server_.channelInformation(kRoom, 801, QStringLiteral("Alice 的舞台")));
    rig_.settle();
    // Framed and placed by the window manager.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->frameGeometry().top() < window_->geometry().top(); }, 10000));
    column_ = window_->findChild<RoomSideColumn*>();
    ASSERT_NE(column_, nullptr);
  }
  ~RoomPopupsOnADesktop() override {
    delete window_.data();
    rig_.settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The window manager's title bar and the room's title strip below it.
  QRect titleBand() const {
    const QRect frame = window_->frameGeometry();
    const QRect strip = onScreen(window_->findChild<QWidget*>(QStringLiteral("roomTitle")));
    return QRect(frame.topLeft(), QPoint(frame.right(), strip.bottom()));
  }

  QWidget* rankLists() {
    for (QAction* action : column_->menu()->actions())
      if (action->text() == QStringLiteral("排行榜")) action->trigger();
    return column_->findChild<QWidget*>(QStringLiteral("rankLists"));
  }

  ViewRig rig_{bob(), {{kAlice, QStringLiteral("Alice")}}};
  RoomServer server_{rig_};
  QPointer<VyRoomWindow> window_;
  RoomSideColumn* column_ = nullptr;
};

TEST_F(RoomPopupsOnADesktop, TheCardAndTheRankListsOpenOverTheStageAndCloseByEscapeTheirButtonAndAClickOutside) {
  const QRect screen = window_->screen()->availableGeometry();
  ASSERT_GT(window_->frameGeometry().width() + 320, screen.width()) << "no room beside the room window";
  const struct {
    const char* what;
    std::function<QWidget*()> open;
  } popups[] = {
      {"card",
       [&] {
         column_->showCard(kAlice);
         return static_cast<QWidget*>(column_->card());
       }},
      {"rank lists", [&] { return rankLists(); }},
  };
  enum class Close { Escape, Button, ClickOutside };
  for (const auto& popup : popups) {
    for (const Close way : {Close::Escape, Close::Button, Close::ClickOutside}) {
      SCOPED_TRACE(std::string(popup.what) + " closed by way " + std::to_string(int(way)));
      QWidget* shown = popup.open();
      ASSERT_NE(shown, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([&] { return shown->isVisible(); }, 10000));
      ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
      QTest::qWait(200);  // its first paint on the server
      const QRect at = shown->frameGeometry();
      EXPECT_TRUE(screen.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
      EXPECT_FALSE(at.intersects(titleBand())) << "over the title at " << at.x() << "," << at.y();
      EXPECT_FALSE(at.intersects(onScreen(window_->rightColumn()))) << "over the column at " << at.x() << "," << at.y();
      // It stands where it says: the screen shows its own picture there, above the room.
      const QPoint inside(at.width() / 2, at.height() / 2);
      const QColor own = shown->grab().toImage().pixelColor(inside);
      const QPoint there = at.topLeft() + inside;
      const QColor seen =
          QGuiApplication::primaryScreen()->grabWindow(0, there.x(), there.y(), 1, 1).toImage().pixelColor(0, 0);
      EXPECT_EQ(seen, own) << seen.name().toStdString() << " for " << own.name().toStdString();

      switch (way) {
        case Close::Escape: ASSERT_TRUE(xdotool({"key", "Escape"})); break;
        case Close::Button: {
          auto* button = shown->findChild<QAbstractButton*>(QStringLiteral("btn_closePopup"));
          ASSERT_NE(button, nullptr);
          ASSERT_TRUE(clickAt(onScreen(button).center()));
          break;
        }
        case Close::ClickOutside: {
          const QPoint onStage = window_->videoPanel()->mapToGlobal(QPoint(30, 30));
          ASSERT_FALSE(at.contains(onStage));
          ASSERT_TRUE(clickAt(onStage));
          break;
        }
      }
      EXPECT_TRUE(QTest::qWaitFor([&] { return !shown->isVisible(); }, 10000));
      ASSERT_TRUE(window_->isVisible());
    }
  }
}

}  // namespace
