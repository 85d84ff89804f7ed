// The gift event view on the view rig: what each room event puts into the message area and hands
// the room window, in which order, and how it names the users; the popular anchors' pictures,
// each downloader freed on its own report.
#include "stagery/gift_area_view.h"
#include "gearbin/download_handlers.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/sig_sender_for_utils.h"
#include "gift_room_test.h"
#include "html_text.h"
#include "stagery/gift_table_view.h"
#include "webmule/webmule.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

using namespace gift_room_test;

constexpr quint32 kRose = 1;  // tiers at 1, 10 and 99 with effects 11, 12 and 13; a global effect
constexpr quint32 kCake = 5;  // no tiers, no global effect
const QString kHostile = QStringLiteral("<img src=x onerror=alert(1)>\"'&");

class GiftAreaViewTest : public GiftRoomTest {
 protected:
  GiftAreaViewTest() {
    // The catalogue, the anchor on the microphone and the service's global effects (gift 1's).
    catalogue(R"({"globalgifteffect":[{"id":"11"},{"id":"12"},{"id":"13"}],)"
              R"("globalgiftgroup":[{"id":"1","counts":"1"},{"id":"2","counts":"10"},{"id":"3","counts":"99"}],)"
              R"("globalgiftconf":[{"id":"1","name":"Rose","pic":"rose.png","pic_gif":"rose.gif",)"
              R"("group":"[\"1\",\"2\",\"3\"]","effect":"[\"11\",\"12\",\"13\"]"},)"
              R"({"id":"5","name":"Cake","pic":"cake.png"}]})");
    enter();
    anchorStarts(kAnchor, QStringLiteral("Alice"));
    Webmule::instance()->getGlobalGiftConfig();
    EXPECT_TRUE(waitUntil([&] {
      QMap<int, QString> effects;
      room()->getGlobalGiftConfigMap(effects);
      return effects.contains(kRose);
    }));
    // Everything the view tells the window, in order.
    QObject::connect(view_, &GiftAreaView::sig_infoToHtml, &context_,
                     [this](const QString& line) { told_ << "line " + html_text::plainTextOf(line).simplified(); });
    QObject::connect(view_, &GiftAreaView::sig_globalGiftSwfPath, &context_,
                     [this](const QString& effect) { told_ << "global " + effect; });
    QObject::connect(view_, &GiftAreaView::sig_receiveGiftFlash, &context_, [this](const ReciveGiftContinueInfo& g) {
      told_ << QStringLiteral("flash %1 %2 gift %3 effect %4 count %5/%6")
                   .arg(g.senderId)
                   .arg(g.senderName)
                   .arg(g.giftId)
                   .arg(g.effectId)
                   .arg(g.count)
                   .arg(g.continueCount);
    });
    QObject::connect(view_, &GiftAreaView::sig_noMoney, &context_, [this] { told_ << "no money"; });
  }

  // Carol gives the anchor `count` of a gift, as the room server tells the room.
  template <typename Notice = SendGiftNotify_s>
  void gives(quint32 gift, quint32 count, bool continuous = false, const QString& alias = QStringLiteral("Carol"),
             int err_no = 0) {
    Notice push{};
    push.group_id = kRoom;
    push.uid = kCarol;
    put(push.calias, alias);
    push.vyid = 880003;
    push.usr_noble_level = 0;
    push.ancher_uid = kAnchor;
    put(push.ancher_calias, QStringLiteral(" Alice "));
    push.ancher_vyid = 8001;
    push.gift_id = gift;
    push.count = count;
    push.channel_id = kRoom;
    push.continus_pay = continuous ? 1 : 0;
    push.continue_count = continuous ? 4 : 0;
    rig_.play([&](IKorvoCallBackNotify& server) {
      if constexpr (std::is_same_v<Notice, SendGiftNotify_s>)
        server.OnNotifySendGift(push, err_no, "200");
      else
        server.OnNotifyGiftContinueEnd(push, err_no, "200");
    });
    rig_.settle();
  }

  // What the view told since the last look.
  QStringList told() { return std::exchange(told_, {}); }

  static QString gifts(const QString& sender, const char* from, int level = 0) {
    return "line " + sender + " 送给 Alice" + (level ? QStringLiteral("[主播%1级]").arg(level) : QString()) + " " +
           QString::fromUtf8(from);
  }

  GiftAreaView* view_ = GiftAreaView::instance();
  QObject context_;
  QStringList told_;
};

TEST_F(GiftAreaViewTest, AGiftNoticeGivesItsLinesThenItsGlobalEffectThenItsAnimation) {
  const QString carol = QString::number(kCarol) + " Carol";
  gives(kRose, 3);
  EXPECT_EQ(told(), (QStringList{gifts("Carol", "第1个"), gifts("Carol", "第2个"), gifts("Carol", "第3个"),
                                 R"(global {"name":"玫瑰"})", "flash " + carol + " gift 1 effect 11 count 3/0"}));
  gives(kCake, 2);  // no global effect, no tier, not continuous: lines only
  EXPECT_EQ(told(), (QStringList{gifts("Carol", "第1个"), gifts("Carol", "第2个")}));
  gives(kCake, 1, true);  // continuous outside any tier: animated without an effect
  EXPECT_EQ(told(), (QStringList{gifts("Carol", "第1个"), "flash " + carol + " gift 5 effect 0 count 1/4"}));
  gives(kRose, 0, true);  // no gifts: no line, but the effect and the animation
  EXPECT_EQ(told(), (QStringList{R"(global {"name":"玫瑰"})", "flash " + carol + " gift 1 effect 0 count 0/4"}));
  gives(kRose, 4, false, "Carol", 5);  // a failed notice
  gives(kRose, 2, true, "Carol", 0);
  QStringList ended = told();
  gives<GiftContinueEndNotify_s>(kRose, 2, true);
  EXPECT_EQ(told(), QStringList{"line Carol 送给 Alice 连送4次"});
  EXPECT_EQ(ended.size(), 4);  // two lines, the effect, the animation; nothing of the failed one
}

TEST_F(GiftAreaViewTest, LinesNameUsersAsTheyCameAndTheAnchorsLevelOnlyByTheAnchorsCard) {
  gives(kCake, 1, false, QStringLiteral("   "));
  EXPECT_EQ(told(), QStringList{gifts("880003", "第1个")});
  gives(kCake, 1, false, kHostile);
  EXPECT_EQ(told(), QStringList{gifts(kHostile, "第1个")});

  // Another user's card leaves the level unknown; the anchor's card tells it.
  rig_.setCardMembers(kCarol, R"(,"announcerLevel":"9")");
  rig_.setCardMembers(kAnchor, R"(,"announcerLevel":"7")");
  SignalRecorder cards(users(), &UserInfoAgent::sig_onGetUserVcard);
  users()->getUserInfo(kCarol);
  ASSERT_TRUE(cards.waitFor());
  rig_.settle();
  gives(kCake, 1);
  EXPECT_EQ(told(), QStringList{gifts("Carol", "第1个")});
  users()->getUserInfo(kAnchor);
  ASSERT_TRUE(cards.waitFor(2));
  rig_.settle();
  gives(kCake, 1);
  EXPECT_EQ(told(), QStringList{gifts("Carol", "第1个", 7)});
}

TEST_F(GiftAreaViewTest, ARefusedGiftIsToldAndShoutsShowTheirTextAsText) {
  view_->brushGiftRequest(QStringLiteral("1"), 3, 1);
  ASSERT_TRUE(rig_.waitForRequest("SendGift"));
  const auto sent = rig_.requests<SendGiftRequest_s>("SendGift").back();
  EXPECT_EQ(vytest::Value(sent.gift_id), 1u);
  EXPECT_EQ(vytest::Value(sent.count), 3u);
  EXPECT_EQ(vytest::Value(sent.currency), 1u);
  answer("SendGift", 1, [](IKorvoCallBackNotify& server, int cseq) { server.OnSendGift({}, cseq, 7, "403"); });
  view_->brushGiftRequest(QStringLiteral("1"), 1, 1);
  answer("SendGift", 2, [](IKorvoCallBackNotify& server, int cseq) { server.OnSendGift({}, cseq, 0, "200"); });
  rig_.settle();
  EXPECT_EQ(told(), QStringList{"no money"});

  view_->sendShoutTrumpetRequest(kHostile);
  answer("ShoutTrumpet", 1, [](IKorvoCallBackNotify& server, int cseq) { server.OnShoutTrumpet({}, cseq, 0, "200"); });
  ShoutTrumpetNotify_s shout{};
  shout.group_id = kRoom;
  shout.uid = kCarol;
  shout.channel_id = kRoom;
  put(shout.msg, QStringLiteral("</span><b>loud</b>"));
  put(shout.calias, QStringLiteral(" Carol "));
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyShoutTrumpet(shout, 0, "200"); });
  rig_.settle();
  EXPECT_EQ(told(),
            (QStringList{"line " + rig_.nickname() + " 喊道：" + kHostile, "line Carol 喊道：</span><b>loud</b>"}));
}

TEST_F(GiftAreaViewTest, OnlyChannelWideNoticesShownToRoomsMakeLines) {
  const auto notice = [&](const char* cmd, int showType) {
    const QByteArray text = QStringLiteral(R"({"cmd":"%1","userid":"5","channel_id":"77","show_type":%2,)"
                                           R"("nick_name":"%3","content":{"nobility":5,"gift_id":"1","count":9}})")
                                .arg(QLatin1String(cmd))
                                .arg(showType)
                                .arg(QStringLiteral("<b>Dan</b>"))
                                .toUtf8();
    servicePush(text);
  };
  notice("GetGift", 2);
  notice("getgift", 1);
  notice("RedPacket", 1);
  EXPECT_EQ(told(), QStringList());
  notice("GetGift", 1);
  notice("OpenNobility", 3);
  notice("KeepNobility", 1);
  EXPECT_EQ(told(), (QStringList{"line <b>Dan</b> 在频道 77 送出 9个", "line 恭喜 <b>Dan</b> 开通了 [侯爵]",
                                 "line 恭喜 <b>Dan</b> 续费了 [侯爵]"}));
}

// Popular anchors: each downloader is freed on its own report, an anchor named twice and a
// picture that does not come included; only pictures that came are kept.
class PopularAnchorsTest : public GiftRoomTest {
 protected:
  PopularAnchorsTest() {
    rig_.http().putImage("first.png", pngOf(3, 3, Qt::red).toStdString(), 1500000000);
    rig_.http().putImage("second.png", pngOf(3, 3, Qt::blue).toStdString(), 1500000000);
    rig_.http().setPopularAnchors({{kAnchor, "first.png"}, {kAnchor, "second.png"}, {kCarol, "missing.png"}});
    QObject::connect(SigSenderForUtils::instance(), &SigSenderForUtils::sig_downloadFile, &context_,
                     [this](const QString&, const QString&, HttpDownLoadPictureInterface* downloader) {
                       downloaders_ << downloader;
                     });
  }
  QObject context_;
  QList<QPointer<HttpDownLoadPictureInterface>> downloaders_;
};

TEST_F(PopularAnchorsTest, EveryDownloaderIsFreedOnItsOwnReport) {
  GiftAreaView* view = GiftAreaView::instance();
  ASSERT_TRUE(waitUntil([&] { return downloaders_.size() == 3; }));
  ASSERT_TRUE(waitUntil([&] {
    return std::all_of(downloaders_.begin(), downloaders_.end(), [](const auto& d) { return d.isNull(); });
  })) << "a downloader was never freed";
  QString picture = QStringLiteral("unchanged");
  EXPECT_FALSE(view->getPopularAnchorPic(kCarol, picture));
  EXPECT_EQ(picture, QStringLiteral("unchanged"));
  ASSERT_TRUE(view->getPopularAnchorPic(kAnchor, picture));
  EXPECT_TRUE(picture == FilePathMgr::instance()->getShareImagePath() + "first.png" ||
              picture == FilePathMgr::instance()->getShareImagePath() + "second.png")
      << picture;
  EXPECT_TRUE(QFile::exists(picture));
}

}  // namespace
