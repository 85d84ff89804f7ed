// Speed of a room push on its way to the room agent: the callback proxy copies the signalling
// client's record into the hub's record, the room hub queues it to the agent thread, and the
// room agent's slot handles it there (a frozen-room push, which the agent passes on to the
// views), per second, against a bare queued signal carrying the same QVariant between the same
// threads. The proxy's log lines go to a sink that drops them. "ratio p50" is our time over the
// bare signal's time (1.0 would be no overhead).
#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QVariant>

#include <cstring>

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/records/room_converted_records.h"
#include "hub_hop.h"
#include "im_callback_proxy.h"
#include "interleaved.h"
#include "korvo_common_holder.h"
#include "recording_korvo.h"
#include "room_http.h"
#include "room_record_conversions.h"

namespace {

// The bare side's sender: the same record in one queued signal.
class BareSender : public QObject {
  Q_OBJECT
 signals:
  void pushed(QVariant res, int err_no, QString err_msg);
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
  vybench::PrepareHubHop();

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

  vybench::Receiver receiver(&agentThread);
  // Both sides end on the agent thread: the agent's own signal directly, the bare one queued.
  receiver.count(&room, &RoomAgent::sig_onNotifyFrozenChannel, Qt::DirectConnection);
  BareSender bare;
  receiver.count(&bare, &BareSender::pushed);

  IMCallBackProxy proxy;
  FrozenChannelNotify_s frozen{};
  frozen.group_id = 20001;
  frozen.from_user_id = 10001;
  frozen.channelid = 20001;
  frozen.operator_uid = 10001;
  std::strcpy(frozen.reason, "the room is closed for maintenance");
  frozen.duration = 3600;
  const QVariant carried = QVariant::fromValue(convert::from(frozen));

  vybench::CompareInterleaved("room push to the room agent's slot", 200, 500,
                              receiver.rounds([&](int) { proxy.OnNotifyFrozenChannel(frozen, 0, nullptr); }),
                              receiver.rounds([&](int) { emit bare.pushed(carried, 0, QString()); }));

  agentThread.quit();
  agentThread.wait();
  return 0;
}

#include "room_push_bench.moc"
