// The room's gifts end to end: Bob is vy-host-driven in Alice's room, Alice (alias "<i>A</i>") the
// agent driver; both against the stand-in service of this process. Bob's gift catalogue lands in
// his gift folder, and a hostile one writes nothing outside it; Alice's roses and her shout reach
// his message area naming her as she is called; his heart shows in his window and reaches her,
// and lowers his count; her red packet shows her wish as written and he grabs it, and his own
// packet gets its line in his public pane as hers did; the activity badge shows its score until
// the service ends the activity; his chosen skin reaches the hall.
#include "directory_profiles.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "room_e2e_rig.h"
#include "signalling/demo_users.h"
#include "signalling/features/gift_catalogue.h"
#include "signalling/features/push_injection.h"
#include "signalling/features/room_hall.h"
#include "signalling/signalling_stand_in.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>

#include <algorithm>

namespace {

constexpr quint64 kAlice = devserver::kDemoAlice.user_id;
constexpr uint32_t kRoomGroup = 1;
constexpr uint32_t kPushedText = 3002;  // the group message type of a pushed notice
constexpr uint32_t kGiftsChanged = 2097;
const QString kAlias = QStringLiteral("<i>A</i>");

class RoomGiftsEndToEnd : public RoomEndToEndRig {
 protected:
  RoomGiftsEndToEnd() {
    devserver::UserDirectory& directory = demo_.service.directory();
    directory.With([](devserver::DirectoryData& data) { data.Find(kAlice)->profile.nick_name = "<i>A</i>"; });
    devserver::SetBalance(directory, kAlice, devserver::kCoin, 1000);
    devserver::SetBalance(directory, devserver::kDemoBob.user_id, devserver::kCoin, 100);
    devserver::SetMicState(directory, kAliceRoom, 2, kAlice);
    demo_.http.putDemoPictures(devserver::DemoGiftPictures());
    devserver::ActivityDocument activity;
    activity.onOff = 1;
    activity.score = "88";
    activity.levelName = "Gold";
    demo_.http.setActivity(activity);
    // Bob chose the forest skin before.
    QSettings(bobsFolder("settings") + "skin.ini", QSettings::IniFormat).setValue("SkinSetting/SkinId", 3);
  }

  QString bobsFolder(const char* name) const {
    return home_.path() + QStringLiteral("/data/data_home/vy/users/%1/%2/").arg(devserver::kDemoBob.user_id).arg(name);
  }

  void bothInAlicesRoom() {
    alice_ = std::make_unique<DriverProcess>(home_, QString::fromStdString(demo_.http.baseUrl()), "alice");
    alice_->does(QStringLiteral("r-enter %1").arg(kAliceRoom));
    ASSERT_TRUE(alice_->says(QStringLiteral("room entered %1").arg(kAliceRoom))) << alice_->unread();
    bobSignsIn();
    ASSERT_EQ(bob_->waitLine("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom))
        << bob_->lines().join("\n");
  }

  // A group notice of the service to the room.
  void roomPush(uint32_t type, const std::string& body) {
    ASSERT_GE(devserver::InjectGroupMessage(demo_.service.directory(), {kAliceRoom, kRoomGroup, kAlice, type, body}),
              1u);
  }
};

TEST_F(RoomGiftsEndToEnd, GiftsShoutsHeartsRedPacketsTheBadgeAndTheSkinReachBobsWindow) {
  bothInAlicesRoom();

  // The catalogue's pictures land in Bob's gift folder; his skin reaches the hall program.
  QStringList expected;
  for (const std::string& name : devserver::DemoGiftPictures()) expected << QString::fromStdString(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(
      waitUntil([&] { return QDir(bobsFolder("gift")).entryList(QDir::Files, QDir::Name) == expected; }, kRoomMs))
      << QDir(bobsFolder("gift")).entryList(QDir::Files).join(' ').toStdString();
  const auto hallHeard = [&](const QString& text) {
    QFile record(home_.path() + "/hall.txt");
    return record.open(QIODevice::ReadOnly) && QString::fromUtf8(record.readAll()).split('\n').contains(text);
  };
  EXPECT_TRUE(waitUntil(
      [&] {
        return hallHeard(QStringLiteral("text skinbgpath:%1/skin/Skins/bigSkin/forest.png").arg(VY_PROGRAM_FOLDER)) &&
               hallHeard(QStringLiteral("text bgcolor:#2e8b57"));
      },
      kRoomMs));

  // The badge shows the activity's score.
  EXPECT_TRUE(shows("text lbl_badgeScore", "text lbl_badgeScore 88"));
  EXPECT_TRUE(shows("visible activityBadge", "visible activityBadge 1"));

  // Three roses and a shout: each line names Alice as she is called, her markup as text.
  alice_->does("r-gift 1 3");
  EXPECT_TRUE(alice_->says("room gift 0\n")) << alice_->unread();
  const QString shout = QStringLiteral("<b>hi</b><img src=x onerror=alert(1)>");
  alice_->does("r-shout " + shout);
  EXPECT_TRUE(alice_->says("room shout 0\n")) << alice_->unread();
  EXPECT_TRUE(showsThat("lines txt_roomMessages", [&](const QString& reply) {
    const QStringList lines = reply.section(' ', 2).split('|');
    return lines.filter(kAlias + QStringLiteral(" 送给 ")).size() == 3 &&
           lines.contains(kAlias + QStringLiteral(" 送给 ") + kAlias + QStringLiteral(" 第3个")) &&
           lines.contains(kAlias + QStringLiteral(" 喊道：") + shout);
  }));
  // Its pictures are our own: the gifts' in Bob's gift folder, the popular anchor Alice's in the
  // shared picture folder, and our resources.
  const QString pictures = ask("pictures txt_roomMessages").section(' ', 2);
  for (const QString& picture : pictures.split(' ', Qt::SkipEmptyParts))
    EXPECT_TRUE(picture.startsWith("qrc:") || picture.startsWith("file://" + bobsFolder("gift")) ||
                picture == "file://" + home_.path() + "/data/data_home/vy/share/popular_10001.png")
        << picture;
  EXPECT_TRUE(pictures.contains("gift_1.gif")) << pictures;

  // Bob's heart: shown in his window, heard in Alice's, and one fewer left.
  const QString before = ask("text lbl_heartCount").section(' ', 2);
  bob_->send("click btn_heart");
  EXPECT_TRUE(alice_->says("room heart-from 10002 10001\n")) << alice_->unread();
  EXPECT_TRUE(shows("text lbl_banner", "text lbl_banner ♥ Bob 点亮了爱心"));
  EXPECT_TRUE(showsThat("text lbl_heartCount", [&](const QString& reply) {
    return reply.section(' ', 2).toInt() == before.toInt() - 1;
  })) << before.toStdString();

  // Alice's red packet shows her wish as written; Bob grabs it and is among the lucky.
  alice_->does("r-redpacket 10 2 <b>w</b>");
  EXPECT_TRUE(alice_->says("room redpacket 0\n")) << alice_->unread();
  EXPECT_TRUE(shows("text lbl_redPacketWish", "text lbl_redPacketWish <b>w</b>"));
  bob_->send("click btn_grabRedPacket");
  EXPECT_TRUE(shows("items list_luckyList", "items list_luckyList Bob 5.00 元"));

  // Bob's own packet gets its line in his public pane, as Alice's did.
  bob_->send("redpacket 20 4 <b>mine</b>");
  EXPECT_TRUE(showsThat("pane pane_public", [](const QString& reply) {
    return reply.contains(QStringLiteral(" 发了一个红包：<b>w</b>")) && reply.contains(QStringLiteral("Bob(")) &&
           reply.contains(QStringLiteral(" 发了一个红包：<b>mine</b>"));
  }));

  // The service ends the activity: the badge goes.
  roomPush(kPushedText, R"({"cmd":"activityStatus","content":{"type":"end"}})");
  EXPECT_TRUE(shows("visible activityBadge", "visible activityBadge 0"));

  // A hostile catalogue: no picture is fetched, nothing lands outside the gift folder.
  devserver::SetHostileGiftPictures(demo_.service.directory(), true);
  const std::optional<std::string> changed =
      devserver::EncodeWireMessage("roomserver.global_gift_conf", "_gift_json: '{}'");
  ASSERT_TRUE(changed.has_value());
  roomPush(kGiftsChanged, *changed);
  EXPECT_TRUE(shows("gifts", "gifts 1:,2:,3:"));
  for (const std::string& request : demo_.http.requests())
    EXPECT_EQ(request.find("x.png"), std::string::npos) << request;
  EXPECT_EQ(QDir(bobsFolder("gift")).entryList(QDir::Files, QDir::Name), expected);
  for (QDirIterator files(home_.path(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
    const QString name = QFileInfo(files.next()).fileName();
    EXPECT_TRUE(name != "x.png" && name != "a\\b" && name != "b") << files.filePath().toStdString();
  }
}

}  // namespace
