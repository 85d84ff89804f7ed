// Speed of the group push: group messages of the kinds a room and a chat group send, each
// dispatched from its frame body to the host's callback, against a raw parse of the same bodies
// into the same outer and inner messages (kept from one body to the next, as a plain loop would).
// Both sides run in alternating rounds; p50 and p99 of each are printed.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "common/frame_sender.h"
#include "im_callback/im_callback.h"
#include "interleaved.h"
#include "redpack.pb.h"
#include "roomserver.pb.h"
#include "user_management_service.pb.h"

namespace {

using Clock = std::chrono::steady_clock;

class SilentHost final : public IKorvoCallBackNotify {};

class SilentSender final : public talvik::FrameSender {
 public:
  uint32_t Send(talvik::FrameRoute, uint16_t, const std::string&, uint8_t, uint32_t cseq) override { return cseq; }
};

std::string Push(uint32_t message_type, const std::string& message) {
  vy_mts::DownlinkGroupMessageRequest push;
  push.set_from_user_id(10002);
  push.mutable_group_id()->set_number(800);
  push.mutable_group_id()->set_type(vy_im_group::COMPERE_GROUP_TYPE);
  push.set_message(message);
  push.set_message_pts(1700000000);
  push.set_message_type(message_type);
  return push.SerializeAsString();
}

// A frame body and the message its inner bytes decode as (none for chat text).
struct Sample {
  std::string body;
  std::unique_ptr<google::protobuf::Message> inner;
};

template <typename Message>
Sample Event(uint32_t message_type, const Message& event) {
  return {Push(message_type, event.SerializeAsString()), std::make_unique<Message>()};
}

// One of each kind of push a busy room sees, and some chat.
std::vector<Sample> Samples() {
  roomserver::online_user_count count;
  count.set__channel_id(800);
  count.set__user_count(1234);
  roomserver::notify_control_mic mic;
  mic.set__uid(10001);
  mic.set__nick_name("Alice");
  for (uint64_t uid = 1; uid <= 3; ++uid) {
    roomserver::queue_mic_user* user = mic.add__mic_users();
    user->set__uid(uid);
    user->set__calias("user " + std::to_string(uid));
    user->set__header_pic_id("http://pictures/" + std::to_string(uid) + ".png");
  }
  roomserver::purchase_action_broadcast gift;
  gift.set__uid(10002);
  gift.set__calias("Bob");
  gift.set__ancher_uid(10001);
  gift.set__gift_id(3);
  gift.set__count(10);
  roomserver::mp_link_user_notify link;
  link.set__anchorid(10001);
  link.set__userid(10002);
  link.set__user_calias("Bob");
  umsProtocol::NotifyUpdateGroupInfoRequest info;
  info.set_group_name("Alice's friends");
  info.set_group_notice("Rehearsal at eight");
  rpsProtocol::SendRedPackNotify red;
  rpsProtocol::PackInfo* pack = red.mutable_red_pack();
  pack->mutable_sender()->set_user_id(10002);
  pack->set_pack_id("P1");
  pack->set_send_time(1700000000);
  pack->set_wishing("Good luck");
  pack->set_status(1);
  red.set_total_money(88.8);
  std::vector<Sample> samples;
  samples.push_back({Push(0, "See you at eight!"), nullptr});
  samples.push_back(Event(2001, count));
  samples.push_back(Event(2006, mic));
  samples.push_back(Event(2008, gift));
  samples.push_back(Event(2203, link));
  samples.push_back(Event(1007, info));
  samples.push_back(Event(4001, red));
  samples.push_back({Push(3001, "1"), nullptr});
  return samples;
}

void DeliverGroupPushes(benchmark::State& state) {
  const std::vector<Sample> samples = Samples();
  SilentHost host;
  SilentSender sender;
  ImCallback dispatcher(host, sender);
  talvik::ImPacket packet;
  packet.cmd_id = 0x4224;
  packet.mode = 9;
  auto dispatch = [&](int rounds) {
    for (int i = 0; i < rounds; ++i) {
      for (const Sample& sample : samples) {
        packet.body = sample.body;
        dispatcher.Dispatch(packet);
      }
    }
  };
  vy_mts::DownlinkGroupMessageRequest push;
  auto parse = [&](int rounds) {
    for (int i = 0; i < rounds; ++i) {
      for (const Sample& sample : samples) {
        benchmark::DoNotOptimize(push.ParseFromArray(sample.body.data(), static_cast<int>(sample.body.size())));
        if (sample.inner) {
          const std::string& inner = push.message();
          benchmark::DoNotOptimize(sample.inner->ParseFromArray(inner.data(), static_cast<int>(inner.size())));
        }
      }
    }
  };
  for (auto _ : state) {
    vybench::CompareInterleaved("group pushes (8 kinds) delivered vs raw outer+inner parse, per round of 8", 200, 200,
                                dispatch, parse);
  }
}
BENCHMARK(DeliverGroupPushes)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
