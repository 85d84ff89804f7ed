/*
 * Holds the state of the rooms as an extension of the user directory and gives the room commands
 * and the set-up code their common helpers. The functions that take a UserDirectory enter its lock
 * themselves, while those that take a Room or DirectoryData work on data the caller has already
 * locked. An event is serialized under the lock into a self-contained RoomEvent and published
 * after the lock is released. Command handlers are wrapped by Switched, which looks up the
 * command's scripted behaviour anew for each request.
 */
#include "signalling/features/room_hall.h"

#include <algorithm>
#include <utility>

#include "signalling/features/group_delivery.h"

namespace devserver {

// Each map key repeats the gift's own id, so the two have to be changed together.
RoomHall::RoomHall() {
  // The catalogue every room sells from.
  gifts[1] = Gift{1, "玫瑰", 1, 1, 1};
  gifts[2] = Gift{2, "蛋糕", 10, 2, 1};
  gifts[3] = Gift{3, "跑车", 500, 3, 2};
}

// The pointer leads into the map itself. Map nodes do not move when other rooms are added, but it
// may be used only while the directory's lock is held.
Room* RoomHall::FindRoom(uint64_t channel_id) {
  const auto found = rooms.find(channel_id);
  return found == rooms.end() ? nullptr : &found->second;
}

// The anchor is tested first, so a managers entry for the anchor has no effect on the level.
uint32_t RoomHall::LevelOf(const Room& room, uint64_t user_id) const {
  if (user_id == room.anchor) return kRoomOwner;
  const auto found = room.managers.find(user_id);
  return found == room.managers.end() ? kRoomVisitor : found->second;
}

// An entry in anchor_types wins even for the anchor and even when its value is 0; the default
// applies only when there is no entry.
uint32_t RoomHall::AnchorTypeOf(const Room& room, uint64_t user_id) {
  const auto found = room.anchor_types.find(user_id);
  if (found != room.anchor_types.end()) return found->second;
  return user_id == room.anchor ? roomserver::anchor_default : roomserver::anchor_null;
}

void AddRoom(UserDirectory& directory, const RoomSetup& setup) {
  directory.With([&](DirectoryData& data) {
    // Creates the room on first use. For a channel that exists already only these four fields are
    // replaced; audience, queue and managers stay.
    Room& room = data.Extension<RoomHall>().rooms[setup.channel_id];
    room.channel_id = setup.channel_id;
    room.anchor = setup.anchor;
    room.name = setup.name;
    room.short_id = setup.short_id;
  });
}

void SetBalance(UserDirectory& directory, uint64_t user_id, uint32_t currency, double amount) {
  // Sets the amount rather than adding to it, and creates the user's entry when there is none.
  directory.With([&](DirectoryData& data) { data.Extension<RoomHall>().users[user_id].balances[currency] = amount; });
}

namespace {

template <typename F>
void WithRoomSetUp(UserDirectory& directory, uint64_t channel_id, F&& f) {
  directory.With([&](DirectoryData& data) {
    // An unknown channel is skipped silently, so a room has to be added before it is scripted.
    if (Room* room = data.Extension<RoomHall>().FindRoom(channel_id)) f(*room);
  });
}

}  // namespace

void ScriptEnterStatuses(UserDirectory& directory, uint64_t channel_id, std::vector<uint16_t> statuses) {
  // Moving out of the captured vector is fine because the callback runs at most once.
  WithRoomSetUp(directory, channel_id, [&](Room& room) { room.enter_statuses = std::move(statuses); });
}

void SetMicState(UserDirectory& directory, uint64_t channel_id, int32_t mode, uint64_t first_mic) {
  WithRoomSetUp(directory, channel_id, [&](Room& room) {
    room.queue_mode = mode;
    if (first_mic == 0) return;
    // Taken off first so that the user stands in the queue only once: with 5, 7 queued and
    // first_mic 7, the queue becomes 5 and then 7, 5. The media state is set last because this
    // call clears it when the user was already first.
    TakeOffMicrophone(room, first_mic);
    room.mic_queue.insert(room.mic_queue.begin(), first_mic);
    room.first_media = 3;
  });
}

void SetGrabPower(UserDirectory& directory, uint64_t channel_id, uint32_t power) {
  WithRoomSetUp(directory, channel_id, [&](Room& room) { room.grab_power = power; });
}

void SetManageLevel(UserDirectory& directory, uint64_t channel_id, uint64_t user_id, uint32_t level) {
  WithRoomSetUp(directory, channel_id, [&](Room& room) {
    // A visitor is a user without an entry, which is how LevelOf reads a missing one.
    if (level == kRoomVisitor)
      room.managers.erase(user_id);
    else
      room.managers[user_id] = level;
  });
}

void SetAnchorType(UserDirectory& directory, uint64_t channel_id, uint64_t user_id, uint32_t type) {
  WithRoomSetUp(directory, channel_id, [&](Room& room) { room.anchor_types[user_id] = type; });
}

bool TakeOffMicrophone(Room& room, uint64_t user_id) {
  // Noted before the erase, since afterwards the front is somebody else or the queue is empty.
  const bool wasFirst = !room.mic_queue.empty() && room.mic_queue.front() == user_id;
  room.mic_queue.erase(std::remove(room.mic_queue.begin(), room.mic_queue.end(), user_id), room.mic_queue.end());
  room.free_voice.erase(user_id);
  if (room.linked_user == user_id) {
    room.linked_user = 0;
    room.link_media = 0;
  }
  // first_media belongs to whoever is first, so it stays when another user leaves. With 5, 7, 9
  // queued, removing 5 clears it and returns true, removing 7 returns false; with 5 alone,
  // removing 5 returns false as nobody follows.
  if (!wasFirst) return false;
  room.first_media = 0;
  return !room.mic_queue.empty();
}

void BanFromRoom(UserDirectory& directory, uint64_t channel_id, uint64_t user_id, const std::string& why) {
  WithRoomSetUp(directory, channel_id, [&](Room& room) { room.black_list[user_id] = why; });
}

void SetOversizedBlackListPages(UserDirectory& directory, uint64_t channel_id, bool oversized) {
  WithRoomSetUp(directory, channel_id, [&](Room& room) { room.oversized_black_list_pages = oversized; });
}

void SetCommandSwitch(UserDirectory& directory, uint16_t command, CommandSwitch behaviour) {
  // Replaces the whole switch, so the swallowed count starts again from the value in behaviour, 0
  // by default.
  directory.With([&](DirectoryData& data) { data.Extension<RoomHall>().command_switches[command] = behaviour; });
}

uint32_t SwallowedCommands(UserDirectory& directory, uint16_t command) {
  return directory.With([&](DirectoryData& data) {
    const auto& switches = data.Extension<RoomHall>().command_switches;
    const auto found = switches.find(command);
    return found == switches.end() ? 0u : found->second.swallowed;
  });
}

CommandHandler Switched(uint16_t command, CommandHandler handler) {
  return [command, handler = std::move(handler)](Exchange& exchange) {
    // The switch is copied out under the lock and the handler runs after its release, because
    // handlers take the lock themselves. Looking it up per request lets SetCommandSwitch act on
    // handlers that are already registered.
    const CommandSwitch behaviour = WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
      const auto found = hall.command_switches.find(command);
      if (found == hall.command_switches.end()) return CommandSwitch{};
      // Counts in the map's entry, not in the copy, so that SwallowedCommands sees it.
      if (found->second.silent) ++found->second.swallowed;
      return found->second;
    });
    // Silence wins over a status when both are set.
    if (behaviour.silent) return;
    if (behaviour.status != 0) {
      exchange.AnswerStatus(behaviour.status);
      return;
    }
    handler(exchange);
  };
}

std::string ChannelDocument(const Room& room) {
  if (!room.settings.empty()) return room.settings;
  const std::string id = std::to_string(room.channel_id);
  // Numbers go in as quoted strings. Channel id, name, anchor and grab power come from the room;
  // the other values are fixed.
  return R"({"ChannelInfo":{"ChannelId":")" + id + R"(","ChannelName":")" + room.name +
         R"(","ChannelType":"1","HeaderPicId":""},"ChannelMicTime":"300","ChannelWelCome":"",)"
         R"("userinitiator":")" +
         std::to_string(room.anchor) +
         R"(","channelsetup":{"channellimitchatspeedisclock":"0","channellimitchatspeedeffect":"0",)"
         R"("channellimitchatspeedtime":"0","memberlimit":{"channelforbidvisitorfreemic":"0",)"
         R"("channelforbidvisitorprivatechat":"0","channellimitmambertype":"0",)"
         R"("channelvisitorsendtextlength":"0","channelforbidpower":")" +
         std::to_string(room.grab_power) + R"("}}})";
}

RoomEvent MakeRoomEvent(uint64_t channel_id, uint64_t from_user_id, uint32_t type,
                        const google::protobuf::MessageLite& event) {
  // The partial form serializes even when required fields are unset. The bytes are a copy, so the
  // event no longer depends on the room.
  return RoomEvent{channel_id, from_user_id, type, event.SerializePartialAsString()};
}

void PublishRoomEvent(UserDirectory& directory, const RoomEvent& event) {
  // A default RoomEvent has type 0 and means that nothing happened, so handlers can publish
  // without testing for success.
  if (event.type == 0) return;
  std::vector<GroupRecipient> recipients;
  // Only the list of recipients is gathered under the lock; delivery follows once it is released.
  directory.With([&](DirectoryData& data) { recipients = SubscribedRecipients(data, event.channel_id); });
  DeliverGroupMessage(
      directory, recipients,
      GroupMessage(event.channel_id, vy_im_group::COMPERE_GROUP_TYPE, event.from_user_id, event.type, event.body));
}

void PublishRoomEvent(Exchange& exchange, const RoomEvent& event) { PublishRoomEvent(exchange.directory(), event); }

roomserver::user_info RoomUserInfo(DirectoryData& data, const Room& room, uint64_t user_id) {
  RoomHall& hall = data.Extension<RoomHall>();
  roomserver::user_info info;
  info.set__uid(user_id);
  info.set__channel_id(room.channel_id);
  info.set__channel_manage_level(static_cast<roomserver::manage_level>(hall.LevelOf(room, user_id)));
  const uint32_t anchorType = RoomHall::AnchorTypeOf(room, user_id);
  info.set__anchor_type(static_cast<roomserver::AnchorType>(anchorType));
  // Creates an entry with zero levels and no car for a user who has none yet.
  const RoomUser& bought = hall.users[user_id];
  info.set__vip_level(bought.vip_level);
  info.set__noble_level(static_cast<roomserver::NobleLel>(bought.noble_level));
  info.set__car_id(bought.car_id);
  info.set__car_type_id(bought.car_type_id);
  // The levels the client shows beside the user's name.
  info.set__rear_light_icon(R"({"viplevel":")" + std::to_string(bought.vip_level) + R"(","noblelevel":")" +
                            std::to_string(bought.noble_level) + R"(","anchortype":")" + std::to_string(anchorType) +
                            R"("})");
  // For a user the directory does not know, the name, number, picture and gender stay unset, while
  // the room's fields are still filled.
  if (const UserEntry* user = data.Find(user_id)) {
    info.set__calias(user->profile.nick_name);
    info.set__vyid(user->profile.vy_number);
    info.set__header_pic_id(user->profile.avatar);
    info.set__gender(user->profile.sex == 1 ? roomserver::man_type : roomserver::woman_type);
  }
  return info;
}

roomserver::cmd_resp Acknowledgement(uint64_t user_id, const Room& room) {
  roomserver::cmd_resp answer;
  answer.set__uid(user_id);
  answer.set__channel_id(room.channel_id);
  answer.set__ancher_uid(room.anchor);
  answer.set__process_flag(1);
  return answer;
}

}  // namespace devserver
