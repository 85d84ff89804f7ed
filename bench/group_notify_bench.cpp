// Speed of a received group text message on its way to the views: the callback proxy copies the
// signalling client's record into the hub's record, the group hub queues it to the agent thread,
// GroupChatNotify splits the font header from the text there and emits the views' record on the
// UI hub, per second, against a bare queued signal carrying the same 8 KB record between the same
// threads. The proxy's log lines go to a sink that drops them. "ratio p50" is our time over the
// bare signal's time (1.0 would be no overhead).
#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <cstring>

#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "hub_hop.h"
#include "im_callback_proxy.h"
#include "interleaved.h"
#include "korvo/im_group_records.h"
#include "korvo_common_holder.h"
#include "recording_korvo.h"

namespace {

// The bare side's sender: the same record in one queued signal.
class BareSender : public QObject {
  Q_OBJECT
 signals:
  void pushed(RecvGroupMsgRequest_t message);
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  vybench::PrepareHubHop();

  QThread agentThread;
  agentThread.start();
  RecordingKorvo korvo;
  KorvoCommonHolder holder(korvo);
  GroupChatSigSenderForUI results;
  // The library's group hub, which the proxy emits on.
  GroupChatAgent groups(GroupChatCollaborators{&holder, nullptr, &results}, &agentThread);

  vybench::Receiver receiver(&agentThread);
  // Both sides end on the agent thread: the UI hub's signal directly, the bare one queued.
  receiver.count(&results, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupTextMessage, Qt::DirectConnection);
  BareSender bare;
  receiver.count(&bare, &BareSender::pushed);

  IMCallBackProxy proxy;
  GroupChatMessage_s message{};
  message.group_id = 4294967301ull;
  message.from_user_id = 10002;
  message.group_type = 0;  // a chat group
  message.message_pts = 1700000000;
  message.message_type = 0;  // text
  const char text[] =
      "{\"font\":\"Noto Sans CJK SC\",\"size\":10,\"color\":\"#333333\",\"bold\":false}"
      "See you all at the rehearsal tomorrow at seven [smile]";
  std::memcpy(message.message, text, sizeof text);
  message.message_len = sizeof text - 1;
  const RecvGroupMsgRequest_t carried(message);

  vybench::CompareInterleaved("received group text to the UI hub", 200, 500, receiver.rounds([&](int) {
    proxy.RecvMsg_RecvGroupMsg(reinterpret_cast<const char*>(&message));
  }),
                              receiver.rounds([&](int) { emit bare.pushed(carried); }));

  agentThread.quit();
  agentThread.wait();
  return 0;
}

#include "group_notify_bench.moc"
