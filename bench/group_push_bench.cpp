// Speed of the group push: group messages of the kinds a room and a chat group send, each
// dispatched from its frame body to the host's callback, against raw ParseFromArray of the same
// bodies as group messages.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "bench_timing.h"
#include "common/frame_sender.h"
#include "im_callback/im_callback.h"
#include "redpack.pb.h"
#include "roomserver.pb.h"
#include "user_management_service.pb.h"

namespace {

using Clock = std::chrono::steady_clock;

class SilentHost final : public IKorvoCallBackNotify {};

class SilentSender final : public talvik::FrameSender {
 public:
  uint32_t Send(talvik::FrameRoute, uint16_t, const std::string&, uint8_t, uint32_t cseq) override {
    return cseq;
  }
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

// One of each kind of push a busy room sees, and some chat.
std::vector<std::string> Bodies() {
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
  return {Push(0, "See you at eight!"),         Push(2001, count.SerializeAsString()),
          Push(2006, mic.SerializeAsString()),  Push(2008, gift.SerializeAsString()),
          Push(2203, link.SerializeAsString()), Push(1007, info.SerializeAsString()),
          Push(4001, red.SerializeAsString()),  Push(3001, "1")};
}

void DeliverGroupPushes(benchmark::State& state) {
  const std::vector<std::string> bodies = Bodies();
  vy_mts::DownlinkGroupMessageRequest message;
  const double parse_ns = vybench::NanosPerRun([&] {
    for (const std::string& body : bodies) {
      benchmark::DoNotOptimize(message.ParseFromArray(body.data(), static_cast<int>(body.size())));
    }
  });
  SilentHost host;
  SilentSender sender;
  ImCallback dispatcher(host, sender);
  talvik::ImPacket packet;
  packet.cmd_id = 0x4224;
  packet.mode = 9;
  const auto begun = Clock::now();
  for (auto _ : state) {
    for (const std::string& body : bodies) {
      packet.body = body;
      dispatcher.Dispatch(packet);
    }
  }
  const double round_ns =
      std::chrono::duration<double, std::nano>(Clock::now() - begun).count() / state.iterations();
  state.counters["pushes/s"] = benchmark::Counter(static_cast<double>(state.iterations() * bodies.size()),
                                                  benchmark::Counter::kIsRate);
  state.counters["x_parse"] = round_ns / parse_ns;
}
BENCHMARK(DeliverGroupPushes);

}  // namespace

BENCHMARK_MAIN();
