// Live shows, link mic and red packets on the stand-in terminal access server: the anchor starts
// and stops the show, links one user or anchor to the microphone at a time, and users send red
// packets into a room, paid in coins, which the others grab and open. Events reach the room's
// subscribers.
#include <cstdint>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "redpack.pb.h"
#include "signalling/feature_registry.h"
#include "signalling/features/group_delivery.h"
#include "signalling/features/room_catalogues.h"
#include "signalling/features/room_hall.h"

namespace devserver {
namespace {

namespace rs = roomserver;
namespace rp = rpsProtocol;

// These numbers go out as the group message type. None may be 0, because PublishRoomEvent drops
// events of that type.
enum RoomEventType : uint32_t {
  kStartLive = 2201,
  kStopLive = 2202,
  kLinkUser = 2203,
  kLinkAnchor = 2204,
  kLinkResult = 2206,
  kCancelLink = 2207,
  kSendRedPack = 4001,
  kOpenRedPack = 4002,
};

// Errors of the link-mic answers, in the record rather than the status.
constexpr uint32_t kLinkOk = 0;
constexpr uint32_t kLinkNoRoom = 1;
constexpr uint32_t kLinkNotAllowed = 2;
constexpr uint32_t kLinkBusy = 3;

// Results of the red-packet service.
constexpr uint32_t kPackOk = 0;
// SetResult uses these codes as indexes into its table of texts, so a new code needs a text at the
// same position.
constexpr uint32_t kPackNoMoney = 1;
constexpr uint32_t kPackUnknown = 2;
constexpr uint32_t kPackEmpty = 3;
constexpr uint32_t kPackBadRequest = 4;

// Runs f(data, room) for the room and returns its link-mic error, kLinkNoRoom without a room.
template <typename F>
uint32_t WithLiveRoom(Exchange& exchange, uint64_t channel_id, F&& f) {
  // Only the room's existence is checked here, not whether a show is on; callbacks that need a
  // running show test room.live themselves. The callback runs under the directory's lock.
  return exchange.directory().With([&](DirectoryData& data) -> uint32_t {
    Room* room = data.Extension<RoomHall>().FindRoom(channel_id);
    return room == nullptr ? kLinkNoRoom : f(data, *room);
  });
}

template <typename Response>
void AnswerLink(Exchange& exchange, Response& answer, uint32_t error) {
  // A refusal travels as an ordinary answer with its error field set, so the client has to read
  // the field and not only the status.
  answer.set__error(error);
  exchange.Answer(answer);
}

// The pattern of the handlers that change a link or a show: check the request, change the room and
// build the event under the lock, then answer and publish outside it. The event lives outside the
// callback so that it survives the lock's release.
void StartLive(Exchange& exchange) {
  rs::mp_start_live_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._anchorid())) return;
  RoomEvent started;
  const uint32_t error = WithLiveRoom(exchange, request._channelid(), [&](DirectoryData&, Room& room) {
    // On a refusal `started` keeps type 0, so the publishing at the end sends nothing.
    if (room.anchor != request._anchorid()) return kLinkNotAllowed;
    room.live = true;
    // Starting a show that is already live succeeds too: its duration counts from here again and
    // the event is sent once more.
    room.live_since = ServiceClock();
    rs::mp_start_live_notify notify;
    notify.set__channelid(room.channel_id);
    notify.set__anchorid(room.anchor);
    started = MakeRoomEvent(room.channel_id, room.anchor, kStartLive, notify);
    return kLinkOk;
  });
  rs::mp_start_live_resp answer;
  answer.set__channelid(request._channelid());
  answer.set__anchorid(request._anchorid());
  AnswerLink(exchange, answer, error);
  // Has to stay outside the callback, since publishing takes the directory's lock to find the
  // subscribers.
  PublishRoomEvent(exchange, started);
}

void StopLive(Exchange& exchange) {
  rs::mp_stop_live_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._anchorid())) return;
  RoomEvent stopped;
  const uint32_t error = WithLiveRoom(exchange, request._channelid(), [&](DirectoryData&, Room& room) {
    if (room.anchor != request._anchorid()) return kLinkNotAllowed;
    room.live = false;
    // Without this the next show would begin with a link in place and AskForLink would answer
    // kLinkBusy. live_since may keep its old value because LiveStatistics tests room.live first.
    room.linked_user = 0;
    rs::mp_stop_live_notify notify;
    notify.set__channelid(room.channel_id);
    notify.set__anchorid(room.anchor);
    stopped = MakeRoomEvent(room.channel_id, room.anchor, kStopLive, notify);
    return kLinkOk;
  });
  rs::mp_stop_live_resp answer;
  answer.set__channelid(request._channelid());
  answer.set__anchorid(request._anchorid());
  AnswerLink(exchange, answer, error);
  PublishRoomEvent(exchange, stopped);
}

// An invitation to link: the anchor asks a user (LinkUser), or a user asks the anchor
// (LinkAnchor). Only while live and nobody else is linked.
template <typename Notify>
uint32_t AskForLink(DirectoryData& data, Room& room, uint64_t asking, uint64_t user, uint32_t type, RoomEvent& asked) {
  if (!room.live) return kLinkNotAllowed;
  if (room.linked_user != 0) return kLinkBusy;
  Notify notify;
  notify.set__channelid(room.channel_id);
  notify.set__anchorid(room.anchor);
  notify.set__userid(user);
  // In both directions the card shows the user who would be linked, not the anchor, who is named
  // by id alone.
  const rs::user_info card = RoomUserInfo(data, room, user);
  notify.set__user_vyid(card._vyid());
  notify.set__user_calias(card._calias());
  notify.set__user_header_id(card._header_pic_id());
  asked = MakeRoomEvent(room.channel_id, asking, type, notify);
  return kLinkOk;
}

void LinkUser(Exchange& exchange) {
  rs::mp_link_user_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._anchorid())) return;
  RoomEvent asked;
  const uint32_t error = WithLiveRoom(exchange, request._channelid(), [&](DirectoryData& data, Room& room) {
    // The sender must be this room's anchor, and the invited user must be inside the room at this
    // moment.
    if (room.anchor != request._anchorid() || room.audience.count(request._userid()) == 0) return kLinkNotAllowed;
    // The notify type is named explicitly because it cannot be deduced from the arguments. Both
    // notify types offer the same setters, which is all AskForLink relies on.
    return AskForLink<rs::mp_link_user_notify>(data, room, room.anchor, request._userid(), kLinkUser, asked);
  });
  rs::mp_link_user_resp answer;
  answer.set__channelid(request._channelid());
  answer.set__anchorid(request._anchorid());
  answer.set__userid(request._userid());
  AnswerLink(exchange, answer, error);
  PublishRoomEvent(exchange, asked);
}

void LinkAnchor(Exchange& exchange) {
  rs::mp_link_anchor_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._userid())) return;
  RoomEvent asked;
  const uint32_t error = WithLiveRoom(exchange, request._channelid(), [&](DirectoryData& data, Room& room) {
    // The anchor id in the request must match the room's own, so a user who holds an outdated
    // anchor is refused rather than asking the new one.
    if (room.anchor != request._anchorid() || room.audience.count(request._userid()) == 0) return kLinkNotAllowed;
    // The user is passed twice: once as the sender of the event and once as the one to be linked.
    return AskForLink<rs::mp_link_anchor_notify>(data, room, request._userid(), request._userid(), kLinkAnchor, asked);
  });
  rs::mp_link_anchor_resp answer;
  answer.set__channelid(request._channelid());
  answer.set__anchorid(request._anchorid());
  answer.set__userid(request._userid());
  AnswerLink(exchange, answer, error);
  PublishRoomEvent(exchange, asked);
}

// The answer to an invitation: the one who was asked accepts or rejects linking `link_id`.
uint32_t DecideLink(DirectoryData& data, Room& room, uint64_t deciding, uint64_t link_id, bool accept,
                    RoomEvent& decided) {
  // With anchor 10 and link_id 20, either 10 or 20 may decide, depending on who was asked, and 30
  // is refused.
  if (!room.live || (deciding != room.anchor && deciding != link_id)) return kLinkNotAllowed;
  if (accept) {
    // Checked again here because another invitation may have been accepted since this one went
    // out; the first acceptance wins. A rejection skips the check and goes through even while
    // someone is linked.
    if (room.linked_user != 0) return kLinkBusy;
    room.linked_user = link_id;
  }
  rs::mp_link_result_notify notify;
  notify.set__channelid(room.channel_id);
  notify.set__anchorid(room.anchor);
  notify.set__linkid(link_id);
  // The card describes the user to be linked, whoever decides; the decider is given only by id in
  // operaterid.
  const rs::user_info card = RoomUserInfo(data, room, link_id);
  notify.set__link_vyid(card._vyid());
  notify.set__link_calias(card._calias());
  notify.set__link_header_id(card._header_pic_id());
  notify.set__operaterid(deciding);
  notify.set__result(accept ? 1 : 0);
  decided = MakeRoomEvent(room.channel_id, deciding, kLinkResult, notify);
  return kLinkOk;
}

void RejectLink(Exchange& exchange) {
  rs::mp_reject_link_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._rejectid())) return;
  RoomEvent decided;
  const uint32_t error = WithLiveRoom(exchange, request._channelid(), [&](DirectoryData& data, Room& room) {
    // With false the room stays as it is and only the event with result 0 goes out.
    return DecideLink(data, room, request._rejectid(), request._linkid(), false, decided);
  });
  rs::mp_reject_link_resp answer;
  answer.set__channelid(request._channelid());
  answer.set__rejectid(request._rejectid());
  answer.set__linkid(request._linkid());
  AnswerLink(exchange, answer, error);
  PublishRoomEvent(exchange, decided);
}

void AcceptLink(Exchange& exchange) {
  rs::mp_accept_link_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._acceptid())) return;
  RoomEvent decided;
  const uint32_t error = WithLiveRoom(exchange, request._channelid(), [&](DirectoryData& data, Room& room) {
    // With true linked_user is set under the same lock as the busy check, so two acceptances
    // cannot both succeed.
    return DecideLink(data, room, request._acceptid(), request._linkid(), true, decided);
  });
  rs::mp_accept_link_resp answer;
  answer.set__channelid(request._channelid());
  answer.set__acceptid(request._acceptid());
  answer.set__linkid(request._linkid());
  AnswerLink(exchange, answer, error);
  PublishRoomEvent(exchange, decided);
}

// The anchor or the linked user ends the link.
void CancelLink(Exchange& exchange) {
  rs::mp_cancel_link_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._userid())) return;
  RoomEvent cancelled;
  const uint32_t error = WithLiveRoom(exchange, request._channelid(), [&](DirectoryData&, Room& room) {
    // The test for 0 comes first so that the anchor cannot end a link that does not exist and
    // announce it to the room.
    if (room.linked_user == 0 || (request._userid() != room.anchor && request._userid() != room.linked_user)) {
      return kLinkNotAllowed;
    }
    rs::mp_cancel_link_notify notify;
    notify.set__channelid(room.channel_id);
    notify.set__anchorid(room.anchor);
    // Read before linked_user is cleared below; in the other order the event would name user 0.
    notify.set__linkid(room.linked_user);
    notify.set__canceluserid(request._userid());
    room.linked_user = 0;
    cancelled = MakeRoomEvent(room.channel_id, request._userid(), kCancelLink, notify);
    return kLinkOk;
  });
  rs::mp_cancel_link_resp answer;
  answer.set__channelid(request._channelid());
  answer.set__userid(request._userid());
  AnswerLink(exchange, answer, error);
  PublishRoomEvent(exchange, cancelled);
}

void LiveState(Exchange& exchange) {
  rs::mp_live_state_req request;
  if (!exchange.Parse(request)) return;
  rs::mp_live_state_info_resp answer;
  answer.set__channelid(request._channelid());
  answer.set__userid(request._userid());
  // The link fields are filled inside the callback, so without a room they stay unset and the
  // answer carries kLinkNoRoom. When nobody is linked, islink is false and linkid 0.
  const uint32_t error = WithLiveRoom(exchange, request._channelid(), [&](DirectoryData&, Room& room) {
    answer.set__islink(room.linked_user != 0);
    answer.set__linkid(room.linked_user);
    return kLinkOk;
  });
  AnswerLink(exchange, answer, error);
}

void LiveStatistics(Exchange& exchange) {
  rs::mp_live_statistics_info_req request;
  if (!exchange.Parse(request)) return;
  rs::mp_live_statistics_info_resp answer;
  answer.set__channelid(request._channelid());
  answer.set__userid(request._userid());
  const uint32_t error = WithLiveRoom(exchange, request._channelid(), [&](DirectoryData&, Room& room) {
    // Seconds since the last start: live_since 1000 and a clock of 1090 give 90. Outside a show
    // live_since is 0 or left from an earlier one, so 0 is reported instead.
    answer.set__duration(room.live ? ServiceClock() - room.live_since : 0);
    // Counts the users inside now, not those who came during the show.
    answer.set__usercount(static_cast<uint32_t>(room.audience.size()));
    return kLinkOk;
  });
  AnswerLink(exchange, answer, error);
}

void SetResult(rp::Result* result, uint32_t code) {
  // Indexed by the kPack codes in their order, from kPackOk at 0 to kPackBadRequest at 4. The
  // index is not checked, so the code must be one of these.
  static const char* const kTexts[] = {"ok", "余额不足", "红包不存在", "红包已被抢完", "请求有误"};
  result->set_code(code);
  result->set_msg(kTexts[code]);
}

void FillPackUser(DirectoryData& data, uint64_t user_id, rp::PackUser* user) {
  user->set_user_id(user_id);
  // The id is set in either case; a user the directory does not know just goes out without a name,
  // number, picture and gender.
  if (const UserEntry* entry = data.Find(user_id)) {
    user->set_user_vy(entry->profile.vy_number);
    user->set_nickname(entry->profile.nick_name);
    user->set_avatar_id(entry->profile.avatar);
    // Passes the profile's value on unchanged, whereas RoomUserInfo maps it to its own two gender
    // types.
    user->set_gender(entry->profile.sex);
  }
}

void FillPackInfo(DirectoryData& data, const RedPack& pack, rp::PackInfo* info) {
  FillPackUser(data, pack.sender, info->mutable_sender());
  info->set_pack_id(pack.id);
  info->set_send_time(pack.send_time);
  info->set_wishing(pack.wishing);
  // 1 once the last share is taken, 0 before. The shares must therefore be in the pack before this
  // is called for a new one.
  info->set_status(pack.shares_left.empty() ? 1 : 0);
}

// No room or packet is involved, so once the request has passed the check above the result is
// kPackOk.
void GetRulesConfig(Exchange& exchange) {
  rp::GetRulesConfigRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  rp::GetRulesConfigResponse answer;
  SetResult(answer.mutable_result(), kPackOk);
  answer.set_red_packets(exchange.directory().With([](DirectoryData& data) { return RedPacketRules(data); }));
  exchange.Answer(answer);
}

// A red packet into the room named by `receivers` (its channel id), split in equal shares.
void SendRedPack(Exchange& exchange) {
  rp::SendRedPackRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.sender())) return;
  RoomEvent sent;
  // The whole purchase runs under one lock, so the balance cannot change between the check and the
  // deduction. Each refusal returns before anything is deducted or stored.
  const uint32_t code = exchange.directory().With([&](DirectoryData& data) {
    RoomHall& hall = data.Extension<RoomHall>();
    // Parsing stops at the first character that is not a digit, so "123,456" gives 123. Text
    // without a leading number gives 0, which normally finds no room and ends as kPackBadRequest.
    const uint64_t channel_id = std::strtoull(request.receivers().c_str(), nullptr, 10);
    const Room* room = hall.FindRoom(channel_id);
    // Written as a negated comparison so that NaN is refused as well; a test for <= 0 would let it
    // pass. A total_num of 0 has to stop here because the shares are computed by dividing by it.
    if (room == nullptr || request.total_num() == 0 || !(request.total_money() > 0)) return kPackBadRequest;
    // A reference, so the deduction below changes the stored balance. A sender without an account
    // gets one at 0 and is refused with kPackNoMoney.
    double& balance = hall.users[request.sender()].balances[kCoin];
    // Spending the exact balance is allowed and leaves 0.
    if (request.total_money() > balance) return kPackNoMoney;
    balance -= request.total_money();
    RedPack pack;
    // The counter starts at 1 and rises under the lock, so ids run "rp1", "rp2" and so on without
    // repeating.
    pack.id = "rp" + std::to_string(hall.next_red_pack++);
    pack.sender = request.sender();
    pack.channel_id = channel_id;
    pack.send_time = ServiceClock();
    pack.wishing = request.wishing();
    pack.total_money = request.total_money();
    pack.total_num = request.total_num();
    // 10 coins in 4 shares give four entries of 2.5. Shares are not rounded to whole coins.
    pack.shares_left.assign(request.total_num(), request.total_money() / request.total_num());
    rp::SendRedPackNotify notify;
    FillPackInfo(data, pack, notify.mutable_red_pack());
    notify.set_total_money(pack.total_money);
    notify.set_receiver_type(request.receiver_type());
    notify.set_receivers_info(request.receivers());
    sent = MakeRoomEvent(channel_id, request.sender(), kSendRedPack, notify);
    // Stored last because the event above still reads the pack, which is empty after the move. The
    // key is copied into the map before the move takes place.
    hall.red_packs[pack.id] = std::move(pack);
    return kPackOk;
  });
  rp::SendRedPackResponse answer;
  SetResult(answer.mutable_result(), code);
  exchange.Answer(answer);
  PublishRoomEvent(exchange, sent);
}

// Whether a share is left for the user; opening takes it.
void GrabRedPack(Exchange& exchange) {
  rp::SnatchRedPackRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  // Changes nothing and reserves nothing: another user may take the last share in between, and
  // OpenRedPack then still answers kPackEmpty. Nor does it look at whether this user has already
  // had a share.
  const uint32_t code = WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    const auto pack = hall.red_packs.find(request.pack_id());
    if (pack == hall.red_packs.end()) return kPackUnknown;
    return pack->second.shares_left.empty() ? kPackEmpty : kPackOk;
  });
  rp::SnatchRedPackResponse answer;
  SetResult(answer.mutable_result(), code);
  answer.set_user_id(request.user_id());
  answer.set_pack_id(request.pack_id());
  exchange.Answer(answer);
}

// Takes one share, books it to the user's coins and fills the answer, all under one lock, so that
// no share goes to two users. On a refusal the money and time fields stay unset.
void OpenRedPack(Exchange& exchange) {
  rp::OpenRedPackRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  RoomEvent finished;
  rp::OpenRedPackResponse answer;
  answer.set_user_id(request.user_id());
  answer.set_pack_id(request.pack_id());
  const uint32_t code = WithHall(exchange, [&](DirectoryData& data, RoomHall& hall) {
    const auto found = hall.red_packs.find(request.pack_id());
    if (found == hall.red_packs.end()) return kPackUnknown;
    RedPack& pack = found->second;
    // One share per user: someone already in the list gets kPackEmpty, the same code as for a
    // packet with nothing left. This must come before a share is removed.
    for (const auto& [receiver, money] : pack.taken) {
      if (receiver == request.user_id()) return kPackEmpty;
    }
    if (pack.shares_left.empty()) return kPackEmpty;
    const double money = pack.shares_left.back();
    pack.shares_left.pop_back();
    // Every opening moves one entry from shares_left to taken, so their sizes always add up to
    // total_num. With 4 shares the first opening leaves 3 and 1.
    pack.taken.emplace_back(request.user_id(), money);
    hall.users[request.user_id()].balances[kCoin] += money;
    answer.set_money(money);
    answer.set_time(ServiceClock());
    // Only the opening that takes the last share builds the event. After the earlier ones
    // `finished` keeps type 0 and nothing is published.
    if (pack.shares_left.empty()) {
      // The last share tells the room who got the most.
      rp::OpenRedPackNotify notify;
      FillPackUser(data, pack.sender, notify.mutable_sender());
      double best = 0;
      // The highest amount is found first so that the loop below can list everyone who got it, not
      // just the first.
      for (const auto& taken : pack.taken) best = std::max(best, taken.second);
      for (const auto& [receiver, amount] : pack.taken) {
        // Exact comparison of doubles works here because best is a copy of one of these very
        // amounts. With equal shares everyone matches: four shares of 2.5 give four entries.
        if (amount != best) continue;
        rp::FortuneInfo* fortune = notify.add_best_fortunes();
        FillPackUser(data, receiver, fortune->mutable_receiver());
        fortune->set_receive_time(ServiceClock());
        fortune->set_money(amount);
        fortune->set_best_flag(true);
      }
      finished = MakeRoomEvent(pack.channel_id, request.user_id(), kOpenRedPack, notify);
    }
    return kPackOk;
  });
  SetResult(answer.mutable_result(), code);
  exchange.Answer(answer);
  PublishRoomEvent(exchange, finished);
}

// A page of entries: from `from`, at most `count` (0: all the rest).
template <typename Container, typename Add>
void Page(const Container& entries, uint32_t from, uint32_t count, Add add) {
  // With from 2 and count 3 the entries 2, 3 and 4 are visited; a start past the end visits none.
  // The sum is made in size_t so that, where that is 64 bits wide, a large from plus count does
  // not wrap around.
  for (size_t i = from; i < entries.size() && (count == 0 || i < size_t{from} + count); ++i) add(entries[i]);
}

void GetRedPackLuckyList(Exchange& exchange) {
  rp::GetRedPackFortuneListRequest request;
  if (!exchange.Parse(request)) return;
  rp::GetRedPackFortuneListResponse answer;
  answer.set_user_id(request.user_id());
  answer.set_pack_id(request.pack_id());
  answer.set_from_position(request.from_position());
  const uint32_t code = WithHall(exchange, [&](DirectoryData& data, RoomHall& hall) {
    const auto found = hall.red_packs.find(request.pack_id());
    if (found == hall.red_packs.end()) return kPackUnknown;
    const RedPack& pack = found->second;
    answer.set_total_money(pack.total_money);
    answer.set_total_num(pack.total_num);
    // The number of all who opened the packet, whereas count below is only the size of this page.
    // With 5 receivers, from_position 3 and count 0, this is 5 and count is 2.
    answer.set_receive_number(static_cast<uint32_t>(pack.taken.size()));
    // taken is in the order of opening and only grows at its end, so positions the client has
    // already read stay the same between pages.
    Page(pack.taken, request.from_position(), request.count(), [&](const std::pair<uint64_t, double>& taken) {
      rp::FortuneInfo* fortune = answer.add_pack_fortunes();
      FillPackUser(data, taken.first, fortune->mutable_receiver());
      fortune->set_receive_time(pack.send_time);
      fortune->set_money(taken.second);
      fortune->set_best_flag(false);
    });
    answer.set_count(static_cast<uint32_t>(answer.pack_fortunes_size()));
    return kPackOk;
  });
  SetResult(answer.mutable_result(), code);
  exchange.Answer(answer);
}

void GetRedPackList(Exchange& exchange) {
  rp::GetChannelRedPackListRequest request;
  if (!exchange.Parse(request)) return;
  rp::GetChannelRedPackListResponse answer;
  answer.set_user_id(request.user_id());
  answer.set_channel_id(request.channel_id());
  answer.set_from_position(request.from_position());
  WithHall(exchange, [&](DirectoryData& data, RoomHall& hall) {
    // Pointers suffice because the lock is held until the page is filled; they must not leave the
    // callback.
    std::vector<const RedPack*> packs;
    // The map is ordered by the id as text, so "rp10" comes before "rp2" and the pages follow that
    // order, not the time of sending. Emptied packets are listed too, with status 1, and a channel
    // without packets gives an empty list and kPackOk.
    for (const auto& [id, pack] : hall.red_packs) {
      if (pack.channel_id == request.channel_id()) packs.push_back(&pack);
    }
    Page(packs, request.from_position(), request.count(),
         [&](const RedPack* pack) { FillPackInfo(data, *pack, answer.add_red_packs()); });
  });
  answer.set_count(static_cast<uint32_t>(answer.red_packs_size()));
  SetResult(answer.mutable_result(), kPackOk);
  exchange.Answer(answer);
}

// Every command number is given twice, to the table for dispatch and to Switched for its lookup.
// The two must agree, or SetCommandSwitch for one command would steer another.
void AddRoomLiveCommands(CommandTable& table) {
  table.Add(vycmd::kStartLive, Switched(vycmd::kStartLive, &StartLive));
  table.Add(vycmd::kStopLive, Switched(vycmd::kStopLive, &StopLive));
  table.Add(vycmd::kLinkUser, Switched(vycmd::kLinkUser, &LinkUser));
  table.Add(vycmd::kLinkAnchor, Switched(vycmd::kLinkAnchor, &LinkAnchor));
  table.Add(vycmd::kRejectLink, Switched(vycmd::kRejectLink, &RejectLink));
  table.Add(vycmd::kAcceptLink, Switched(vycmd::kAcceptLink, &AcceptLink));
  table.Add(vycmd::kCancelLink, Switched(vycmd::kCancelLink, &CancelLink));
  table.Add(vycmd::kLiveState, Switched(vycmd::kLiveState, &LiveState));
  table.Add(vycmd::kLiveStatisticsInfo, Switched(vycmd::kLiveStatisticsInfo, &LiveStatistics));
  table.Add(vycmd::kGetRulesConfig, Switched(vycmd::kGetRulesConfig, &GetRulesConfig));
  table.Add(vycmd::kSendRedPack, Switched(vycmd::kSendRedPack, &SendRedPack));
  table.Add(vycmd::kGrabRedPack, Switched(vycmd::kGrabRedPack, &GrabRedPack));
  table.Add(vycmd::kOpenRedPack, Switched(vycmd::kOpenRedPack, &OpenRedPack));
  table.Add(vycmd::kGetRedPackLuckyList, Switched(vycmd::kGetRedPackLuckyList, &GetRedPackLuckyList));
  table.Add(vycmd::kGetRedPackList, Switched(vycmd::kGetRedPackList, &GetRedPackList));
}

// Constructed with the program's static objects, this hands over AddRoomLiveCommands, which
// nothing else here calls. The commands therefore depend on this object being linked into the
// program.
const FeatureRegistration kRoomLive(Server::kTerminalAccess, &AddRoomLiveCommands);

}  // namespace
}  // namespace devserver
