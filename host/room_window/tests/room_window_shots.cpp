// Our room window as Bob sees it, over the facade's agents on the view rig: Alice's room with
// her notice, Carol and Bob on the microphone queue, Alice's picture in the video area and the
// share addresses; and the prompt of a room the service refuses.
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "qt_test_support.h"
#include "room_window_rig.h"
#include "screenshot_main.h"
#include "video_panel.h"
#include "vy_room_window.h"
#include "vy_video_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <thread>
#include <vector>

namespace {

using namespace room_window_rig;

ViewRig& rig() {
  static ViewRig* made = new ViewRig(bob(), {{kAlice, QStringLiteral("Alice")}});
  return *made;
}

RoomServer& server() {
  static RoomServer* made = new RoomServer(rig());
  return *made;
}

// A stage in YV12, as the media engine presents a decoded picture: a dusky backdrop, a warm
// spotlight and the anchor's silhouette.
void presentStage(VyVideoWidget* video) {
  constexpr int kWidth = 640, kHeight = 360;
  std::vector<uint8_t> y(kWidth * kHeight), u(kWidth * kHeight / 4), v(kWidth * kHeight / 4);
  for (int row = 0; row < kHeight; ++row)
    for (int column = 0; column < kWidth; ++column) {
      const double dx = (column - kWidth / 2.0) / 180.0, dy = (row - kHeight / 3.0) / 160.0;
      const double light = std::exp(-(dx * dx + dy * dy));
      const double body = std::hypot((column - kWidth / 2.0) / 45.0, (row - 250.0) / 95.0) < 1.0 ||
                                  std::hypot((column - kWidth / 2.0) / 28.0, (row - 140.0) / 30.0) < 1.0
                              ? 1.0
                              : 0.0;
      y[row * kWidth + column] = static_cast<uint8_t>(std::lround(30 + 190 * light * (1 - 0.8 * body)));
    }
  for (int row = 0; row < kHeight / 2; ++row)
    for (int column = 0; column < kWidth / 2; ++column) {
      u[row * kWidth / 2 + column] = static_cast<uint8_t>(110 + row / 6);
      v[row * kWidth / 2 + column] = static_cast<uint8_t>(150 + column / 12);
    }
  const uint8_t* const planes[3] = {y.data(), u.data(), v.data()};
  const int lines[3] = {kWidth, kWidth / 2, kWidth / 2};
  VyRenderTarget* target = video->target();
  std::thread engine([&] { target->present(target->ctx, planes, lines, kWidth, kHeight, 0); });
  engine.join();
  waitUntil([&] { return !video->currentPicture().isNull(); });
}

}  // namespace

VY_SCREENSHOT(room_window) {
  server();  // the agents and the signed-in user, before the window's views
  auto* window = new VyRoomWindow(kRoom);
  window->move(20, 20);
  window->show();
  window->enter();
  server().enter(kRoom);
  server().channelInformation(kRoom, 801, QStringLiteral("Alice's stage"));
  server().notice(kRoom, QStringLiteral("欢迎来到 Alice 的舞台！今晚八点唱新歌，<b>标签</b>照原样显示"));
  server().anchor(kAlice, QStringLiteral("Alice"));
  setQueue({{kCarol, QStringLiteral("Carol")}, {kViewRigUser, QStringLiteral("Bob")}});
  RoomMicModeSigSender* micSide = RoomMicModeSigSender::instance();
  emit micSide->sig_setUIRobMicBtn(QueueMicLeave, QStringLiteral("下麦"), true, true);
  emit micSide->sig_setUIHideMicTimeLabel(true, false, 245);
  window->findChild<QAbstractButton*>(QStringLiteral("btn_share"))->click();
  waitUntil([&] {
    return window->findChild<QListWidget*>(QStringLiteral("list_micQueue"))->count() == 2 &&
           !window->findChild<QLineEdit*>(QStringLiteral("edt_shareVideo"))->text().isEmpty();
  });
  presentStage(window->videoPanel()->hostVideo());
  rig().settle();
  return window;
}

VY_SCREENSHOT(room_window_refused) {
  server();
  QPointer<VyRoomWindow> window = new VyRoomWindow(kOtherRoom);
  window->move(20, 20);
  window->show();
  window->enter();
  server().enter(kOtherRoom, "403");
  waitUntil([&] { return window.isNull() || !window->isVisible(); });
  rig().settle();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QStringLiteral("roomRefusal") && top->isVisible()) return top;
  return nullptr;
}
