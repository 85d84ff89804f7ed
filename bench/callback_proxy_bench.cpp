// Speed of the callback proxy: callbacks of the signalling client turned into the agents'
// records and carried by the hubs to a receiver on another thread (the agent thread), per
// second, against a raw queued signal that carries the same bytes between the same threads:
// - a received one-to-one message (RecvMsg_RecvMessage, about 8 KiB of record);
// - a friend list of 2000 friends (RecvMsg_GetFriendBaseInfoListResponse, about 1.4 MB).
// The log lines the proxy writes go to a sink that drops them, so the figures leave out the
// log file. "ratio p50" is our time over the raw signal's time (1.0 would be no overhead).
#include <QCoreApplication>
#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <cstring>
#include <vector>

#include "dorvant/hubs/buddy_sig_sender.h"
#include "dorvant/hubs/chat_sig_sender.h"
#include "gearbin/logger.h"
#include "im_callback_proxy.h"
#include "interleaved.h"
#include "shared_types.h"

namespace {

constexpr int kFriends = 2000;

// The raw side's sender: the same bytes in one queued signal.
class RawSender : public QObject {
  Q_OBJECT
 signals:
  void bytes(QByteArray block);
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
  registerSharedTypes();
  Logger::instance()->setSink([](Logger::Level, const QString&) {});

  QThread agentThread;
  agentThread.start();
  Receiver receiver;
  receiver.moveToThread(&agentThread);
  RawSender raw;
  QObject::connect(&raw, &RawSender::bytes, &receiver, [&receiver](const QByteArray&) { receiver.arrived(); });
  QObject::connect(ChatSigSender::instance(), &ChatSigSender::sig_RecvMsg_RecvMessage, &receiver,
                   [&receiver](const Vy_RecvMsgData&) { receiver.arrived(); });
  QObject::connect(BuddySigSender::instance(), &BuddySigSender::sig_getFriendBaseInfoListResponse, &receiver,
                   [&receiver](int, const Vy_GetFriendBaseInfoListResponse&) { receiver.arrived(); });

  IMCallBackProxy proxy;
  const std::vector<char> message = messageRecord();
  const std::vector<char> friends = friendListRecord();

  const auto rounds = [&](const std::vector<char>& record, void (IMCallBackProxy::*callback)(const char*, int),
                          bool answer) {
    return [&, callback, answer](int operations) {
      receiver.expect(operations);
      for (int i = 0; i < operations; ++i) {
        if (answer)
          (proxy.*callback)(record.data(), i + 1);
        else
          proxy.RecvMsg_RecvMessage(record.data());
      }
      receiver.done.acquire();
    };
  };
  const auto rawRounds = [&](const std::vector<char>& record) {
    return [&](int operations) {
      receiver.expect(operations);
      for (int i = 0; i < operations; ++i) emit raw.bytes(QByteArray(record.data(), static_cast<int>(record.size())));
      receiver.done.acquire();
    };
  };

  vybench::CompareInterleaved("received message through proxy and hub", 200, 200, rounds(message, nullptr, false),
                              rawRounds(message));
  vybench::CompareInterleaved("2000-friend list through proxy and hub", 60, 4,
                              rounds(friends, &IMCallBackProxy::RecvMsg_GetFriendBaseInfoListResponse, true),
                              rawRounds(friends));

  agentThread.quit();
  agentThread.wait();
  return 0;
}

#include "callback_proxy_bench.moc"
