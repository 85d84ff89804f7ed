// The rooms of the stand-in service: each with its anchor, audience, managers, black lists,
// limits, microphone queue and live show, the gift catalogue, the users' balances, and the red
// packets. Kept beside the users in the directory (an extension), reached only under its lock.
//
// Room events reach the users that subscribed the room's group (its number is the channel id) on
// the message transfer server, as group messages whose type names the event. An anchor's live
// start also reaches her followers, who subscribe her live-notice group (its number is her id).
#pragma once

#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "roomserver.pb.h"
#include "signalling/command_table.h"
#include "signalling/features/room_audience.h"
#include "signalling/user_directory.h"

namespace devserver {

// Manager levels of a channel: the owner is the anchor's level; from kRoomManager up a user may
// set the channel, kick and limit users.
constexpr uint32_t kRoomVisitor = 0;
constexpr uint32_t kRoomManager = 3;
constexpr uint32_t kRoomOwner = 6;

// Currencies of the balances.
constexpr uint32_t kCoin = 1;
constexpr uint32_t kBean = 2;

struct Gift {
  uint32_t id = 0;
  std::string name;
  double price = 0;  // in kCoin per piece
  uint32_t order = 0;
  uint32_t group = 0;
};

struct RedPack {
  std::string id;
  uint64_t sender = 0;
  uint64_t channel_id = 0;
  uint32_t send_time = 0;
  std::string wishing;
  double total_money = 0;
  uint32_t total_num = 0;
  std::vector<double> shares_left;                 // taken from the back
  std::vector<std::pair<uint64_t, double>> taken;  // receiver, money, in order
};

struct Room {
  uint64_t channel_id = 0;
  uint64_t short_id = 0;
  uint64_t anchor = 0;
  std::string name;
  std::string settings;  // the channel's settings text, bytes as given
  std::string notice;
  std::set<uint64_t> audience;            // users inside, the anchor too when there
  std::map<uint64_t, uint32_t> managers;  // user -> manage level; the anchor is the owner
  // user -> anchor type (0 none, 1 anchor, 2 star, 3 gold star); the room's anchor is 1 unless
  // set otherwise.
  std::map<uint64_t, uint32_t> anchor_types;
  std::map<uint64_t, std::string> black_list;  // user -> why
  std::set<uint64_t> limited_messages;
  std::set<uint64_t> limited_voice;
  uint64_t typing_limit = 0;
  std::vector<uint64_t> mic_queue;  // in turn; the first one speaks
  std::set<uint64_t> free_voice;
  // The microphone's switches and what the first user and the linked one send: media states
  // 1 video, 2 audio, 3 both.
  bool control_mic = false;  // a manager holds the first microphone's time
  bool forbid_mic = false;   // grabbing is forbidden
  uint32_t first_media = 0;
  uint32_t link_media = 0;
  // Who may grab the microphone, as the client reads "channelforbidpower": 1 everyone, 2 level
  // 1 up, 3 level 4 up, others nobody.
  uint32_t grab_power = 0;
  std::map<uint64_t, double> spent;     // user -> coins spent on gifts here
  std::map<uint64_t, uint32_t> hearts;  // user -> hearts given here
  uint32_t flowers = 0;
  bool live = false;
  uint64_t live_since = 0;  // seconds
  uint64_t linked_user = 0;
  std::set<uint64_t> live_notify;  // users who asked to hear of the anchor's shows
  // The microphone's mode: 0 free, 1 chairman, 2 queue.
  int32_t queue_mode = 2;
  // Scripted answers: the statuses of the next enter requests, in turn (200 when none is
  // left), and black-list pages one entry longer than asked for.
  std::vector<uint16_t> enter_statuses;
  bool oversized_black_list_pages = false;
  AudiencePaging paging;
};

// What a user keeps across rooms.
struct RoomUser {
  std::map<uint32_t, double> balances;  // currency -> amount
  std::set<uint64_t> favourites;
  std::string favourite_remarks;
  std::set<uint64_t> blocked_messages;  // the user's own black lists
  std::set<uint64_t> blocked_voice;
  std::vector<std::pair<uint64_t, uint32_t>> visits;  // channel, time; newest last
  uint32_t vip_level = 0;
  // What the user bought of the service: a noble title (a NobleLel) and a car.
  uint32_t noble_level = 0;
  std::string car_id;
  uint64_t car_type_id = 0;
};

// What a room command does instead of its work: nothing at all (no answer, the client's
// time-out ends it), or an answer with a refusing status.
struct CommandSwitch {
  bool silent = false;
  uint16_t status = 0;     // not 0: answered with this status
  uint32_t swallowed = 0;  // requests left unanswered so far
};

struct RoomHall {
  RoomHall();

  std::map<uint64_t, Room> rooms;
  std::map<uint64_t, RoomUser> users;
  std::map<uint32_t, Gift> gifts;
  std::map<std::string, RedPack> red_packs;
  uint64_t next_red_pack = 1;
  std::map<uint16_t, CommandSwitch> command_switches;  // by command number

  Room* FindRoom(uint64_t channel_id);
  // The user's level in the room: owner, manager level or visitor.
  uint32_t LevelOf(const Room& room, uint64_t user_id) const;
  static uint32_t AnchorTypeOf(const Room& room, uint64_t user_id);
};

// Set-up for programs and tests, from any thread.
struct RoomSetup {
  uint64_t channel_id = 0;
  uint64_t anchor = 0;
  std::string name;
  uint64_t short_id = 0;
};
void AddRoom(UserDirectory& directory, const RoomSetup& setup);
void SetBalance(UserDirectory& directory, uint64_t user_id, uint32_t currency, double amount);
// The user's noble title and car, as bought from the service; every room the user is in hears
// of the new profile at once. Call it outside the directory's lock.
struct RoomLook {
  uint32_t noble_level = 0;
  std::string car_id;
  uint64_t car_type_id = 0;
};
void SetRoomLook(UserDirectory& directory, uint64_t user_id, const RoomLook& look);
// Scripting of a room's answers and of room commands, from any thread.
void ScriptEnterStatuses(UserDirectory& directory, uint64_t channel_id, std::vector<uint16_t> statuses);
// The microphone's mode, and a user put first on it sending video and audio (none for 0).
void SetMicState(UserDirectory& directory, uint64_t channel_id, int32_t mode, uint64_t first_mic);
void SetGrabPower(UserDirectory& directory, uint64_t channel_id, uint32_t power);
// A user's manage level (0 takes it away) and anchor type in one room.
void SetManageLevel(UserDirectory& directory, uint64_t channel_id, uint64_t user_id, uint32_t level);
void SetAnchorType(UserDirectory& directory, uint64_t channel_id, uint64_t user_id, uint32_t type);
void BanFromRoom(UserDirectory& directory, uint64_t channel_id, uint64_t user_id, const std::string& why);
void SetOversizedBlackListPages(UserDirectory& directory, uint64_t channel_id, bool oversized);
void SetCommandSwitch(UserDirectory& directory, uint16_t command, CommandSwitch behaviour);
// How many requests of the command its switch left unanswered.
uint32_t SwallowedCommands(UserDirectory& directory, uint16_t command);
// A room command's handler under its switch.
CommandHandler Switched(uint16_t command, CommandHandler handler);

// The channel's settings document as the client reads it, when the room has none of its own.
std::string ChannelDocument(const Room& room);

// An event of a room: its group message type and the serialized room message.
struct RoomEvent {
  uint64_t channel_id = 0;
  uint64_t from_user_id = 0;
  uint32_t type = 0;
  std::string body;
};
RoomEvent MakeRoomEvent(uint64_t channel_id, uint64_t from_user_id, uint32_t type,
                        const google::protobuf::MessageLite& event);
// Sends the event to every user subscribed to the room's group, on the message transfer server.
// Call it outside the directory's lock.
void PublishRoomEvent(UserDirectory& directory, const RoomEvent& event);
void PublishRoomEvent(Exchange& exchange, const RoomEvent& event);

// Takes the user off the microphone queue and free voice; the first one's media and a link
// he was in end with him. True when another user is first now.
bool TakeOffMicrophone(Room& room, uint64_t user_id);

// The profile of a user inside a room, as room answers and events carry it.
roomserver::user_info RoomUserInfo(DirectoryData& data, const Room& room, uint64_t user_id);
// The acknowledgement of a setting request.
roomserver::cmd_resp Acknowledgement(uint64_t user_id, const Room& room);

// Runs f(data, hall, room) under the directory's lock for the room of channel_id and returns the
// status f returns; 404 without calling f when there is no such room.
template <typename F>
uint16_t WithRoom(Exchange& exchange, uint64_t channel_id, F&& f) {
  return exchange.directory().With([&](DirectoryData& data) -> uint16_t {
    RoomHall& hall = data.Extension<RoomHall>();
    Room* room = hall.FindRoom(channel_id);
    if (room == nullptr) return kStatusNotFound;
    return f(data, hall, *room);
  });
}

// Runs f(data, hall) under the directory's lock and returns what f returns.
template <typename F>
auto WithHall(Exchange& exchange, F&& f) {
  return exchange.directory().With([&](DirectoryData& data) { return f(data, data.Extension<RoomHall>()); });
}

}  // namespace devserver
