// The login view over the facade's agents: requests leave as the agents' signals, answers are
// told to the host after the view did its part.
#include "paneva/login_view.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/vy_client.h"
#include "poolrix/app_lifecycle.h"
#include "webmule/webmule.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

namespace {

class LoginViewTest : public testing::Test {
 protected:
  LoginViewTest() {
    // Nothing listens there: a login that gets through to the agent fails at once.
    Webmule::instance()->setServerBases({"http://127.0.0.1:9/live", "http://127.0.0.1:9/uploadapi",
                                         "http://127.0.0.1:9/file", "http://127.0.0.1:9/image/",
                                         "http://127.0.0.1:9/balance"});
    view_ = new LoginView();
    login_ = VyClient::instance()->getLoginAgent();
    users_ = VyClient::instance()->getUserInfoAgent();
  }
  ~LoginViewTest() override {
    AppLifecycle::setStarter(nullptr);
    AppLifecycle::setQuitter(nullptr);
  }

  LoginView* view_ = nullptr;
  LoginAgent* login_ = nullptr;
  UserInfoAgent* users_ = nullptr;
};

TEST_F(LoginViewTest, LoginAsksTheAgentOnceWithTheThreeValues) {
  QSignalSpy requests(login_, &LoginAgent::getLogIp);
  view_->loginVy("alice", "alice123", 3);
  ASSERT_EQ(requests.count(), 1);
  EXPECT_EQ(requests.at(0).at(0).toString(), "alice");
  EXPECT_EQ(requests.at(0).at(1).toString(), "alice123");
  EXPECT_EQ(requests.at(0).at(2).toInt(), 3);
}

TEST_F(LoginViewTest, TheUserIdIsSetBeforeTheHostHearsTheAnswer) {
  const quint64 id = (quint64(1) << 40) + 5;  // beyond 32 bits
  quint64 seen = 0;
  int answers = 0;
  QObject::connect(view_, &LoginView::sig_loginResponse, [&](const LoginResponseData& answer) {
    seen = users_->getCurrentUserId();
    ++answers;
    EXPECT_EQ(answer.nUserId, id);
  });
  LoginResponseData answer;
  answer.nUserId = id;
  emit login_->sig_loginResponse(answer);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(seen, id);
  EXPECT_EQ(view_->getCurUserId(), id);
}

TEST_F(LoginViewTest, AKickOfKindOneRestartsThroughTheSeamAndOtherKindsDoNothing) {
  QList<QStringList> starts;
  int quits = 0;
  AppLifecycle::setStarter([&](const QString&, const QStringList& arguments) {
    starts << arguments;
    return true;
  });
  AppLifecycle::setQuitter([&] { ++quits; });
  KickUserOfflineData kick;
  kick.nResult = 2;
  emit login_->sig_KickUserOfflineUI(kick);
  EXPECT_TRUE(starts.isEmpty());
  kick.nResult = 1;
  emit login_->sig_KickUserOfflineUI(kick);
  ASSERT_EQ(starts.size(), 1);
  EXPECT_EQ(starts.at(0), QStringList{"Vy is a good Application"});
  QElapsedTimer elapsed;
  elapsed.start();
  while (quits == 0 && elapsed.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(quits, 1);
}

TEST_F(LoginViewTest, GroupMessagesReachTheHostWithTheirKind) {
  QSignalSpy messages(view_, &LoginView::sig_recvGroupMessage);
  GroupTextMessageNotify text;
  text.groupId = 70001;
  text.senderId = 10002;
  text.text = "hello";
  text.fontHeader = "{font}";
  GroupVoiceMessageNotify voice;
  voice.groupId = 70001;
  voice.senderId = 10002;
  voice.duration = (qint64(3) << 32) + 7;
  voice.localPath = "/tmp/v.amr";
  voice.extraText = "x";
  voice.spare = 9;
  emit GroupChatSigSenderForUI::instance()->sig_onNotifyRecvGroupTextMessage(text);
  emit GroupChatSigSenderForUI::instance()->sig_onNotifyRecvGroupVoiceMessage(voice);
  ASSERT_EQ(messages.count(), 2);
  const auto first = messages.at(0).at(0).value<RecvGroupMessage_UI>();
  EXPECT_EQ(first.msgType, 0);
  EXPECT_EQ(first.content, "hello");
  EXPECT_EQ(first.fontHeader, "{font}");
  const auto second = messages.at(1).at(0).value<RecvGroupMessage_UI>();
  EXPECT_EQ(second.msgType, 2);
  EXPECT_EQ(second.groupId, 70001u);
  EXPECT_EQ(second.content, "/tmp/v.amr");
  EXPECT_EQ(second.duration, (qint64(3) << 32) + 7);
  EXPECT_EQ(second.spare, 9);
}

}  // namespace
