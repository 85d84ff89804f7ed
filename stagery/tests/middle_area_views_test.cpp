// The middle area, tool bar, favourite entry and settings views over the facade's agents: the
// hub's and the room agent's room events reach the middle area once and unchanged, the user's
// red packets reach the service and their answers come back, a channel of nine digits or more
// is not made a favourite (removing works for every channel), and the head picture and the
// auto-login choice come from their agents.
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/room_manager_agent.h"
#include "dorvant/records/room_converted_records.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_state_test.h"
#include "stagery/rp_park_view.h"
#include "stagery/show_mid_content_view.h"
#include "stagery/show_tool_bar_view.h"
#include "stagery/show_top_menu_view.h"
#include "stagery/sys_setting_view.h"

#include <QPixmap>

#include <set>
#include <string>

namespace {

using namespace room_state_test;

// A red packet travels by pointer to a type the views never see whole, directly on this thread.
class PacketCatcher : public QObject {
 public:
  // Addresses in the order of arrival. The catcher neither reads nor deletes what they point to.
  std::vector<RedPacketInfo*> caught;
  // Connected through a member pointer, which needs no Q_OBJECT or slot declaration in this class.
  // Being a QObject makes the connection end with the catcher.
  void take(RedPacketInfo* packet) { caught.push_back(packet); }
};

class MiddleAreaViewsTest : public RoomStateTest {
 protected:
  SharedViewSigSender* hub() const { return SharedViewSigSender::instance(); }
};

TEST_F(MiddleAreaViewsTest, TheHubsAndTheRoomAgentsEventsReachTheMiddleAreaOnceAndUnchanged) {
  // Entering comes before the view and its recorders exist, so the events of entering itself are
  // not counted. Otherwise the final check for exactly one of each could fail.
  enter();
  ShowMidContentView view;
  SignalRecorder<> exited(&view, &ShowMidContentView::sig_exitChannel);
  SignalRecorder entered(&view, &ShowMidContentView::sig_enterChannelSucced);
  SignalRecorder flowers(&view, &ShowMidContentView::sig_addFlowerCount);
  PacketCatcher packets;
  QObject::connect(&view, &ShowMidContentView::sig_ShowRedPacketFromPark, &packets, &PacketCatcher::take);
  SignalRecorder roses(&view, &ShowMidContentView::sig_AnchorFlowerTotalNum);
  SignalRecorder sent(&view, &ShowMidContentView::sig_SendRedPackNotify);
  SignalRecorder opened(&view, &ShowMidContentView::sig_OpenRedPackNotify);
  // These two are recorded on the hub and not on the view because they travel the other way: the
  // view's own methods, called further down, make the hub emit them.
  SignalRecorder tips(hub(), &SharedViewSigSender::sig_ChangeRpTipStatus);
  SignalRecorder<> moves(hub(), &SharedViewSigSender::sig_showMove);

  emit hub()->sig_exitChannel();
  emit hub()->sig_enterChannelSucced(static_cast<qint64>(kRoom), 801, QStringLiteral("<b>stage</b>"));
  emit hub()->sig_sendFlowerCount(5);
  // Only the address is compared later, and no packet lives there, so nothing along the way may
  // dereference it.
  auto* packet = reinterpret_cast<RedPacketInfo*>(&view);
  emit hub()->sig_ShowRedPacket(packet);
  emit room()->getAnchorInfo();
  answerNext("GetAnchorInfo", [&](IKorvoCallBackNotify& server, int cseq) {
    GetAnchorInfoResponse_s answer{};
    answer.user_id = kAnchor;
    // The total is above 4294967295, the largest unsigned 32-bit number, so it arrives whole only
    // if each step keeps 64 bits.
    answer.anchor_rose_total = 12345678901;
    server.OnGetAnchorInfo(answer, cseq, 0, "200");
  });
  SendRedPackNotify_t push{};
  push.group_id = kRoom;
  push.from_user_id = kCarol;
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnSendRedPackNotify(push); });
  OpenRedPackNotify_t openPush{};
  openPush.group_id = kRoom;
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnOpenRedPackNotify(openPush); });
  view.sharedRpTipStatus(false);
  view.sharedShowMove();

  ASSERT_TRUE(exited.waitFor() && entered.waitFor() && flowers.waitFor() && roses.waitFor() && sent.waitFor() &&
              opened.waitFor() && tips.waitFor() && moves.waitFor());
  EXPECT_EQ(entered.last(), std::make_tuple(static_cast<qlonglong>(kRoom), 801ll, QStringLiteral("<b>stage</b>")));
  EXPECT_EQ(flowers.last(), std::make_tuple(5));
  // The packet needs no wait of its own, since it was handed over while the hub was emitting.
  EXPECT_EQ(packets.caught, std::vector<RedPacketInfo*>{packet});
  EXPECT_EQ(std::get<0>(roses.last()), 12345678901ll);
  // The two notices travel inside a variant, so what is checked is that each converts to its own
  // record type, not what its fields hold.
  EXPECT_TRUE(std::get<0>(sent.last()).canConvert<SendRedPackNotify>());
  EXPECT_TRUE(std::get<0>(opened.last()).canConvert<OpenRedPackNotify>());
  EXPECT_EQ(tips.last(), std::make_tuple(false));
  // Each wait above ends at the first event, so a repeated one could still be on its way. Settling
  // lets it in before the counts are compared with one.
  rig_.settle();
  for (std::size_t count : {exited.count(), entered.count(), flowers.count(), roses.count(), sent.count(),
                            opened.count(), tips.count(), moves.count()})
    EXPECT_EQ(count, 1u);
}

TEST_F(MiddleAreaViewsTest, RedPacketsReachTheServiceAndTheirAnswersComeBack) {
  enter();
  ShowMidContentView view;
  SignalRecorder grabbed(&view, &ShowMidContentView::sig_GrabRedPackResponse);
  SignalRecorder opened(&view, &ShowMidContentView::sig_OpenRedPackResponse);
  SignalRecorder lucky(&view, &ShowMidContentView::sig_GetRPLuckyListResponse);
  // All three requests go out before the first answer is given, so the answers have to be told
  // apart by their method and cseq, not by being the only one awaited.
  view.slot_grabRedPacketInfo(GrabRedPackInfo{kViewRigUser, QStringLiteral("pack-1")});
  view.slot_openRedPacketInfo(OpenRedPackInfo{kViewRigUser, 880001, QStringLiteral("pack-1"), 2});
  view.slot_getRPLuckyListInfo(GetRPLuckyListInfo{kViewRigUser, QStringLiteral("pack-1"), 0, 20});
  answerNext("GrabRedPack", [&](IKorvoCallBackNotify& server, int cseq) {
    GrabRedPackResponse_t answer{};
    answer.user_id = kViewRigUser;
    put(answer.pack_id, QStringLiteral("pack-1"));
    server.OnGrabRedPack(answer, cseq, 0, "200");
  });
  answerNext("OpenRedPack", [&](IKorvoCallBackNotify& server, int cseq) {
    OpenRedPackResponse_t answer{};
    answer.user_id = kViewRigUser;
    put(answer.pack_id, QStringLiteral("pack-1"));
    server.OnOpenRedPack(answer, cseq, 0, "200");
  });
  answerNext("GetRedPackLuckyList", [&](IKorvoCallBackNotify& server, int cseq) {
    GetLuckyListResponse_t answer{};
    answer.user_id = kViewRigUser;
    put(answer.pack_id, QStringLiteral("pack-1"));
    // This record lives only until the lambda returns, so pack_fortunes is valid just for the
    // length of the server call. Whatever is needed later has to be copied during it.
    FortuneInfo_t none{};
    answer.pack_fortunes = &none;
    server.OnGetRedPackLuckyList(answer, cseq, 0, "200");
  });
  ASSERT_TRUE(grabbed.waitFor() && opened.waitFor() && lucky.waitFor());
  // Finding the pack's id here shows that the answer's text field was converted and not just that
  // some answer came back.
  EXPECT_EQ(std::get<0>(grabbed.last()).value<GrabRedPackResponse>().pack_id, QStringLiteral("pack-1"));
  EXPECT_EQ(vytest::Value(rig_.requests<GrabRedPackRequest_t>("GrabRedPack").at(0).user_id), kViewRigUser);
  // The second value of OpenRedPackInfo is the one that must arrive in user_vy.
  EXPECT_EQ(vytest::Value(rig_.requests<OpenRedPackRequest_t>("OpenRedPack").at(0).user_vy), 880001u);
}

// Nine digits or more are not added: 99999999 is, 100000000 is not; removing works for both.
TEST_F(MiddleAreaViewsTest, AFavouriteNeedsFewerThanNineDigitsButRemovingWorksForAll) {
  ShowTopMenuView menu;
  RoomManagerAgent* managers = VyClient::instance()->getRoomManagerAgent();
  // The recorders sit on the agent because the menu's calls are expected to end there, with the
  // channel's id in each signal.
  SignalRecorder added(managers, &RoomManagerAgent::sig_addCollectCurChannel);
  SignalRecorder removed(managers, &RoomManagerAgent::sig_removeCollectCurChannel);
  const struct {
    quint64 channel;
    bool added;
  } cases[] = {{99999999, true}, {100000000, false}, {kRoom, false}};
  // Counts only the additions that should succeed, and so grows more slowly than i. Removals
  // happen in every row, which is why their wait uses i + 1. At the end there is one addition
  // against three removals.
  std::size_t adds = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    enter(cases[i].channel);
    menu.addCollectCurChannel();
    // Read directly after the call and before any wait, so the answer for a channel just added
    // cannot depend on the service having replied.
    EXPECT_EQ(menu.isCollectChannel(cases[i].channel), cases[i].added) << cases[i].channel;
    if (cases[i].added) {
      ASSERT_TRUE(added.waitFor(++adds));
      EXPECT_EQ(std::get<0>(added.last()).channelId, cases[i].channel);
    }
    // Called also for the two channels that were never added: the removal is still announced and
    // still sent to the service.
    menu.removeCollectCurChannel();
    ASSERT_TRUE(removed.waitFor(i + 1)) << cases[i].channel;
    EXPECT_EQ(std::get<0>(removed.last()), cases[i].channel);
    EXPECT_FALSE(menu.isCollectChannel(cases[i].channel));
  }
  rig_.settle();
  // Checked again after settling, so that a late announcement for one of the refused channels
  // would be noticed.
  EXPECT_EQ(added.count(), adds);
  // One addition and three removals make four queries. A refused addition that was sent all the
  // same would make the number pass 4.
  ASSERT_TRUE(waitUntil([&] { return rig_.http().queries("/live/channel/fav").size() == 4; }));
  // A multiset ignores the order in which the queries came but still counts repeated ones, which a
  // plain set would hide.
  std::multiset<std::string> asked;
  for (const auto& query : rig_.http().queries("/live/channel/fav"))
    asked.insert(query.find("op")->second + " " + query.find("channelid")->second);
  EXPECT_EQ(asked, (std::multiset<std::string>{"add 99999999", "remove 99999999", "remove 100000000",
                                               "remove " + std::to_string(kRoom)}));
}

TEST_F(MiddleAreaViewsTest, TheHeadPictureAndTheAutoLoginChoiceComeFromTheirAgents) {
  ShowToolBarView toolBar;
  SignalRecorder heads(&toolBar, &ShowToolBarView::sig_selfHeadPixmap);
  // User information may have been asked for already, so the present number is the baseline and
  // the test looks for exactly one more. The last query is then the one the tool bar caused.
  const std::size_t cards = rig_.http().queries("/live/user/info").size();
  toolBar.getCurUserInfo();
  ASSERT_TRUE(waitUntil([&] { return rig_.http().queries("/live/user/info").size() == cards + 1; }));
  EXPECT_EQ(rig_.http().queries("/live/user/info").back().find("userid")->second, std::to_string(kViewRigUser));
  // The user picks a new head picture: the tool bar shows it.
  QPixmap picture(6, 6);
  // A QPixmap created with a size has undefined contents until it is filled, and the comparison
  // below needs known pixels.
  picture.fill(Qt::green);
  users()->uploadUserPhoto(kViewRigUser, -1, picture);
  ASSERT_TRUE(heads.waitFor());
  // Compared as images because QPixmap has no comparison by content.
  EXPECT_EQ(std::get<0>(heads.last()).toImage(), picture.toImage());

  // The rig's user has no remembered login: nothing is said. Once remembered, the choice is read
  // and changed in the user's row.
  SysSettingView settings;
  SignalRecorder choices(&settings, &SysSettingView::sig_onGetAutoLoginSet);
  settings.getUpdateAutoLoginSet();
  // Absence can only be checked once everything pending has run, hence the settling before the
  // count of 0.
  rig_.settle();
  EXPECT_EQ(choices.count(), 0u);
  // The row is stored with true followed by false. The first reading must give false, so it cannot
  // come from the first of the two flags.
  VyClient::instance()->getLoginAgent()->insertLoginRecord(QStringLiteral("bob"), QString(), true, false, QString(),
                                                           kViewRigUser);
  settings.getUpdateAutoLoginSet();
  ASSERT_TRUE(choices.waitFor());
  EXPECT_FALSE(std::get<0>(choices.last()));
  settings.updateAutoLoginSet(true);
  // The change is followed by a second reading, and the true below is taken from that answer.
  settings.getUpdateAutoLoginSet();
  ASSERT_TRUE(choices.waitFor(2));
  EXPECT_TRUE(std::get<0>(choices.last()));
}

TEST_F(MiddleAreaViewsTest, ARedPacketHandedToTheParkReachesTheMiddleAreaUnchanged) {
  // The test itself never connects the two views, and no room is entered. The packet must find its
  // way from the park to the middle area without either.
  ShowMidContentView middle;
  PacketCatcher shown;
  QObject::connect(&middle, &ShowMidContentView::sig_ShowRedPacketFromPark, &shown, &PacketCatcher::take);
  RPParkView park;
  auto* packet = reinterpret_cast<RedPacketInfo*>(&park);  // never read: only the pointer travels
  park.slot_ShowRedPacket(packet);
  // With no wait in between, the packet has to arrive before slot_ShowRedPacket returns. The
  // comparison with a list of one also rules out a second delivery.
  EXPECT_EQ(shown.caught, std::vector<RedPacketInfo*>{packet});
}

}  // namespace
