// Speed of the callback proxy: callbacks of the signalling client turned into the agents'
// records and carried by the hubs to a receiver on another thread (the agent thread), per
// second, against a raw queued signal that carries the same bytes between the same threads:
// - a received one-to-one message (RecvMsg_RecvMessage, about 8 KiB of record);
// - a friend list of 2000 friends (RecvMsg_GetFriendBaseInfoListResponse, about 1.4 MB).
// The log lines the proxy writes go to a sink that drops them, so the figures leave out the
// log file. "ratio p50" is our time over the raw signal's time (1.0 would be no overhead).
#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <cstring>
#include <vector>

#include "dorvant/hubs/buddy_sig_sender.h"
#include "dorvant/hubs/chat_sig_sender.h"
#include "hub_hop.h"
#include "im_callback_proxy.h"
#include "interleaved.h"

namespace {

constexpr int kFriends = 2000;

// The raw side's sender: the same bytes in one queued signal.
class RawSender : public QObject {
  Q_OBJECT
 signals:
  void bytes(QByteArray block);
};

std::vector<char> messageRecord() {
  std::vector<char> record(sizeof(ChatMessage_s), '\0');
  auto* message = reinterpret_cast<ChatMessage_s*>(record.data());
  message->from_user_id = 10002;
  message->to_user_id = 10001;
  message->message_pts = 1700000000;
  const char text[] = "{\"font\":\"Microsoft YaHei\",\"size\":9}hello there [smile]";
  std::memcpy(message->message, text, sizeof text);
  message->message_len = sizeof text - 1;
  return record;
}

std::vector<char> friendListRecord() {
  std::vector<char> record(sizeof(FriendBaseInfoList_s) + kFriends * sizeof(FriendBaseInfo_s), '\0');
  auto* list = reinterpret_cast<FriendBaseInfoList_s*>(record.data());
  list->user_id = 10001;
  list->count = kFriends;
  auto* friends = reinterpret_cast<FriendBaseInfo_s*>(record.data() + offsetof(FriendBaseInfoList_s, friends));
  for (int i = 0; i < kFriends; ++i) {
    friends[i].user_id = 20000 + static_cast<uint64_t>(i);
    std::snprintf(friends[i].nick_name, sizeof friends[i].nick_name, "Friend %d", i);
    std::snprintf(friends[i].avatar, sizeof friends[i].avatar, "http://img.example/%d.png", i);
    std::snprintf(friends[i].sign, sizeof friends[i].sign, "signature of friend %d", i);
    friends[i].level = static_cast<uint32_t>(i % 50);
  }
  return record;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  vybench::PrepareHubHop();

  QThread agentThread;
  agentThread.start();
  vybench::Receiver receiver(&agentThread);
  RawSender raw;
  receiver.count(&raw, &RawSender::bytes);
  receiver.count(ChatSigSender::instance(), &ChatSigSender::sig_RecvMsg_RecvMessage);
  receiver.count(BuddySigSender::instance(), &BuddySigSender::sig_getFriendBaseInfoListResponse);

  IMCallBackProxy proxy;
  const std::vector<char> message = messageRecord();
  const std::vector<char> friends = friendListRecord();

  const auto rawRounds = [&](const std::vector<char>& record) {
    return receiver.rounds([&](int) { emit raw.bytes(QByteArray(record.data(), static_cast<int>(record.size()))); });
  };

  vybench::CompareInterleaved("received message through proxy and hub", 200, 200,
                              receiver.rounds([&](int) { proxy.RecvMsg_RecvMessage(message.data()); }),
                              rawRounds(message));
  vybench::CompareInterleaved("2000-friend list through proxy and hub", 60, 4, receiver.rounds([&](int i) {
    proxy.RecvMsg_GetFriendBaseInfoListResponse(friends.data(), i + 1);
  }),
                              rawRounds(friends));

  agentThread.quit();
  agentThread.wait();
  return 0;
}

#include "callback_proxy_bench.moc"
