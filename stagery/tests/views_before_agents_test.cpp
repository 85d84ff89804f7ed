// The room state views made before the agents exist (a window opened too early): no operation
// reaches anything or crashes, the own id is all bits set, and no connection to a missing agent
// is attempted (the test main fails on a refused one).
#include "dorvant/vy_client.h"
#include "stagery/channel_info_view.h"
#include "stagery/channel_notice_view.h"
#include "stagery/mic_content_view.h"
#include "stagery/mic_list_view.h"
#include "stagery/show_mid_content_view.h"
#include "stagery/show_tool_bar_view.h"
#include "stagery/show_top_menu_view.h"
#include "stagery/stagery.h"
#include "stagery/sys_setting_view.h"
#include "stagery/system_config_view.h"
#include "stagery/video_area_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>

namespace {

// Works in three steps: builds the views with no agent in place, runs each listed operation once,
// then reads state back through the getters. Output variables are mostly seeded with a wrong value
// first, so an expectation fails if the getter leaves its argument alone.
TEST(ViewsBeforeTheAgents, EveryOperationDoesNothingAndTheOwnIdIsAllBitsSet) {
  // ASSERT rather than EXPECT: with a room agent present the later checks would test something
  // else, so the test stops here. Only the room agent is checked.
  ASSERT_EQ(VyClient::instance()->getRoomAgent(), nullptr);
  Stagery shell;
  ChannelInfoView info;
  ChannelNoticeView notice;
  ShowMidContentView middle;
  ShowToolBarView toolBar;
  ShowTopMenuView menu;
  SysSettingView settings;
  MicContentView* buttons = MicContentView::instance();
  MicListView* queue = MicListView::instance();
  VideoAreaView* area = VideoAreaView::instance();
  SystemConfigView* devices = SystemConfigView::instance();
  // Its address serves as a non-null window handle for the save calls; there is no real window
  // behind it.
  int window = 0;

  // Wrapping each call in a lambda gives calls with different arguments one type, so a single loop
  // can run them. The lambdas capture by reference and must run while the views above are alive. A
  // new view operation is covered only once it gets a row here.
  const std::function<void()> operations[] = {
      [&] { shell.enterChannel(80001); },
      [&] { shell.exitChannel(80001); },
      [&] { shell.setBackToHall(); },
      [&] { shell.shareLive(); },
      [&] { info.getChannelManagers(80001); },
      [&] { info.getShortChanlIdInfo(80001); },
      [&] { info.searchChannelInfo(80001); },
      [&] { info.setChannelInfo(80001, QStringLiteral("{}")); },
      [&] { info.uploadChannelCustomIcon(80001, QByteArray("png")); },
      [&] { info.uploadChannelSystemIcon(80001, 3); },
      [&] { notice.setNoticeContent(QStringLiteral("notice")); },
      [&] { middle.sharedRpTipStatus(true); },
      [&] { middle.slot_grabRedPacketInfo(GrabRedPackInfo{}); },
      [&] { middle.slot_openRedPacketInfo(OpenRedPackInfo{}); },
      [&] { middle.slot_getRPLuckyListInfo(GetRPLuckyListInfo{}); },
      [&] { toolBar.getCurUserInfo(); },
      [&] { menu.addCollectCurChannel(); },
      [&] { menu.removeCollectCurChannel(); },
      [&] { settings.getUpdateAutoLoginSet(); },
      [&] { settings.updateAutoLoginSet(true); },
      [&] { buttons->sendFreeModeRequest(); },
      [&] { buttons->sendRobMicRequest(); },
      [&] { buttons->sendUnForbidRobMicRequest(); },
      [&] { queue->sendLinkMicRequest(5); },
      [&] { queue->sendCleanupMicRequest(); },
      [&] { queue->sendAddToMicRequest(5); },
      [&] { area->startPreview(); },
      [&] { area->sendNotifyLiveStartRequest(); },
      [&] { area->sendDownMicRequest(); },
      [&] { area->acceptLinkMic(true); },
      [&] { area->recordVedio(true, QStringLiteral("/tmp/x.mp4")); },
      [&] { area->informHost(5, QStringLiteral("/tmp/x.png"), 1, 0); },
      [&] { area->showReportDlg(); },
      [&] { area->manualReOpenMedia(); },
      [&] { area->setVolume(50); },
      [&] { area->setMicVolume(50); },
      [&] { area->saveHostWnd(&window); },
      [&] { area->saveLinkerWnd(&window); },
      [&] { area->saveGroupChatWnd(&window); },
      [&] { area->saveMicVolumeWnd(&window); },
      [&] { area->TestNetbroken(); },
      [&] { area->sendRequestOpenVideo(); },
      [&] { devices->getVideoDeviceList(); },
      [&] { devices->getAudioDeviceList(); },
      [&] { devices->getSpeakDeviceList(); },
  };
  // There is no expectation inside the loop: returning without a crash is the check. The order
  // matters little to the loop itself, but the getters below see whatever state all the calls
  // left.
  for (const auto& operation : operations) operation();
  // Runs the events the operations may have posted, so that deferred work also happens while the
  // views still exist and before the state is read.
  QCoreApplication::processEvents();

  // The cast comes before the complement so that all 64 bits are set: 0xFFFFFFFFFFFFFFFF, not an
  // int of -1.
  EXPECT_EQ(shell.getCurUserId(), ~quint64(0));
  EXPECT_EQ(info.getCurUserId(), ~quint64(0));
  EXPECT_EQ(shell.getCurUserVest(), VisitorLevel);
  bool first = true;
  shell.isCurUserIsFirst(first);
  EXPECT_FALSE(first);
  CHANNEL_INFO channel;
  shell.getCurChannelInfo(channel);
  // enterChannel(80001) ran in the loop, so 0 shows that it left no current channel behind.
  EXPECT_EQ(channel.channelId, 0u);
  EXPECT_FALSE(menu.isCollectChannel(80001));
  EXPECT_FALSE(buttons->checkCurUserIsAnchor());
  quint64 time = 7;
  buttons->getDefaultMicTimeLen(time);
  EXPECT_EQ(time, 0u);
  MicUserList held;
  queue->getMicUserList(held);
  EXPECT_TRUE(held.users.isEmpty());
  // Qt compares a null and an empty QString as equal, so either one passes.
  EXPECT_EQ(area->getNickNameByUserID(5), QString());
  bool visible = true, one = true, two = true, three = true;
  area->getPlaytoolsVisible(visible, one, two, three);
  // The four flags start as true, and the combined condition is false only when every one of them
  // was cleared.
  EXPECT_FALSE(visible || one || two || three);
  // The stale entry proves that the list is emptied, not merely left without additions.
  QStringList names{QStringLiteral("stale")};
  devices->getVideoDClist(names);
  EXPECT_TRUE(names.isEmpty());
}

}  // namespace
