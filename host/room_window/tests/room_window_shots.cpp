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
