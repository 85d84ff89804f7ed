// Bob's room window with the room's gifts, as he sees it over the facade's agents on the view
// rig: the catalogue's gifts in the gift bar (their pictures fetched from the image host), Carol's
// three roses and her shout in the message area beside the video, Bob's own heart in the banner
// over the video and the hearts he has left, the activity badge with Alice's score, and Carol's
// red packet, which Bob grabbed, with its lucky list; the window under the forest skin. Then the
// red packet Bob sends through the dialog, and the dialog itself.
#include "dorvant/agents/room_agent.h"
#include "gearbin/file_path_mgr.h"
#include "qt_test_support.h"
#include "red_packet_dialog.h"
#include "room_window_rig.h"
#include "screenshot_main.h"
#include "stagery/gift_table_view.h"
#include "stagery/skin_view.h"
#include "video_panel.h"
#include "vy_room_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>

#include <cstring>

namespace {

using namespace room_window_rig;

ViewRig& rig() {
  static ViewRig* made = new ViewRig(bob(), {{kAlice, QStringLiteral("Alice")}, {kCarol, QStringLiteral("Carol")}});
  return *made;
}

RoomServer& server() {
  static RoomServer* made = new RoomServer(rig());
  return *made;
}

// A gift's picture as the image host serves it: a round badge of its colour with a mark.
std::string giftPicture(const QColor& colour, const QString& mark) {
  QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient light(QPointF(24, 20), 40);
  light.setColorAt(0, colour.lighter(160));
  light.setColorAt(1, colour);
  painter.setBrush(light);
  painter.setPen(QPen(colour.darker(140), 2));
  painter.drawEllipse(QRectF(4, 4, 56, 56));
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(26);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRectF(4, 4, 56, 56), Qt::AlignCenter, mark);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes.toStdString();
}

void catalogue() {
  const struct {
    int id;
    QColor colour;
    const char* mark;
  } gifts[] = {
      {1, QColor(0xd9, 0x2b, 0x4f), "玫"}, {2, QColor(0xf0, 0xa0, 0x30), "糕"}, {3, QColor(0x2a, 0x6f, 0xc9), "车"}};
  for (const auto& gift : gifts)
    for (const char* suffix : {".png", ".gif"})
      rig().http().putImage("gift_" + std::to_string(gift.id) + suffix,
                            giftPicture(gift.colour, QString::fromUtf8(gift.mark)), 1500000000);
  const QByteArray document = R"({"globalgifteffect":[{"id":"1","effectname":"Sparkle"}],)"
                              R"("globalgiftgroup":[{"id":"1","counts":"1"},{"id":"2","counts":"10"}],)"
                              R"("globalgiftconf":[)"
                              R"({"id":"1","name":"玫瑰","vymoney":"1","pic":"gift_1.png","pic_gif":"gift_1.gif",)"
                              R"("group":"[\"1\",\"2\"]","effect":"[\"1\"]"},)"
                              R"({"id":"2","name":"蛋糕","vymoney":"10","pic":"gift_2.png","pic_gif":"gift_2.gif"},)"
                              R"({"id":"3","name":"跑车","vymoney":"500","pic":"gift_3.png","pic_gif":"gift_3.gif"}]})";
  GiftTableView::instance();  // made before any room, as the host makes it
  emit room()->getGiftConfig();
  rig().answer("GetGift", 1, [&](IKorvoCallBackNotify& server, int cseq) {
    GetGiftResponse_s answer{};
    answer.gift_json = document.constData();
    answer.gift_json_len = static_cast<uint32_t>(document.size());
    server.OnGetGift(answer, cseq, 0, "200");
  });
}

void carolGivesRoses(quint32 count) {
  SendGiftNotify_s push{};
  push.group_id = kRoom;
  push.uid = kCarol;
  put(push.calias, QStringLiteral("Carol"));
  push.vyid = 880003;
  push.usr_noble_level = 5;
  push.ancher_uid = kAlice;
  put(push.ancher_calias, QStringLiteral("Alice"));
  push.gift_id = 1;
  push.count = count;
  push.channel_id = kRoom;
  rig().play([&](IKorvoCallBackNotify& server) { server.OnNotifySendGift(push, 0, "200"); });
}

void carolShouts(const QString& text) {
  ShoutTrumpetNotify_s push{};
  push.group_id = kRoom;
  push.uid = kCarol;
  push.channel_id = kRoom;
  put(push.msg, text);
  put(push.calias, QStringLiteral("Carol"));
  rig().play([&](IKorvoCallBackNotify& server) { server.OnNotifyShoutTrumpet(push, 0, "200"); });
}

void bobsHeartAnswered() {
  rig().answer("SetAmusementTaskHeart", 1, [&](IKorvoCallBackNotify& server, int cseq) {
    SetAmusementTaskHeartResponse_s answer{};
    answer.user_id = rig().userId();
    answer.anchor_id = kAlice;
    answer.task.heart = 1;
    server.OnSetAmusementTaskHeart(answer, cseq, 0, "200");
  });
}

void bobGrabsTheRedPacket(VyRoomWindow* window) {
  waitUntil([&] { return window->findChild<QAbstractButton*>("btn_grabRedPacket")->isEnabled(); });
  window->findChild<QAbstractButton*>("btn_grabRedPacket")->click();
  rig().answer("GrabRedPack", 1, [](IKorvoCallBackNotify& server, int cseq) {
    GrabRedPackResponse_t answer{};
    answer.user_id = kViewRigUser;
    put(answer.pack_id, QStringLiteral("rp7"));
    server.OnGrabRedPack(answer, cseq, 0, "200");
  });
  // Red packets are asked for on the window's thread, once the answer before has come.
  waitUntil([] { return rig().count("OpenRedPack") == 1; });
  rig().answer("OpenRedPack", 1, [](IKorvoCallBackNotify& server, int cseq) {
    OpenRedPackResponse_t answer{};
    answer.user_id = kViewRigUser;
    put(answer.pack_id, QStringLiteral("rp7"));
    answer.money = 12.5;
    server.OnOpenRedPack(answer, cseq, 0, "200");
  });
  FortuneInfo_t fortunes[2]{};
  put(fortunes[0].receiver.nickname, QStringLiteral("Bob"));
  fortunes[0].money = 12.5;
  fortunes[0].best_flag = 1;
  put(fortunes[1].receiver.nickname, QStringLiteral("Dave"));
  fortunes[1].money = 7.5;
  waitUntil([] { return rig().count("GetRedPackLuckyList") == 1; });
  rig().answer("GetRedPackLuckyList", 1, [&](IKorvoCallBackNotify& server, int cseq) {
    GetLuckyListResponse_t answer{};
    put(answer.pack_id, QStringLiteral("rp7"));
    answer.count = 2;
    answer.pack_fortunes = fortunes;
    server.OnGetRedPackLuckyList(answer, cseq, 0, "200");
  });
}

}  // namespace

VY_SCREENSHOT(room_window_gifts) {
  server();  // the agents and the signed-in user, before the window's views
  // The service's activity for Alice's room, asked for when her anchor information arrives.
  devserver::ActivityDocument activity;
  activity.onOff = 1;
  activity.score = "8864";
  activity.rank = 3;
  activity.levelName = "黄金主播";
  activity.gifts = {{"1", 66, 99}};
  rig().http().setActivity(activity);
  catalogue();
  auto* window = new VyRoomWindow(kRoom);
  window->move(20, 20);
  window->show();
  window->enter();
  // The forest skin of our skin list, chosen once the window is there.
  static SkinView* skins = new SkinView(SkinViewPlaces{QStringLiteral(VY_PROGRAM_FOLDER "/"), QString(), {}});
  QMap<quint64, SkinData> all;
  skins->getSkins(all);
  SkinData forest = all.value(3);
  skins->saveSkinSetting(forest);

  server().enter(kRoom);
  server().channelInformation(kRoom, 801, QStringLiteral("Alice's stage"));
  server().notice(kRoom, QStringLiteral("欢迎来到 Alice 的舞台！送花送心都有好运"));
  server().anchor(kAlice, QStringLiteral("Alice"));
  setQueue({{kAlice, QStringLiteral("Alice")}, {kCarol, QStringLiteral("Carol")}});
  // The gifts' pictures are in the gift folder long before anyone gives one.
  waitUntil([] { return QFile::exists(FilePathMgr::instance()->getUserGiftPath() + "gift_3.gif"); });
  carolGivesRoses(3);
  carolShouts(QStringLiteral("Alice 唱得太好了！<b>安可</b>"));
  sendsRedPacket(rig(), kRoom, kCarol, QStringLiteral("Carol"), QStringLiteral("rp7"),
                 QStringLiteral("<b>恭喜发财</b>，大吉大利"));
  bobGrabsTheRedPacket(window);
  // His heart last, its banner over the video for a few seconds.
  window->findChild<QAbstractButton*>("btn_heart")->click();
  bobsHeartAnswered();
  // The red packets' tab, open as Bob opened it to grab.
  auto* tabs = window->findChild<QTabWidget*>("roomListTabs");
  tabs->setCurrentIndex(tabs->count() - 1);
  waitUntil([&] {
    const QString messages = window->findChild<QTextBrowser*>("txt_roomMessages")->toPlainText();
    return messages.contains(QStringLiteral("安可")) && window->findChild<QWidget*>("activityBadge")->isVisible() &&
           window->findChild<QListWidget*>("list_luckyList")->count() == 2 &&
           window->findChild<QListWidget*>("list_micQueue")->count() == 2 &&
           window->findChild<QLabel*>("lbl_banner")->text().startsWith(QStringLiteral("♥"));
  });
  presentStage(window->videoPanel()->hostVideo());
  waitUntil([] { return false; }, 1500);  // the gift bar puts the pictures on its buttons
  rig().settle();
  return window;
}

// Bob sends a red packet as he would: the dialog from the gift bar, his wish, "塞钱进红包"; the
// service takes it and tells the room.
VY_SCREENSHOT(room_window_red_packet_sent) {
  server();
  auto* window = photographedRoom(server(), kOtherRoom, 802, QStringLiteral("Alice's second stage"), kAlice,
                                  QStringLiteral("Alice"));
  const QString wish = QStringLiteral("祝 Alice 生日快乐，大家一起抢！");
  QTimer::singleShot(0, [wish] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    dialog->findChild<QLineEdit*>("edt_redPacketWish")->setText(wish);
    dialog->findChild<QAbstractButton*>("btn_sendRedPacket")->click();
  });
  window->findChild<QAbstractButton*>("btn_redPacket")->click();
  waitUntil([] { return rig().count("SendRedPack") == 1; });
  rig().answer("SendRedPack", 1,
               [](IKorvoCallBackNotify& server, int cseq) { server.OnSendRedPack(Result_t{}, cseq, 0, "200"); });
  sendsRedPacket(rig(), kOtherRoom, kViewRigUser, QStringLiteral("Bob"), QStringLiteral("rp8"), wish);
  auto* tabs = window->findChild<QTabWidget*>("roomListTabs");
  tabs->setCurrentIndex(tabs->count() - 1);
  waitUntil([&] {
    return window->findChild<QAbstractButton*>("btn_grabRedPacket")->isEnabled() &&
           window->findChild<QLabel*>("lbl_redPacketResult")->text() == QStringLiteral("红包已发出");
  });
  presentStage(window->videoPanel()->hostVideo());
  rig().settle();
  return window;
}

VY_SCREENSHOT(room_window_red_packet_dialog) {
  server();
  auto* dialog = new RedPacketDialog();
  dialog->move(40, 40);
  return dialog;
}
