// Our room window as Bob sees it, over the facade's agents on the view rig: Alice's room with
// her notice, Alice, Carol and Bob on the microphone queue, Alice's picture in the video area and
// the share addresses; Bob's own show on his room's first microphone, ended, the question before
// a mode switch ends it, and after he left the microphone; the prompt of a room the service
// refuses, and of a channel it does not hold while Bob stays in his room; the right-hand column
// with its audience and both chat panes (emoticons and a hostile line among them), the emoticon
// popup of its input, the menu over an audience row, a user card whose fields hold markup, and
// the card and the rank lists (the room's contributions with Bob's gift, the service's lists)
// opened over the stage of a room window that leaves no room beside it.
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "korvo/im_group_records.h"
#include "korvo/im_records.h"
#include "korvo/notify_records.h"
#include "member_actions.h"
#include "member_card.h"
#include "poolrix/shared_view_sig_sender.h"
#include "qt_test_support.h"
#include "rank_lists_window.h"
#include "room_chat_pane.h"
#include "room_list_model.h"
#include "room_list_tabs.h"
#include "room_play.h"
#include "room_side_column.h"
#include "room_window_mgr.h"
#include "room_window_rig.h"
#include "screenshot_main.h"
#include "video_panel.h"
#include "vy_room_window.h"
#include "vy_video_widget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <thread>
#include <vector>

namespace {

using namespace room_window_rig;

constexpr quint64 kColumnRoom = 80003;
constexpr quint64 kMenuRoom = 80004;
// A message type the client reads as a private message between room members.
constexpr uint32_t kRoomPrivateMessage = 100;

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
  auto* window =
      photographedRoom(server(), kRoom, 801, QStringLiteral("Alice's stage"), kAlice, QStringLiteral("Alice"));
  server().notice(kRoom, QStringLiteral("欢迎来到 Alice 的舞台！今晚八点唱新歌，<b>标签</b>照原样显示"));
  setQueue(
      {{kAlice, QStringLiteral("Alice")}, {kCarol, QStringLiteral("Carol")}, {kViewRigUser, QStringLiteral("Bob")}});
  RoomMicModeSigSender* micSide = RoomMicModeSigSender::instance();
  emit micSide->sig_setUIRobMicBtn(QueueMicLeave, QStringLiteral("下麦"), true, true);
  emit micSide->sig_setUIHideMicTimeLabel(true, false, 245);
  window->findChild<QAbstractButton*>(QStringLiteral("btn_share"))->click();
  waitUntil([&] {
    return window->findChild<QListWidget*>(QStringLiteral("list_micQueue"))->count() == 3 &&
           !window->findChild<QLineEdit*>(QStringLiteral("edt_shareVideo"))->text().isEmpty();
  });
  presentStage(window->videoPanel()->hostVideo());
  rig().settle();
  return window;
}

namespace {

// Bob on the first microphone of a room of his own, his video on, speaking freely: his show.
VyRoomWindow* bobsShow(quint64 ownRoom) {
  server();
  auto* window =
      photographedRoom(server(), ownRoom, 805, QStringLiteral("Bob's stage"), kViewRigUser, QStringLiteral("Bob"));
  server().notice(ownRoom, QStringLiteral("Bob 的第一场直播"));
  RoomMicModeSigSender* micSide = RoomMicModeSigSender::instance();
  emit micSide->sig_setCurUserRole(AnchorRole);
  emit micSide->sig_setUIRobMicBtn(QueueMicLeave, QStringLiteral("下麦"), true, true);
  emit micSide->sig_setUIHideMicTimeLabel(true, false, 300);
  emit micSide->sig_setUIPlayerControl(true, true, QStringLiteral("结束视频"), false, QString());
  emit micSide->sig_setUIVoiceBtn(true, QStringLiteral("自由发言"));
  emit micSide->sig_setUIChangePlayStack(PlayStackVideo, false);
  auto* anchor = window->findChild<QLabel*>(QStringLiteral("lbl_roomAnchor"));
  waitUntil([&] {
    auto* start = window->findChild<QAbstractButton*>(QStringLiteral("btn_startLive"));
    return start->isVisible() && start->text() == QStringLiteral("结束直播") && !anchor->toolTip().isEmpty() &&
           window->findChild<QLabel*>(QStringLiteral("lbl_myLevel"))->isVisible();
  });
  presentStage(window->videoPanel()->hostVideo());
  rig().settle();
  return window;
}

}  // namespace

// The stop of his show, his voice button speaking freely, his level in the title and the
// anchor's level tip shown on his name.
VY_SCREENSHOT(room_window_own_show) {
  VyRoomWindow* window = bobsShow(80005);
  auto* anchor = window->findChild<QLabel*>(QStringLiteral("lbl_roomAnchor"));
  QToolTip::showText(anchor->mapToGlobal(QPoint(0, anchor->height())), anchor->toolTip(), anchor);
  waitUntil([] { return QToolTip::isVisible(); });
  window->setProperty(screenshots::kWholeScreen, true);
  return window;
}

// He ended his show: his picture went, the area says it has none, the preview and the start are
// offered again and his voice button no longer says he speaks.
VY_SCREENSHOT(room_window_own_show_ended) {
  VyRoomWindow* window = bobsShow(80006);
  RoomMicModeSigSender* micSide = RoomMicModeSigSender::instance();
  emit micSide->sig_setUIChangePlayStack(PlayStackNoMedia, false);
  emit micSide->sig_setUIPlayerControl(true, false, QStringLiteral("开始视频"), true, QStringLiteral("开始预览"));
  emit micSide->sig_setUIVoiceBtn(true, QStringLiteral("按F2说话"));
  waitUntil([&] {
    return window->findChild<QAbstractButton*>(QStringLiteral("btn_startLive"))->text() == QStringLiteral("开始直播") &&
           window->findChild<QAbstractButton*>(QStringLiteral("btn_preview"))->isVisible() &&
           window->videoPanel()->hostVideo()->currentPicture().isNull();
  });
  rig().settle();
  return window;
}

// A switch to the free mode during his show asks first, over the room window.
VY_SCREENSHOT(room_window_mode_question) {
  VyRoomWindow* window = bobsShow(80008);
  auto* modes = window->findChild<QComboBox*>(QStringLiteral("cmb_micMode"));
  modes->setCurrentIndex(FreeMicMode);
  emit modes->activated(FreeMicMode);
  rig().settle();
  window->setProperty(screenshots::kWholeScreen, true);
  return window;
}

// Then he left the first microphone: nobody is on the stage, the show is nobody's.
VY_SCREENSHOT(room_window_own_show_off_microphone) {
  VyRoomWindow* window = bobsShow(80007);
  RoomMicModeSigSender* micSide = RoomMicModeSigSender::instance();
  emit micSide->sig_setUIChangePlayStack(PlayStackNoMedia, false);
  emit micSide->sig_setUIPlayerControl(false, true, QStringLiteral("开始视频"), true, QStringLiteral("开始预览"));
  emit micSide->sig_setUIRobMicBtn(QueueMicGrab, QStringLiteral("抢麦"), true, true);
  emit micSide->sig_setUIHideMicTimeLabel(false, false, 0);
  emit micSide->sig_setUIVoiceBtn(false, QStringLiteral("当前模式不能说话"));
  setQueue({});
  waitUntil([&] {
    return window->findChild<QLabel*>(QStringLiteral("lbl_roomAnchor"))->text().isEmpty() &&
           !window->findChild<QAbstractButton*>(QStringLiteral("btn_startLive"))->isVisible();
  });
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

VY_SCREENSHOT(room_window_not_held) {
  server();
  static RoomWindowMgr* windows = new RoomWindowMgr;
  windows->open(kRoom);
  server().enter(kRoom);
  server().channelInformation(kRoom, 801, QStringLiteral("Alice's stage"));
  rig().settle();
  windows->open(5);
  server().blackList(5, "404");
  QWidget* prompt = nullptr;
  waitUntil([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == QStringLiteral("roomRefusal") && top->isVisible()) prompt = top;
    return prompt != nullptr;
  });
  rig().settle();
  return prompt;
}

// --- The right-hand column ----------------------------------------------------------------------

namespace {

// A text of the member to the room's group, and a private one to Bob, as the server delivers them.
void roomHears(quint64 sender, const QString& text) {
  GroupChatMessage_s message{};
  message.group_id = kColumnRoom;
  message.from_user_id = sender;
  message.group_type = 1;
  put(message.message, text);
  message.message_len = static_cast<uint32_t>(text.toUtf8().size());
  rig().play([&](IKorvoCallBackNotify& korvo) { korvo.RecvMsg_RecvGroupMsg(reinterpret_cast<const char*>(&message)); });
}

void whispered(quint64 sender, const QString& text) {
  ChatMessage_s message{};
  message.from_user_id = sender;
  message.to_user_id = rig().userId();
  message.message_type = kRoomPrivateMessage;
  put(message.message, text);
  message.message_len = static_cast<uint32_t>(text.toUtf8().size());
  rig().play([&](IKorvoCallBackNotify& korvo) { korvo.RecvMsg_RecvMessage(reinterpret_cast<const char*>(&message)); });
}

// Bob's own red packet into the room, as the service pushes it back to him.
void ownRedPacket(quint64 channel, const QString& wish) {
  SendRedPackNotify_t sent{};
  sent.group_id = channel;
  sent.from_user_id = rig().userId();
  sent.red_pack.sender.user_id = rig().userId();
  sent.red_pack.sender.user_vy = 880002;
  put(sent.red_pack.sender.nickname, QStringLiteral("Bob"));
  put(sent.red_pack.pack_id, QStringLiteral("rp1"));
  put(sent.red_pack.wishing, wish);
  rig().play([&](IKorvoCallBackNotify& korvo) { korvo.OnSendRedPackNotify(sent); });
}

// Bob's window on a room of its own, with its audience, rankings and both chat panes filled.
VyRoomWindow* filledWindow(quint64 channel) {
  server();
  const size_t pages = rig().count("GetOnlineUserInfo");
  auto* window = new VyRoomWindow(channel);
  window->move(20, 20);
  window->show();
  window->enter();
  server().enter(channel);
  server().channelInformation(channel, 803, QStringLiteral("Alice's stage"));
  server().notice(channel, QStringLiteral("今晚八点唱新歌，欢迎点歌！"));
  server().anchor(kAlice, QStringLiteral("Alice"));
  room_lists::RoomPlay play(rig());
  rig().waitForRequest("GetOnlineUserInfo", pages + 1);
  const quint64 base = quint64(9) << 32;
  play.page({{kAlice, 880001, QStringLiteral("Alice"), 5, 3, 6},
             {kCarol, 880003, QStringLiteral("Carol"), 3, 0, 4},
             {base + 4, 880004, QStringLiteral("Dave"), 1},
             {base + 5, 880005, QStringLiteral("<b>Eve</b>")},
             {base + 6, 880006, QStringLiteral("小明"), 0, 2},
             {base + 7, 440007, QStringLiteral("机器人小七")}},
            6, 7, channel);
  play.settle();
  roomHears(kCarol, QStringLiteral(R"({"c":"#c0392b","s":"12","nickname":"Carol"})") +
                        QStringLiteral("大家好 [微笑][大笑] 今天唱什么？"));
  roomHears(base + 5, QStringLiteral(R"({"nickname":"<b>Eve</b>"})") +
                          QStringLiteral("<img src=http://127.0.0.1:1/x onerror=alert(1)>hi"));
  roomHears(base + 4, QStringLiteral(R"({"b":"100","nickname":"Dave"})") + QStringLiteral("[鼓掌] 主播加油"));
  emit SharedViewSigSender::instance()->sig_sendFlowerCount(3);
  ownRedPacket(channel, QStringLiteral("恭喜发财，大吉大利"));
  whispered(kCarol, QStringLiteral(R"({"s":"12"}一会儿连麦吗？[调皮])"));
  emit SharedViewSigSender::instance()->sig_ShowPrivateChatMsg(kCarol, QStringLiteral("{}好呀 [微笑]"));
  auto* column = window->findChild<RoomSideColumn*>();
  waitUntil([&] {
    play.settle();
    return column->publicPane()->lineCount() == 5 && column->privatePane()->lineCount() == 2 &&
           column->tabs()->model(RoomListTabs::Audience)->rowCount() == 7;
  });
  rig().settle();
  return window;
}

}  // namespace

VY_SCREENSHOT(room_window_column) { return filledWindow(kColumnRoom); }

// The font bar and emoticons over the room's input, made when the face button is first clicked.
VY_SCREENSHOT(room_window_emoticons) {
  constexpr quint64 kFaceRoom = 80006;
  VyRoomWindow* window = filledWindow(kFaceRoom);
  window->findChild<QAbstractButton*>(QStringLiteral("btn_roomFace"))->click();
  QTest::qWait(300);
  return window;
}

VY_SCREENSHOT(room_window_member_menu) {
  VyRoomWindow* window = filledWindow(kMenuRoom);
  auto* column = window->findChild<RoomSideColumn*>();
  QListView* audience = column->tabs()->list(RoomListTabs::Audience);
  const QRect row = audience->visualRect(audience->model()->index(1, 0));
  audience->setCurrentIndex(audience->model()->index(1, 0));
  auto* menu = new QMenu(column);
  column->actions()->fill(*menu, kCarol);
  menu->popup(audience->viewport()->mapToGlobal(row.center()));
  waitUntil([&] { return menu->isVisible(); });
  return window;
}

VY_SCREENSHOT(room_user_card) {
  auto* card = new MemberCard;
  SHOW_USER_INFO carol;
  carol.userId = kCarol;
  carol.vyNum = 880003;
  carol.nickName = QStringLiteral("<b>Carol</b> ♪");
  carol.userLevel = 12;
  carol.manageLevel = 4;
  carol.vipLevel = 3;
  carol.nobleLevel = 2;
  carol.sign = QStringLiteral("<script>alert(1)</script> 唱歌的人不会寂寞");
  carol.gender = 0;
  carol.age = 23;
  carol.provinceName = QStringLiteral("浙江");
  carol.cityName = QStringLiteral("杭州");
  carol.profession = QStringLiteral("<a href=http://127.0.0.1:1/>歌手</a>");
  card->showUser(carol);
  card->move(40, 40);
  card->show();
  return card;
}

namespace {

// Bob's filled window, whose width leaves no room beside it, with the room's contributions after
// his gift of 500, and the service's lists as it last counted them.
VyRoomWindow* rankedWindow(quint64 channel) {
  VyRoomWindow* window = filledWindow(channel);
  room_lists::RoomPlay play(rig());
  play.topPush({kCarol, 1200, QStringLiteral("Carol"), 880003});
  play.topPush({kViewRigUser, 500, QStringLiteral("Bob"), 880002});
  play.topPush({kAlice, 300, QStringLiteral("Alice"), 880001});
  rig().http().channels().setAnchorRanks({{1, kAlice, 880001, "Alice", "head_10001.png", 9, 0, 52000, kRoom},
                                          {2, kCarol, 880003, "Carol", "head_10003.png", 7, 0, 31000, 80003}});
  rig().http().channels().setRichRanks({{1, kCarol, 880003, "Carol", "head_10003.png", 6, 2, 90000, 0},
                                        {2, kViewRigUser, 880002, "", "", 1, 0, 12000, 0}});
  auto* column = window->findChild<RoomSideColumn*>();
  waitUntil([&] {
    play.settle();
    return column->tabs()->model(RoomListTabs::Contributions)->rowCount() == 3;
  });
  window->setProperty(screenshots::kWholeScreen, true);
  return window;
}

RankListsWindow* openRankLists(VyRoomWindow* window) {
  auto* column = window->findChild<RoomSideColumn*>();
  for (QAction* action : column->menu()->actions())
    if (action->text() == QStringLiteral("排行榜")) action->trigger();
  auto* ranks = column->findChild<RankListsWindow*>(QStringLiteral("rankLists"));
  waitUntil([&] { return ranks->findChild<QListView*>(QStringLiteral("list_richRank"))->model()->rowCount() == 2; });
  return ranks;
}

}  // namespace

// The room's own ranking first, Bob's gift in it, over the stage and clear of the title and column.
VY_SCREENSHOT(room_window_rank_lists) {
  VyRoomWindow* window = rankedWindow(80007);
  openRankLists(window);
  rig().settle();
  return window;
}

// The service's rich list, with the time of its answer.
VY_SCREENSHOT(room_window_rank_lists_service) {
  VyRoomWindow* window = rankedWindow(80008);
  RankListsWindow* ranks = openRankLists(window);
  auto* tabs = ranks->findChild<QTabWidget*>(QStringLiteral("rankTabs"));
  tabs->setCurrentIndex(2);
  rig().settle();
  return window;
}

// A member's card from the audience, over the stage of a window with no room beside it.
VY_SCREENSHOT(room_window_card_over_stage) {
  VyRoomWindow* window = filledWindow(80009);
  auto* column = window->findChild<RoomSideColumn*>();
  column->showCard(kCarol);
  waitUntil([&] { return column->card()->isVisible(); });
  rig().settle();
  window->setProperty(screenshots::kWholeScreen, true);
  return window;
}
