#include "buddy_sig_sender.h"
#include "chat_sig_sender.h"
#include "login_agent.h"
#include "login_sig_sender.h"
#include "qt_test_support.h"
#include "room_mic_mode_sig_sender.h"
#include "room_sig_sender.h"
#include "shared_types.h"
#include "vy_client.h"

#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(SignalHubs, EachHubIsOneObject) {
  EXPECT_EQ(LoginSigSender::instance(), LoginSigSender::instance());
  EXPECT_EQ(BuddySigSender::instance(), BuddySigSender::instance());
  EXPECT_EQ(RoomSigSender::instance(), RoomSigSender::instance());
  EXPECT_EQ(RoomMicModeSigSender::instance(), RoomMicModeSigSender::instance());
}

// Stands for the signalling client's callback thread: emits, then reuses its buffer.
template <typename Emit>
void emitFromCallbackThread(Emit emitAndReuse) {
  std::thread callback(emitAndReuse);
  callback.join();
}

TEST(SignalHubs, LoginEventsReachTheLoginAgentOnItsThreadAsIntactCopies) {
  testApp();
  VyClient::instance()->initConnect();
  LoginAgent* agent = VyClient::instance()->getLoginAgent();
  SignalRecorder kicked(agent, &LoginAgent::sig_KickUserOfflineUI);
  SignalRecorder connected(agent, &LoginAgent::sig_OnConnectHandlerUI);

  emitFromCallbackThread([] {
    KickUserOfflineData buffer;
    buffer.nResult = 7;
    buffer.strResultMsg = QString::fromUtf8("已在别处登录");
    buffer.strIp = "10.0.0.1";
    buffer.nPort = 8000;
    emit LoginSigSender::instance()->sig_KickUserOffline(buffer);
    buffer.strResultMsg = "overwritten";
    buffer.nPort = 0;
    emit LoginSigSender::instance()->sig_OnConnectHandler(-2, "closed", "10.0.0.1:8000");
  });

  ASSERT_TRUE(kicked.waitFor());
  const KickUserOfflineData got = std::get<0>(kicked.last());
  EXPECT_EQ(got.nResult, 7);
  EXPECT_EQ(got.strResultMsg, QString::fromUtf8("已在别处登录"));
  EXPECT_EQ(got.strIp, "10.0.0.1");
  EXPECT_EQ(got.nPort, 8000);
  ASSERT_TRUE(connected.waitFor());
  EXPECT_EQ(connected.last(), std::make_tuple(-2, QString("closed"), QString("10.0.0.1:8000")));
}

TEST(SignalHubs, UserCardInAVariantCrossesThreadsWithAllPartsAndPicture) {
  testApp();
  registerSharedTypes();
  SignalRecorder userInfo(RoomSigSender::instance(), &RoomSigSender::sig_onGetUserInfo);

  emitFromCallbackThread([] {
    SHOW_USER_INFO buffer;
    buffer.userId = 18446744073709551615ull;
    buffer.nickName = "anchor";
    buffer.sign = "motto";
    buffer.province = 44;
    buffer.nobleLevel = 3;
    buffer.anchorType = 2;
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    buffer.headPixmap = QPixmap::fromImage(image);
    emit RoomSigSender::instance()->sig_onGetUserInfo(QVariant::fromValue(buffer), 12, 0, QString());
    buffer.nickName = "overwritten";
    buffer.headPixmap = QPixmap();
  });

  ASSERT_TRUE(userInfo.waitFor());
  const auto [res, cseq, errNo, errMsg] = userInfo.last();
  EXPECT_EQ(cseq, 12);
  ASSERT_TRUE(res.canConvert<SHOW_USER_INFO>());
  const SHOW_USER_INFO card = res.value<SHOW_USER_INFO>();
  EXPECT_EQ(card.userId, 18446744073709551615ull);
  EXPECT_EQ(card.nickName, "anchor");
  EXPECT_EQ(card.sign, "motto");
  EXPECT_EQ(card.province, 44);
  EXPECT_EQ(card.nobleLevel, 3);
  EXPECT_EQ(card.anchorType, 2);
  EXPECT_EQ(card.headPixmap.size(), QSize(8, 6));
  EXPECT_EQ(card.headPixmap.toImage().pixelColor(0, 0), QColor(Qt::blue));
}

TEST(SignalHubs, AnswersFromOneThreadArriveInOrder) {
  testApp();
  registerSharedTypes();
  SignalRecorder messages(ChatSigSender::instance(), &ChatSigSender::sig_RecvMsg_RecvMessage);
  emitFromCallbackThread([] {
    for (int i = 0; i < 50; ++i) {
      Vy_RecvMsgData message;
      message.content = QString::number(i);
      emit ChatSigSender::instance()->sig_RecvMsg_RecvMessage(message);
    }
  });
  ASSERT_TRUE(messages.waitFor(50));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(std::get<0>(messages.at(i)).content, QString::number(i));
}

}  // namespace
