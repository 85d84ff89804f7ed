// The shared hub and the hall program's commands.
#include "dorvant/agents/process_agent.h"
#include "dorvant/vy_client.h"
#include "poolrix/hall_msg_process_view.h"
#include "poolrix/shared_view_sig_sender.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

TEST(SharedViewSigSender, IsOneObjectOnTheCreatingThread) {
  SharedViewSigSender* first = SharedViewSigSender::instance();
  EXPECT_EQ(SharedViewSigSender::instance(), first);
  EXPECT_EQ(first->thread(), QThread::currentThread());
}

struct HallCase {
  const char* text;
  const char* signal;  // the one hub signal expected, or null for none
  quint64 channel;
};

TEST(HallCommands, EachTextGivesItsOneSignal) {
  const HallCase cases[] = {
      {"getskin", "sig_getSkin", 0},
      {"GETSKIN", nullptr, 0},
      {"getskin ", nullptr, 0},
      {"openchannelid:123456", "sig_openChannel", 123456},
      {"openchannelid:4294967295", "sig_openChannel", 4294967295ull},
      {"openchannelid:4294967296", "sig_openChannel", 0},
      {"openchannelid:12a", "sig_openChannel", 0},
      {"xopenchannelid:77", "sig_openChannel", 0},
      {"openchannelid:getskin77", "sig_openChannel", 77},
      {"OpenCurShow", "sig_openCurShow", 0},
      {"CloseCurShow", "sig_closeCurShow", 0},
      {"hideCurShow", "sig_hideCurShow", 0},
      {"hidecurshow", nullptr, 0},
      {"", nullptr, 0},
  };
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  for (const HallCase& c : cases) {
    QSignalSpy skin(hub, &SharedViewSigSender::sig_getSkin);
    QSignalSpy open(hub, &SharedViewSigSender::sig_openChannel);
    QSignalSpy openShow(hub, &SharedViewSigSender::sig_openCurShow);
    QSignalSpy closeShow(hub, &SharedViewSigSender::sig_closeCurShow);
    QSignalSpy hideShow(hub, &SharedViewSigSender::sig_hideCurShow);
    HallMsgProcessView::dispatch(QString::fromUtf8(c.text));
    const QString expected = c.signal ? QString::fromLatin1(c.signal) : QString();
    EXPECT_EQ(skin.count(), expected == "sig_getSkin" ? 1 : 0) << c.text;
    EXPECT_EQ(open.count(), expected == "sig_openChannel" ? 1 : 0) << c.text;
    EXPECT_EQ(openShow.count(), expected == "sig_openCurShow" ? 1 : 0) << c.text;
    EXPECT_EQ(closeShow.count(), expected == "sig_closeCurShow" ? 1 : 0) << c.text;
    EXPECT_EQ(hideShow.count(), expected == "sig_hideCurShow" ? 1 : 0) << c.text;
    if (open.count() == 1) EXPECT_EQ(open.at(0).at(0).value<quint64>(), c.channel) << c.text;
  }
}

TEST(HallCommands, ArriveFromTheProcessAgentOnce) {
  VyClient::instance()->initConnect();
  HallMsgProcessView::instance();
  QSignalSpy open(SharedViewSigSender::instance(), &SharedViewSigSender::sig_openChannel);
  emit VyClient::instance()->getProcessAgent()->sig_dataFromHall(QStringLiteral("openchannelid:80001"));
  ASSERT_TRUE(open.count() == 1 || open.wait(10000));
  EXPECT_EQ(open.count(), 1);
  EXPECT_EQ(open.at(0).at(0).value<quint64>(), 80001u);
}

TEST(SharedViewSigSender, MadeAfterTheAgentsConnectsWithoutWarnings) {
  // The test main fails on any connect warning: the room agent's signals the hub forwards
  // are only connected when the agent has them.
  VyClient::instance()->initConnect();
  EXPECT_NE(SharedViewSigSender::instance(), nullptr);
}

}  // namespace
