// Channels and their users on the stand-in terminal access server: entering and leaving (a user
// whose last connection goes leaves too), the channel's settings and notice, profiles in the
// room, managers, black lists, favourites, the audience, flowers and hearts. Changes reach the
// room's subscribers as room events; a change needs a manager of the room, and a request acts
// only for the user signed in on its connection.
#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/features/group_delivery.h"
#include "signalling/features/room_hall.h"

namespace devserver {
namespace {

namespace rs = roomserver;

// The number tells subscribers how to read an event's payload, so each type goes with one message:
// kUserOnline and kSetUserInfo carry a user_info, kOnlineUserCount an online_user_count,
// kExitChannel a user_close.
enum RoomEventType : uint32_t {
  kUserOnline = 2000,
  kOnlineUserCount = 2001,
  kSendFlower = 2003,
  kClickHeart = 2004,
  kSetChannelInfo = 2005,
  kExitChannel = 2009,
  kSubscribeLiveCount = 2010,
  kSetChannelBaseInfo = 2011,
  kSetChannelManager = 2012,
  kSetChannelBlackUser = 2014,
  kSetUserInfo = 2017,
  kChannelManageUserInfo = 2026,
};

// Leaving through the client's own exit; the other close types are the server's.
constexpr int32_t kCloseSelf = 0;
// set_opt of setting requests: 1 adds or sets, 0 removes.
constexpr uint64_t kRemove = 0;

// Counts the members as they are now, so callers change the audience first and count afterwards.
rs::online_user_count AudienceCount(const Room& room) {
  rs::online_user_count count;
  count.set__channel_id(room.channel_id);
  count.set__user_count(room.audience.size());
  return count;
}

// Lets the signed-in user into the room and tells its subscribers twice: who came, and how many
// are inside now.
void EnterChannel(Exchange& exchange) {
  rs::enter_info request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  const uint64_t user = request._uid();
  // Filled inside the callback and published after the answer. When entry is refused both stay as
  // constructed, and PublishRoomEvent is still called with them; the other handlers here rely on
  // the same.
  RoomEvent joined, counted;
  const uint16_t status =
      WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall& hall, Room& room) {
        // Each attempt uses up one scripted status. With {kStatusOk, kStatusForbidden} the first
        // attempt goes on to the ordinary checks, the second is refused, and later ones are
        // ordinary again.
        if (!room.enter_statuses.empty()) {
          const uint16_t scripted = room.enter_statuses.front();
          room.enter_statuses.erase(room.enter_statuses.begin());
          if (scripted != kStatusOk) return scripted;
        }
        // Checked before anything is changed, so a refused user leaves no trace in the audience or
        // the visits.
        if (room.black_list.count(user) != 0) return kStatusForbidden;
        room.audience.insert(user);
        // Visits are appended, oldest first, and entering again adds another record.
        // GetVisitRecord reads them from the back, and GetAmusementTask takes the last one.
        hall.users[user].visits.emplace_back(room.channel_id, ServiceClock());
        rs::user_info card = RoomUserInfo(data, room, user);
        // The platform is the one value of the card taken from the request, out of its _cmd field.
        card.set__platform_type(request._cmd());
        joined = MakeRoomEvent(room.channel_id, user, kUserOnline, card);
        counted = MakeRoomEvent(room.channel_id, user, kOnlineUserCount, AudienceCount(room));
        return kStatusOk;
      });
  rs::enter_info_resp answer;
  answer.set__uid(user);
  answer.set__channel_id(request._channel_id());
  answer.set__sys_timer(ServiceClock());
  answer.set__errno(0);
  // The entering client gets its answer before the events go out.
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, joined);
  PublishRoomEvent(exchange, counted);
}

// The push of a stay that ended: whoever asked, and always the user who left, by name, whatever
// the request said of him.
rs::user_close ClosePush(DirectoryData& data, const rs::user_close& request, uint64_t leaving) {
  // Starting from a copy keeps the room and the close type of the request.
  rs::user_close push = request;
  push.set__by_operator_uid(leaving);
  // Cleared first, so that a user the directory does not know is pushed with his id alone and not
  // with names the request brought.
  push.clear__by_operator_nick_name();
  push.clear__by_operator_vyid();
  if (const UserEntry* user = data.Find(leaving)) {
    push.set__by_operator_nick_name(user->profile.nick_name);
    push.set__by_operator_vyid(user->profile.vy_number);
  }
  // When a user leaves by himself this finds the same user again, and the push names him in both
  // roles.
  if (const UserEntry* user = data.Find(request._operator_uid())) {
    push.set__operator_nick_name(user->profile.nick_name);
    push.set__operator_vyid(user->profile.vy_number);
  }
  return push;
}

// Takes the user out of the room: the push of the stay that ended and the room's new count.
std::pair<RoomEvent, RoomEvent> Leave(DirectoryData& data, Room& room, const rs::user_close& request,
                                      uint64_t leaving) {
  // Must come before AudienceCount below: with three users inside, the count event has to say 2.
  room.audience.erase(leaving);
  // Without this a user who has gone would keep his place on the microphone.
  TakeOffMicrophone(room, leaving);
  return {MakeRoomEvent(room.channel_id, request._operator_uid(), kExitChannel, ClosePush(data, request, leaving)),
          MakeRoomEvent(room.channel_id, leaving, kOnlineUserCount, AudienceCount(room))};
}

// A user whose last connection is gone leaves every room he was in, as if he had left himself.
void LeaveRoomsOfClosedSession(UserDirectory& directory, uint64_t user_id) {
  // Events are collected first and published once directory.With has returned, because
  // PublishRoomEvent is given the directory itself.
  std::vector<RoomEvent> events;
  directory.With([&](DirectoryData& data) {
    for (auto& [channel, room] : data.Extension<RoomHall>().rooms) {
      // Rooms the user is not in are skipped; otherwise each of them would get an exit push and a
      // count.
      if (room.audience.count(user_id) == 0) continue;
      rs::user_close request;
      // Only the operator is named here; ClosePush fills in the leaving user from the id passed to
      // Leave.
      request.set__operator_uid(user_id);
      request.set__channel_id(channel);
      request.set__close_type_(rs::close_default);
      const auto [left, counted] = Leave(data, room, request, user_id);
      events.push_back(left);
      events.push_back(counted);
    }
  });
  for (const RoomEvent& event : events) PublishRoomEvent(directory, event);
}

// A user leaves, or a manager closes another user's stay.
void ExitChannel(Exchange& exchange) {
  rs::user_close request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._operator_uid())) return;
  // The operator himself leaves for close type 0, or when no other user is named. Operator 7
  // naming user 9 with close type 0 leaves himself; with another close type user 9 leaves; with
  // user 0 in place of 9 it is user 7 again.
  const uint64_t leaving = request._close_type_() == kCloseSelf || request._by_operator_uid() == 0
                               ? request._operator_uid()
                               : request._by_operator_uid();
  RoomEvent left, counted;
  const uint16_t status =
      WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall& hall, Room& room) {
        // Closing another user's stay needs a strictly higher level, so two managers of equal
        // level cannot put each other out. Leaving by oneself needs no level.
        if (leaving != request._operator_uid() &&
            hall.LevelOf(room, request._operator_uid()) <= hall.LevelOf(room, leaving)) {
          return kStatusForbidden;
        }
        std::tie(left, counted) = Leave(data, room, request, leaving);
        return kStatusOk;
      });
  rs::user_close_resp answer;
  answer.set__operator_uid(request._operator_uid());
  answer.set__channel_id(request._channel_id());
  // The answer repeats the user the request named, even when the operator himself left; the push
  // carries the one who really left.
  answer.set__by_operator_uid(request._by_operator_uid());
  answer.set__close_type_(request._close_type_());
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, left);
  PublishRoomEvent(exchange, counted);
}

// Runs change(room) for a manager of the request's room; answers the acknowledgement and
// publishes the event the change made.
template <typename Change>
void ManagerChange(Exchange& exchange, uint64_t user, uint64_t channel_id, Change change) {
  // The setters for settings, notice and black list share this path. They only supply the change,
  // which runs once the user is known to be the session's and a manager, and which must return the
  // event to publish.
  if (!exchange.IsSessionUser(user)) return;
  RoomEvent event;
  rs::cmd_resp answer;
  const uint16_t status = WithRoom(exchange, channel_id, [&](DirectoryData& data, RoomHall& hall, Room& room) {
    // Refusing before change() runs means that a refused request leaves the room as it was.
    if (hall.LevelOf(room, user) < kRoomManager) return kStatusForbidden;
    event = change(data, hall, room);
    // Made after the change, so it is built from the room in its new state.
    answer = Acknowledgement(user, room);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, event);
}

void SetChannelInfo(Exchange& exchange) {
  rs::channel_master_info request;
  if (!exchange.Parse(request)) return;
  // The acting user is taken from the session, not from the request.
  const uint64_t user = exchange.session().user_id;
  ManagerChange(exchange, user, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    // The stored settings are replaced as a whole, not merged, and the event passes the request on
    // as it came.
    room.settings = request._channel_set_msg();
    return MakeRoomEvent(room.channel_id, user, kSetChannelInfo, request);
  });
}

void GetChannelInfo(Exchange& exchange) {
  rs::channel_master_req request;
  if (!exchange.Parse(request)) return;
  rs::channel_master_info answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    answer.set__channel_id(room.channel_id);
    answer.set__short_id(room.short_id);
    // Built by ChannelDocument from the room, in place of handing out room.settings directly.
    answer.set__channel_set_msg(ChannelDocument(room));
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

void SetChannelNotice(Exchange& exchange) {
  rs::channel_base_info request;
  if (!exchange.Parse(request)) return;
  // Here the request names the acting user itself, and ManagerChange checks that he is the one
  // signed in.
  ManagerChange(exchange, request._uid(), request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    room.notice = request._channel_noitce();
    return MakeRoomEvent(room.channel_id, request._uid(), kSetChannelBaseInfo, request);
  });
}

void GetChannelNotice(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::channel_base_info answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    // The notice is answered in the anchor's name, whichever manager wrote it.
    answer.set__uid(room.anchor);
    answer.set__channel_id(room.channel_id);
    answer.set__channel_noitce(room.notice);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

// Users set what the room shows of them: the VIP level stays the service's.
void SetUserInfo(Exchange& exchange) {
  rs::user_info request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  RoomEvent changed;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    // Only the alias is taken from the request, and an empty one keeps the present name. It is
    // stored in the user's directory profile, not in the room.
    if (UserEntry* user = data.Find(request._uid()); user != nullptr && !request._calias().empty()) {
      user->profile.nick_name = request._calias();
    }
    // The card is built anew after the change, so other fields a client put in the request do not
    // reach the room. The event is sent even when the name stayed the same.
    changed = MakeRoomEvent(room.channel_id, request._uid(), kSetUserInfo, RoomUserInfo(data, room, request._uid()));
    return kStatusOk;
  });
  rs::cmd_resp answer;
  answer.set__uid(request._uid());
  answer.set__channel_id(request._channel_id());
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, changed);
}

void GetUserInfo(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::user_info answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    // A user the directory does not know gets a not-found status instead of a card with nothing
    // behind it.
    if (data.Find(request._uid()) == nullptr) return kStatusNotFound;
    answer = RoomUserInfo(data, room, request._uid());
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

void GetChannelManager(Exchange& exchange) {
  rs::channel_manage_req request;
  if (!exchange.Parse(request)) return;
  rs::channel_manage_list answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    answer.set__channel_id(room.channel_id);
    for (const auto& [user, level] : room.managers) {
      rs::channel_manage_user_info* manager = answer.add__manage_list();
      manager->set__uid(user);
      manager->set__channel_id(room.channel_id);
      manager->set__channel_manage_level(level);
      // Marks the entry as set, in the same terms as a setting request.
      manager->set__set_opt(1);
      // A manager without a directory entry is still listed, with id and level but no alias or
      // number.
      if (const UserEntry* entry = data.Find(user)) {
        manager->set__calias(entry->profile.nick_name);
        manager->set__vyid(entry->profile.vy_number);
      }
      const rs::user_info card = RoomUserInfo(data, room, user);
      manager->set__vip_lvl(card._vip_level());
      manager->set__icontail(card._rear_light_icon());
    }
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

// Only a higher level sets a level, and never above its own.
void SetChannelManageUserInfo(Exchange& exchange) {
  rs::channel_manage_user_info request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._operator_uid())) return;
  RoomEvent changed;
  RoomEvent described;
  rs::cmd_resp answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& d, RoomHall& hall, Room& room) {
    const uint32_t own = hall.LevelOf(room, request._operator_uid());
    // Three conditions: the operator is at least a manager, the level given is below his own, and
    // so is the user's present level. The last one also keeps anyone from changing his own level,
    // and equals from demoting each other.
    if (own < kRoomManager || request._channel_manage_level() >= own || hall.LevelOf(room, request._uid()) >= own) {
      return kStatusForbidden;
    }
    // Visitor is the level of having no entry, so setting it removes the entry as kRemove does.
    // The managers map thus gets no visitors from here, and GetChannelManager lists none.
    if (request._set_opt() == kRemove || request._channel_manage_level() == kRoomVisitor) {
      room.managers.erase(request._uid());
    } else {
      room.managers[request._uid()] = request._channel_manage_level();
    }
    // The room hears of the change with the user's levels in its extra information.
    rs::channel_manage_user_info notice = request;
    // Read after the managers map has changed, so the card belongs to the new state.
    const rs::user_info card = RoomUserInfo(d, room, request._uid());
    notice.set__vip_lvl(card._vip_level());
    notice.set__vyid(card._vyid());
    notice.set__icontail(card._rear_light_icon());
    // The same notice goes out under two event types, and this one is published first.
    changed = MakeRoomEvent(room.channel_id, request._operator_uid(), kSetChannelManager, notice);
    described = MakeRoomEvent(room.channel_id, request._operator_uid(), kChannelManageUserInfo, notice);
    answer = Acknowledgement(request._operator_uid(), room);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, changed);
  PublishRoomEvent(exchange, described);
}

void SetChannelBlackList(Exchange& exchange) {
  rs::hacker_user request;
  if (!exchange.Parse(request)) return;
  ManagerChange(exchange, request._uid(), request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    if (request._set_opt() == kRemove) {
      room.black_list.erase(request._hacker_u());
    } else {
      // The reason is the value stored for the user, so listing him again replaces it.
      // EnterChannel refuses everyone who has an entry here.
      room.black_list[request._hacker_u()] = request._why();
      room.audience.erase(request._hacker_u());
    }
    return MakeRoomEvent(room.channel_id, request._uid(), kSetChannelBlackUser, request);
  });
}

// A page of entries: from `index`, at most `count` (0: all the rest).
template <typename Container, typename Add>
void Page(const Container& entries, uint64_t index, uint64_t count, Add add) {
  // `index` counts entries, not pages. Of five entries, index 2 and count 2 give the entries at
  // positions 2 and 3; an index past the end gives none.
  uint64_t position = 0;
  uint64_t added = 0;
  for (const auto& entry : entries) {
    if (position++ < index) continue;
    if (count != 0 && added == count) break;
    add(entry);
    ++added;
  }
}

void GetChannelBlackList(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::hacker_user_list answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    answer.set__channel_id(room.channel_id);
    // The client asks by page number.
    const uint64_t size = request._singlepack_count();
    // Page wants a position, so the page number is multiplied: page 2 of size 20 starts at entry
    // 40. A size of 0 makes both the position and the count 0, which lists everything.
    Page(room.black_list, request._index() * size, size, [&](const auto& entry) {
      rs::hacker_user* user = answer.add__hacker_u();
      // The anchor stands as the list's owner; the listed user is in _hacker_u.
      user->set__uid(room.anchor);
      user->set__channel_id(room.channel_id);
      user->set__hacker_u(entry.first);
      user->set__set_opt(1);
      user->set__why(entry.second);
      // Names are added only for users the directory knows; others appear with id and reason.
      if (const UserEntry* blocked = data.Find(entry.first)) {
        user->set__hacker_calias(blocked->profile.nick_name);
        user->set__hacker_vyid(blocked->profile.vy_number);
      }
    });
    // A page longer than asked for, for clients that must not trust one.
    while (room.oversized_black_list_pages && size != 0 && static_cast<uint64_t>(answer._hacker_u_size()) <= size) {
      // The loop ends at one entry more than the size asked for: with size 20 and 3 real entries
      // it adds 18 fillers, 21 in all.
      rs::hacker_user* filler = answer.add__hacker_u();
      filler->set__uid(room.anchor);
      filler->set__channel_id(room.channel_id);
      // The filler is already counted in the size, so after 3 real entries the first one gets
      // 900004 and each later one the next number.
      filler->set__hacker_u(900000 + static_cast<uint64_t>(answer._hacker_u_size()));
      filler->set__set_opt(1);
    }
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

// The user's own black lists: whom not to hear (voice) or read (messages).
void SetUserBlackList(Exchange& exchange) {
  rs::user_hacker_user_list request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    // Creates the user's record when he has none yet. One request can carry both lists, and the
    // same operation applies to both.
    RoomUser& user = hall.users[request._uid()];
    for (const uint64_t other : request._hacker_voice_u()) {
      if (request._operator_opt() == kRemove)
        user.blocked_voice.erase(other);
      else
        user.blocked_voice.insert(other);
    }
    for (const uint64_t other : request._hacker_msg_u()) {
      if (request._operator_opt() == kRemove)
        user.blocked_messages.erase(other);
      else
        user.blocked_messages.insert(other);
    }
  });
  rs::cmd_resp answer;
  answer.set__uid(request._uid());
  answer.set__process_flag(1);
  exchange.Answer(answer);
}

void GetUserBlackList(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  rs::user_hacker_user_list answer;
  answer.set__uid(request._uid());
  WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    const RoomUser& user = hall.users[request._uid()];
    // The index goes to Page as a position here, without the multiplication GetChannelBlackList
    // does. The limits apply to each list on its own: index 10 and count 5 give up to five entries
    // of each.
    Page(user.blocked_messages, request._index(), request._singlepack_count(),
         [&](uint64_t other) { answer.add__hacker_msg_u(other); });
    Page(user.blocked_voice, request._index(), request._singlepack_count(),
         [&](uint64_t other) { answer.add__hacker_voice_u(other); });
  });
  exchange.Answer(answer);
}

void SetCollectionUserChannel(Exchange& exchange) {
  rs::user_collection_channel request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    RoomUser& user = hall.users[request._uid()];
    // No look at the rooms themselves, so a channel id is kept whether or not the hall has such a
    // room.
    for (const uint64_t channel : request._channel_id()) {
      if (request._set_opt() == kRemove)
        user.favourites.erase(channel);
      else
        user.favourites.insert(channel);
    }
    // One text for the whole list of favourites. A request without the field keeps the earlier
    // text, while one with an empty field clears it.
    if (request.has__remarks()) user.favourite_remarks = request._remarks();
  });
  rs::cmd_resp answer;
  answer.set__uid(request._uid());
  answer.set__process_flag(1);
  exchange.Answer(answer);
}

void GetCollectionUserChannel(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  rs::user_collection_channel answer;
  answer.set__uid(request._uid());
  WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    const RoomUser& user = hall.users[request._uid()];
    Page(user.favourites, request._index(), request._singlepack_count(),
         [&](uint64_t channel) { answer.add__channel_id(channel); });
    // Sent with every page, including one past the end of the list.
    answer.set__remarks(user.favourite_remarks);
  });
  exchange.Answer(answer);
}

void GetVisitRecord(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  rs::user_visit_record_list answer;
  answer.set__uid(request._uid());
  WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    const RoomUser& user = hall.users[request._uid()];
    // Newest first and without paging: the whole history is sent.
    for (auto visit = user.visits.rbegin(); visit != user.visits.rend(); ++visit) {
      rs::user_visit_record* record = answer.add__visit_record();
      record->set__uid(request._uid());
      record->set__channel_id(visit->first);
      record->set__visit_time(visit->second);
      // A visit to a room the hall cannot find is still listed, with its id and time but no name
      // or live state.
      if (const Room* room = hall.FindRoom(visit->first)) {
        record->set__channel_name(room->name);
        record->set__live_b(room->live);
      }
    }
  });
  exchange.Answer(answer);
}

// The rooms where the user is a manager.
void GetChannelUnionList(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  rs::union_channel_list answer;
  answer.set__uid(request._uid());
  WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    for (const auto& [channel, room] : hall.rooms) {
      // The level comes from LevelOf, the same source the permission checks use, and not from the
      // room's managers map directly.
      const uint32_t level = hall.LevelOf(room, request._uid());
      if (level == kRoomVisitor) continue;
      rs::union_channel* entry = answer.add__union_channel_list();
      entry->set__channel_id(channel);
      // LevelOf gives a plain number, while this field wants the schema's enum.
      entry->set__channel_manage_level(static_cast<rs::manage_level>(level));
      entry->set__channel_name(room.name);
      entry->set__channel_short_id(room.short_id);
    }
  });
  exchange.Answer(answer);
}

// Any signed-in user may ask for or cancel his own notification; no manager level is needed, since
// only his own entry changes.
void SetLiveNotifyMe(Exchange& exchange) {
  rs::live_notify_me request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  RoomEvent counted;
  rs::cmd_resp answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    if (request._check_opt() == kRemove)
      room.live_notify.erase(request._uid());
    else
      room.live_notify.insert(request._uid());
    rs::live_notify_me_count count;
    count.set__ancher_uid(room.anchor);
    count.set__channel_id(room.channel_id);
    // Taken after the insert or erase above, so subscribers see the new number.
    count.set__count(room.live_notify.size());
    counted = MakeRoomEvent(room.channel_id, request._uid(), kSubscribeLiveCount, count);
    answer = Acknowledgement(request._uid(), room);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, counted);
}

// Mixes two scopes: the flowers, also used as the amusement value, are the whole room's, while the
// hearts are those this user gave.
rs::amusement_task TaskOf(const Room& room, uint64_t user) {
  rs::amusement_task task;
  task.set__uid(user);
  task.set__time(ServiceClock());
  task.set__flower(room.flowers);
  // Looked up with find because the room is const here; a user who gave no heart has 0 and gets no
  // entry.
  const auto hearts = room.hearts.find(user);
  task.set__heart(hearts == room.hearts.end() ? 0 : hearts->second);
  task.set__amusement_value(room.flowers);
  return task;
}

void GetAmusementTask(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  // The task of the last room the user entered.
  rs::amusement_task answer;
  // Set before the lookup, so a user who entered no room, or whose last room cannot be found,
  // still gets an answer with his id.
  answer.set__uid(request._uid());
  WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    const RoomUser& user = hall.users[request._uid()];
    if (user.visits.empty()) return;
    // The last visit counts even when the user has left that room since. TaskOf replaces the whole
    // answer, the id included.
    if (const Room* room = hall.FindRoom(user.visits.back().first)) answer = TaskOf(*room, request._uid());
  });
  exchange.Answer(answer);
}

void SetAmusementTaskFlower(Exchange& exchange) {
  rs::amusement_task_flower request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  RoomEvent sent;
  rs::send_flower_response answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    // Must come before TaskOf, which reports the new total. A room with 100 flowers that gets 5
    // answers an increase of 5 and a task with 105.
    room.flowers += request._flower_count();
    answer.set__user_id(request._uid());
    answer.set__anchor_id(room.anchor);
    answer.set__amusement_inc_value(request._flower_count());
    *answer.mutable__task() = TaskOf(room, request._uid());
    rs::send_flower_notify notify;
    *notify.mutable__flower_task() = request;
    // The room's new total; what this request gave is in the copied request beside it. In the
    // example above: 105 here and 5 there.
    notify.set__flower_count(room.flowers);
    sent = MakeRoomEvent(room.channel_id, request._uid(), kSendFlower, notify);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, sent);
}

void SetAmusementTaskHeart(Exchange& exchange) {
  rs::amusement_task_heart request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  RoomEvent clicked;
  rs::click_heart_response answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    // A first heart creates the entry at 0 and raises it to 1. On a user's third heart the answer
    // says 3 with an increase of 1.
    const uint32_t hearts = ++room.hearts[request._uid()];
    answer.set__user_id(request._uid());
    answer.set__anchor_id(room.anchor);
    answer.set__intimate_value(hearts);
    answer.set__intimate_inc_value(1);
    answer.set__amusement_inc_value(1);
    *answer.mutable__task() = TaskOf(room, request._uid());
    rs::click_heart_notify notify;
    *notify.mutable__heart_task() = request;
    // The room learns who gave it: the giver's alias and number.
    const rs::user_info giver = RoomUserInfo(data, room, request._uid());
    // Set after the request was copied in, so they replace whatever alias and number the client
    // sent.
    notify.mutable__heart_task()->set__calias(giver._calias());
    notify.mutable__heart_task()->set__vyid(giver._vyid());
    clicked = MakeRoomEvent(room.channel_id, request._uid(), kClickHeart, notify);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, clicked);
}

// Ties each command to its handler under one and the same id, given twice on a line: once for the
// table and once for Switched. The two must stay alike when a line is added.
void AddRoomChannelCommands(CommandTable& table) {
  table.Add(vycmd::kEnterChannel, Switched(vycmd::kEnterChannel, &EnterChannel));
  table.Add(vycmd::kExitChannel, Switched(vycmd::kExitChannel, &ExitChannel));
  table.Add(vycmd::kSetChannelInfo, Switched(vycmd::kSetChannelInfo, &SetChannelInfo));
  table.Add(vycmd::kGetChannelInfo, Switched(vycmd::kGetChannelInfo, &GetChannelInfo));
  table.Add(vycmd::kSetChannelNotice, Switched(vycmd::kSetChannelNotice, &SetChannelNotice));
  table.Add(vycmd::kGetChannelNotice, Switched(vycmd::kGetChannelNotice, &GetChannelNotice));
  table.Add(vycmd::kSetUserInfo, Switched(vycmd::kSetUserInfo, &SetUserInfo));
  table.Add(vycmd::kGetUserInfo2, Switched(vycmd::kGetUserInfo2, &GetUserInfo));
  table.Add(vycmd::kGetChannelManager, Switched(vycmd::kGetChannelManager, &GetChannelManager));
  table.Add(vycmd::kSetChannelManageUserInfo, Switched(vycmd::kSetChannelManageUserInfo, &SetChannelManageUserInfo));
  table.Add(vycmd::kSetChannelBlackList, Switched(vycmd::kSetChannelBlackList, &SetChannelBlackList));
  table.Add(vycmd::kGetChannelBlackList, Switched(vycmd::kGetChannelBlackList, &GetChannelBlackList));
  table.Add(vycmd::kSetUserBlackList, Switched(vycmd::kSetUserBlackList, &SetUserBlackList));
  table.Add(vycmd::kGetUserBlackList, Switched(vycmd::kGetUserBlackList, &GetUserBlackList));
  table.Add(vycmd::kSetCollectionUserChannel, Switched(vycmd::kSetCollectionUserChannel, &SetCollectionUserChannel));
  table.Add(vycmd::kGetCollectionUserChannel, Switched(vycmd::kGetCollectionUserChannel, &GetCollectionUserChannel));
  table.Add(vycmd::kGetVisitRecord, Switched(vycmd::kGetVisitRecord, &GetVisitRecord));
  table.Add(vycmd::kGetChannelUnionList, Switched(vycmd::kGetChannelUnionList, &GetChannelUnionList));
  table.Add(vycmd::kSetLiveNotifyMe, Switched(vycmd::kSetLiveNotifyMe, &SetLiveNotifyMe));
  table.Add(vycmd::kGetAmusementTask, Switched(vycmd::kGetAmusementTask, &GetAmusementTask));
  table.Add(vycmd::kSetAmusementTaskFlower, Switched(vycmd::kSetAmusementTaskFlower, &SetAmusementTaskFlower));
  table.Add(vycmd::kSetAmusementTaskHeart, Switched(vycmd::kSetAmusementTaskHeart, &SetAmusementTaskHeart));
}

const FeatureRegistration kRoomChannels(Server::kTerminalAccess, &AddRoomChannelCommands);
// The end of a session comes without a request, so this function gets the directory and the user
// id in place of an Exchange.
const SessionEndRegistration kRoomLeaving(Server::kTerminalAccess, &LeaveRoomsOfClosedSession);

}  // namespace

// Stores how the user looks in rooms and shows it at once in those he is in. A user the hall has
// no record of gets one, so a look can be set before he enters any room.
void SetRoomLook(UserDirectory& directory, uint64_t user_id, const RoomLook& look) {
  std::vector<RoomEvent> changed;
  directory.With([&](DirectoryData& data) {
    RoomHall& hall = data.Extension<RoomHall>();
    RoomUser& user = hall.users[user_id];
    user.noble_level = look.noble_level;
    user.car_id = look.car_id;
    user.car_type_id = look.car_type_id;
    // Comes after the look is stored, because the cards are built from the new state. Rooms
    // without the user hear nothing.
    for (const auto& [channel, room] : hall.rooms) {
      if (room.audience.count(user_id) != 0)
        changed.push_back(MakeRoomEvent(channel, user_id, kSetUserInfo, RoomUserInfo(data, room, user_id)));
    }
  });
  // Published after directory.With has returned, as when a session ends.
  for (const RoomEvent& event : changed) PublishRoomEvent(directory, event);
}

}  // namespace devserver
