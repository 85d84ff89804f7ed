// Speed of a room push on its way to the room agent: the callback proxy copies the signalling
// client's record into the hub's record, the room hub queues it to the agent thread, and the
// room agent's slot handles it there (a frozen-room push, which the agent passes on to the
// views), per second, against a bare queued signal carrying the same QVariant between the same
// threads. The proxy's log lines go to a sink that drops them. "ratio p50" is our time over the
// bare signal's time (1.0 would be no overhead).
#include <QCoreApplication>
#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <QVariant>

#include <cstring>

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/records/room_converted_records.h"
#include "gearbin/logger.h"
#include "im_callback_proxy.h"
#include "interleaved.h"
#include "korvo_common_holder.h"
#include "recording_korvo.h"
#include "room_http.h"
#include "room_record_conversions.h"
#include "shared_types.h"

namespace {

// The bare side's sender: the same record in one queued signal.
class BareSender : public QObject {
  Q_OBJECT
 signals:
  void pushed(QVariant res, int err_no, QString err_msg);
};

// Counts what arrives on its thread and lets the benchmark thread know when a round is in.
class Receiver : public QObject {
 public:
  void expect(int count) {
    expected_ = count;
    received_ = 0;
  }
  void arrived() {
    if (++received_ == expected_) done.release();
  }
  QSemaphore done;

 private:
  int expected_ = 0;
  int received_ = 0;
};

// The room agent asks nothing of the HTTP API on this push.
class NoHttp final : public RoomHttp {
 public:
  void getChannelInfoAddRecnetList(quint64, quint64, int) override {}
  void getUserInfo(quint64) override {}
  void getVideoBg(quint64) override {}
  void getChnlActivityInfo(quint64, quint64) override {}
  void getAnchorPic(quint64) override {}
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  registerSharedTypes();
  Logger::instance()->setSink([](Logger::Level, const QString&) {});

  QThread agentThread;
  agentThread.start();
  RecordingKorvo korvo;
  KorvoCommonHolder holder(korvo);
  NoHttp http;
  UserInfoAgent users(&agentThread);
  RoomAgentCollaborators collaborators;
  collaborators.korvo = &holder;
  collaborators.http = &http;
  collaborators.users = &users;
  RoomAgent room(collaborators, &agentThread);

  Receiver receiver;
  receiver.moveToThread(&agentThread);
  // Both sides end on the agent thread: the agent's own signal directly, the bare one queued.
  QObject::connect(
      &room, &RoomAgent::sig_onNotifyFrozenChannel, &receiver,
      [&receiver](const QVariant&, int, const QString&) { receiver.arrived(); }, Qt::DirectConnection);
  BareSender bare;
  QObject::connect(&bare, &BareSender::pushed, &receiver,
                   [&receiver](const QVariant&, int, const QString&) { receiver.arrived(); });

  IMCallBackProxy proxy;
  FrozenChannelNotify_s frozen{};
  frozen.group_id = 20001;
  frozen.from_user_id = 10001;
  frozen.channelid = 20001;
  frozen.operator_uid = 10001;
  std::strcpy(frozen.reason, "the room is closed for maintenance");
  frozen.duration = 3600;
  const QVariant carried = QVariant::fromValue(convert::from(frozen));

  const auto ours = [&](int operations) {
    receiver.expect(operations);
    for (int i = 0; i < operations; ++i) proxy.OnNotifyFrozenChannel(frozen, 0, nullptr);
    receiver.done.acquire();
  };
  const auto baseline = [&](int operations) {
    receiver.expect(operations);
    for (int i = 0; i < operations; ++i) emit bare.pushed(carried, 0, QString());
    receiver.done.acquire();
  };
  vybench::CompareInterleaved("room push to the room agent's slot", 200, 500, ours, baseline);

  agentThread.quit();
  agentThread.wait();
  return 0;
}

#include "room_push_bench.moc"
