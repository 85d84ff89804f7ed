// The microphone, gifts, money, moderation, levels and anchors on the stand-in terminal access
// server: the microphone queue and its menu, free voice, gifts paid from the user's balance,
// rankings, kicks, limits, broadcasts, the trumpet, the level tables and the live anchors.
// Changes reach the room's subscribers as room events.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/features/gift_catalogue.h"
#include "signalling/features/group_delivery.h"
#include "signalling/features/room_catalogues.h"
#include "signalling/features/room_hall.h"

namespace devserver {
namespace {

namespace rs = roomserver;

// Answers the room's microphone, gift, money, moderation, level and anchor commands over shared
// state held in Room and RoomHall. A handler parses its request, and those that change a room
// first check that the acting user is the session's user. The work on a room runs in a callback
// given to WithRoom, which checks rights, changes the room, fills the answer and builds RoomEvent
// values in locals outside the callback. After it returns, the answer goes out first and the
// events are published next. AddRoomMicGiftCommands binds the handlers to command ids, and the
// registration at the end hooks it into the terminal access server.
enum RoomEventType : uint32_t {
  // Sent for every accepted queue request, so switching media or changing the mode also arrives
  // under this type, with the whole queue attached.
  kControlMic = 2006,
  kMicControlMenu = 2007,
  kSendGift = 2008,
  // Follows kSendGift for the same gift and carries the giver's new total in the room, not the
  // cost of that gift.
  kExpendTopUserChange = 2016,
  kKickChannelUser = 2019,
  kSetBroadcast = 2022,
  kVoiceUserChanged = 2027,
  kShoutTrumpet = 2028,
  // A second event sent beside kControlMic or kMicControlMenu when the first microphone passes to
  // a user, or when the first user goes on.
  kAnchorMicStarted = 2030,
  kLiveStarted = 2033,
  kSetChannelLimitUser = 2034,
  kChannelWriteLimit = 2035,
  kQuitUnionChannel = 2043,
};

// Actions of free voice, as the client numbers them: 0 asks to speak, 1 stops.
constexpr uint64_t kSpeakFreely = 0;
// Limit kinds of a channel: 1 messages, 2 voice; operator_opt 1 sets, 0 lifts.
constexpr uint64_t kLimitMessages = 1;
// The limit handler tests just these two values: a kind other than 1 is treated as voice, and an
// operation other than 0 adds the user.
constexpr uint64_t kRemove = 0;

// The permission document: by management level, VIP level, noble level and anchor type, the
// functions each may use.
constexpr char kControlDocument[] =
    R"({"AllVest":{"Vest":[{"id":"0","icon":"","level":"0","name":"visitor","functionlist":"[\"1\"]"},)"
    R"({"id":"1","icon":"","level":"1","name":"member","functionlist":"[\"1\",\"2\"]"},)"
    R"({"id":"2","icon":"","level":"2","name":"member","functionlist":"[\"1\",\"2\"]"},)"
    R"({"id":"3","icon":"","level":"3","name":"manager","functionlist":"[\"1\",\"2\",\"3\"]"},)"
    R"({"id":"4","icon":"","level":"4","name":"manager","functionlist":"[\"1\",\"2\",\"3\",\"4\"]"},)"
    R"({"id":"5","icon":"","level":"5","name":"manager","functionlist":"[\"1\",\"2\",\"3\",\"4\"]"},)"
    R"({"id":"6","icon":"","level":"6","name":"owner","functionlist":"[\"1\",\"2\",\"3\",\"4\",\"5\"]"}]},)"
    R"("AllVip":{"Vip":[{"id":"1","name":"vip1","functionlist":"1,6"},{"id":"2","name":"vip2","functionlist":"1,6,7"}]},)"
    R"("AllNoble":{"Noble":[{"id":"1","name":"knight","functionlist":"8"}]},)"
    R"("AllAnchor":{"Anchor":[{"id":"0","name":"none","functionlist":""},{"id":"1","name":"anchor","functionlist":"9"}]}})";

// A template because several message types share the same mic_users field. The queue is passed
// separately from the room so that a caller can send an earlier copy of it, as ControlMenuMic does
// for moves.
template <typename Message>
void FillMicUsers(DirectoryData& data, const Room& room, const std::vector<uint64_t>& queue, Message& message) {
  // Entries keep the queue's order, so the first entry is the user on the first microphone. An
  // empty queue adds no entries.
  for (const uint64_t user : queue) {
    const rs::user_info card = RoomUserInfo(data, room, user);
    rs::queue_mic_user* entry = message.add__mic_users();
    entry->set__uid(user);
    entry->set__gender(card._gender());
    entry->set__channel_manage_level(card._channel_manage_level());
    entry->set__calias(card._calias());
    entry->set__vyid(card._vyid());
    entry->set__header_pic_id(card._header_pic_id());
    entry->set__anchor_type(card._anchor_type());
  }
}

// The usual form, for callers that want the room's queue as it stands after their change.
template <typename Message>
void FillMicUsers(DirectoryData& data, const Room& room, Message& message) {
  FillMicUsers(data, room, room.mic_queue, message);
}

// Closes the gap and keeps the order of the others: taking 7 from 5, 7, 9 leaves 5, 9. A user who
// is not queued changes nothing. It touches the queue alone, not the media switches or the link.
void RemoveFromQueue(Room& room, uint64_t user) {
  room.mic_queue.erase(std::remove(room.mic_queue.begin(), room.mic_queue.end(), user), room.mic_queue.end());
}

// The events of a user put on the first microphone: the anchor's card.
RoomEvent OnFirstMicrophone(DirectoryData& data, const Room& room) {
  // The queue must not be empty here, since front() of an empty vector is undefined. Callers have
  // to establish that someone is first before they call.
  const uint64_t first = room.mic_queue.front();
  const rs::user_info card = RoomUserInfo(data, room, first);
  rs::mic_anchor_info anchor;
  anchor.set__user_id(first);
  anchor.set__anchor_calias(card._calias());
  anchor.set__anchor_rear_light_icon(card._rear_light_icon());
  anchor.set__anchor_type(card._anchor_type());
  anchor.set__anchor_header_pic_id(card._header_pic_id());
  // The rose total is the room's flower count, not a figure kept for the user on the microphone.
  anchor.set__anchor_rose_total(room.flowers);
  anchor.set__vyid(card._vyid());
  return MakeRoomEvent(room.channel_id, first, kAnchorMicStarted, anchor);
}

// One queue request, by type: 0 video and 1 audio (0 open, 1 close) of the first or the linked
// user; 2 the mode (0 free, 1 chairman, 2 queue); 3 the queue itself (0 grab, 1 leave, 2 go on
// when first); 4 the first microphone's time (0 hold, 1 let go); 5 grabbing (0 forbid, 1
// allow). Modes and switches are a manager's; a forbidden grab only a manager's too. The
// answer's process flag is 0; the room hears the change with the queue, from the user who
// asked, and of a user put first on the microphone.
void ControlMicQueue(Exchange& exchange) {
  rs::control_mic request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  const uint64_t user = request._uid();
  const uint64_t action = request._action();
  // Declared outside the callback so that they outlive it and can be published after the answer.
  // On a refusal both stay default constructed and are still handed to PublishRoomEvent below.
  RoomEvent changed, anchored;
  rs::control_mic_resp answer;
  const uint16_t status =
      WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall& hall, Room& room) {
        // The acting user has to be in the room for all request types, managers included.
        if (room.audience.count(user) == 0) return kStatusForbidden;
        // A comparison of rank, so levels above manager pass as well.
        const bool manager = hall.LevelOf(room, user) >= kRoomManager;
        // These three facts are taken before the switch changes the queue; the cases below rely on
        // the state as the user found it.
        const bool queued = std::find(room.mic_queue.begin(), room.mic_queue.end(), user) != room.mic_queue.end();
        const bool first = !room.mic_queue.empty() && room.mic_queue.front() == user;
        bool firstChanged = false;
        switch (request._type()) {
          case rs::video_mode:
          case rs::audio_mode: {
            // Picks whose switches are changed. The test for first comes before the one for
            // linked, so a user who is both changes first_media. A user who is neither gets null
            // and is refused.
            uint32_t* media = first ? &room.first_media : user == room.linked_user ? &room.link_media : nullptr;
            if (media == nullptr || action > 1) return kStatusForbidden;
            // The media state is a bit set: 1 for video, 2 for audio. With video open (1), opening
            // audio gives 3; closing video then clears bit 1 and leaves 2. Repeating an open or a
            // close changes nothing.
            const uint32_t part = request._type() == rs::video_mode ? 1u : 2u;
            *media = action == 0 ? (*media | part) : (*media & ~part);
            break;
          }
          case rs::choose_mic_mode:
            // The range check comes before the cast below, so queue_mode can only receive 0, 1 or
            // 2 here.
            if (!manager || action > 2) return kStatusForbidden;
            room.queue_mode = static_cast<int32_t>(action);
            break;
          case rs::queue_mic_mode:
            if (action == 0) {
              // The ban stops new grabs by users below manager. It does not remove those already
              // queued.
              if (room.forbid_mic && !manager) return kStatusForbidden;
              // A user already queued keeps the old place and is not added twice; the request
              // still succeeds and is still announced.
              if (!queued) room.mic_queue.push_back(user);
              // A grab changes the first microphone only when the queue was empty. If 5 joins an
              // empty queue, the size becomes 1 and 5 is first; if 7 joins next, the size is 2 and
              // nothing changes at the front.
              firstChanged = !queued && room.mic_queue.size() == 1;
            } else if (action == 1) {
              // The result decides both the media reset and the second event below, and that event
              // reads the front of the queue.
              firstChanged = TakeOffMicrophone(room, user);
            } else if (action == 2) {
              // Going on changes no state. It is allowed just for the user in front, which also
              // makes the later read of the queue's front valid.
              if (!first) return kStatusForbidden;
            } else {
              return kStatusForbidden;
            }
            // The switches belong to whoever is first, so a new first user starts with video and
            // audio closed instead of taking over the bits of the one before.
            if (firstChanged) room.first_media = 0;
            break;
          case rs::control_mic_mode:
          case rs::forbid_mic_mode:
            // Both types share one body and differ just in the flag they set. Action 0 turns the
            // flag on and 1 turns it off, so forbid_mic becomes true on 0, meaning that grabbing
            // is forbidden.
            if (!manager || action > 1) return kStatusForbidden;
            (request._type() == rs::control_mic_mode ? room.control_mic : room.forbid_mic) = action == 0;
            break;
          default: return kStatusForbidden;
        }
        // Reached only by accepted requests. The refusals above return before they change the
        // room, so a refused request leaves no partial change.
        answer.set__process_flag(0);
        answer.set__uid(user);
        answer.set__channel_id(room.channel_id);
        answer.set__type(request._type());
        answer.set__action(action);
        answer.set__serial_num(request._serial_num());
        // Built after the switch, so the queue in the push already shows the change.
        rs::notify_control_mic notify;
        notify.set__uid(user);
        notify.set__channnel_id(room.channel_id);
        notify.set__type(request._type());
        notify.set__action(action);
        // The name and number are filled only if the directory knows the user; otherwise those
        // fields stay unset and the push still goes out.
        if (const UserEntry* entry = data.Find(user)) {
          notify.set__nick_name(entry->profile.nick_name);
          notify.set__vyid(entry->profile.vy_number);
        }
        FillMicUsers(data, room, notify);
        changed = MakeRoomEvent(room.channel_id, user, kControlMic, notify);
        // Besides a change at the front, the first user's own "go on" announces the anchor card
        // again, though the queue is the same.
        if (firstChanged || (request._type() == rs::queue_mic_mode && action == 2))
          anchored = OnFirstMicrophone(data, room);
        return kStatusOk;
      });
  // The callback's status decides what the asker gets. Publishing comes after it, so the asker's
  // answer is sent ahead of the room's events.
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, changed);
  PublishRoomEvent(exchange, anchored);
}

// The managers' menu of the microphone queue, as the client numbers its actions.
enum MicMenuAction : uint64_t {
  kMenuLink = 0,      // link the user's microphone with the first one
  kMenuUnlink = 1,    // end the link
  kMenuToSecond = 2,  // move the user to microphone 2 (second in the queue)
  kMenuDown = 3,      // one place down
  kMenuUp = 4,        // one place up
  kMenuClear = 5,     // clear the whole queue
  kMenuRemove = 6,    // take the user off the queue
  kMenuAddTime = 7,   // more speaking time: the queue stays
  kMenuAdd = 8,       // put the user at the end of the queue
};

// A manager's menu action on a user of the room (on the queue, for the moves); the user invited
// to link may cancel his own link. The answer's process flag is 0; the room hears the change with
// the queue, and of a user put first on the microphone. Clients apply a move to the queue the
// push carries, so a move's push carries the queue as it stood before it.
void ControlMenuMic(Exchange& exchange) {
  rs::mic_control_menu request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._operator_id())) return;
  const uint64_t target = request._to_uid();
  const uint64_t action = request._action_();
  RoomEvent changed, anchored;
  rs::mic_control_menu_resp answer;
  const uint16_t status =
      WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall& hall, Room& room) {
        // The exception needs operator and target to be the same user. It is not tied to being
        // linked: a user with no link may send it too, which changes nothing but is still
        // announced.
        const bool ownUnlink = action == kMenuUnlink && request._operator_id() == target;
        // The target must be in the audience for every action, even for clearing the queue, where
        // the target is not otherwise used to change it.
        if ((hall.LevelOf(room, request._operator_id()) < kRoomManager && !ownUnlink) ||
            room.audience.count(target) == 0) {
          return kStatusForbidden;
        }
        std::vector<uint64_t>& queue = room.mic_queue;
        // Must be copied before the switch, because queue is a reference to the room's own vector
        // and changes with it.
        const std::vector<uint64_t> queueBefore = queue;
        // Zero stands for "nobody was first". When user 5 is added to an empty queue, the
        // comparison of 5 with 0 below counts as a new first user.
        const uint64_t firstBefore = queue.empty() ? 0 : queue.front();
        // This iterator is valid until the queue is changed. Each case uses it before or within
        // its own change and not afterwards.
        const auto place = std::find(queue.begin(), queue.end(), target);
        const bool queued = place != queue.end();
        switch (action) {
          // A room holds one link, so linking a user replaces the one linked before.
          case kMenuLink: room.linked_user = target; break;
          case kMenuUnlink:
            // Ends the link just when it is the target's: with 7 linked, unlinking 9 leaves 7
            // linked. The request is accepted either way.
            if (room.linked_user == target) room.linked_user = 0;
            break;
          case kMenuToSecond:
            // With at least two users, one remains after the erase, so begin() + 1 is a valid
            // place to insert. A queue of one has no second place and stays as it is.
            if (queued && queue.size() > 1) {
              // Erasing first gives the right result from either side. In A, B, C, moving C gives
              // A, C, B. Moving A gives B, A, C, which puts B on the first microphone.
              queue.erase(place);
              queue.insert(queue.begin() + 1, target);
            }
            break;
          case kMenuDown:
            // The last user has nobody behind to swap with and stays put. Moving the first user
            // down puts the second one in front, which the comparison after the switch picks up.
            if (queued && place + 1 != queue.end()) std::iter_swap(place, place + 1);
            break;
          case kMenuUp:
            // The first user cannot go higher. In A, B, moving B up gives B, A and makes B first.
            if (queued && place != queue.begin()) std::iter_swap(place, place - 1);
            break;
          // The loop walks a temporary copy, since TakeOffMicrophone is given the room and may
          // change the queue, which would invalidate a walk over the queue itself.
          case kMenuClear:
            // Everything the queue carried ends with it: the link and free voice too.
            for (const uint64_t user : std::vector<uint64_t>(queue)) TakeOffMicrophone(room, user);
            room.linked_user = 0;
            room.link_media = 0;
            room.free_voice.clear();
            break;
          // The returned value is not needed here: a change at the front is found below by
          // comparing the queue's front with firstBefore.
          case kMenuRemove: TakeOffMicrophone(room, target); break;
          case kMenuAddTime: break;
          case kMenuAdd:
            // A user already in the queue keeps the present place instead of moving to the end.
            if (!queued) queue.push_back(target);
            break;
          default: return kStatusForbidden;
        }
        // Compares states instead of asking which action ran, so adding, removing and moving are
        // covered by one test. An emptied queue does not count, because OnFirstMicrophone needs a
        // user in front.
        const bool firstChanged = !queue.empty() && queue.front() != firstBefore;
        // An emptied queue is tested separately because firstChanged is false for it, yet the
        // switches of the user who left must not pass to the next one to join.
        if (queue.empty() || firstChanged) room.first_media = 0;
        answer.set__process_flag(0);
        answer.set__to_uid(target);
        answer.set__channel_id(room.channel_id);
        answer.set__operator_id(request._operator_id());
        answer.set__action_(action);
        rs::notify_mic_control_menu notify;
        notify.set__operator_id(request._operator_id());
        notify.set__to_uid(target);
        notify.set__channel_id(room.channel_id);
        notify.set__action_(action);
        // The push names both sides, operator and target. Either name is left unset if the
        // directory does not know that user.
        if (const UserEntry* user = data.Find(request._operator_id())) {
          notify.set__nick_name(user->profile.nick_name);
          notify.set__vyid(user->profile.vy_number);
        }
        if (const UserEntry* user = data.Find(target)) {
          notify.set__to_nick_name(user->profile.nick_name);
          notify.set__to_vyid(user->profile.vy_number);
        }
        const bool move = action == kMenuToSecond || action == kMenuDown || action == kMenuUp;
        // For B moved up in A, B the room already holds B, A, but the push carries A, B. Sending
        // the new order would make clients apply the move twice. Adding, removing and clearing
        // send the new queue.
        FillMicUsers(data, room, move ? queueBefore : queue, notify);
        changed = MakeRoomEvent(room.channel_id, request._operator_id(), kMicControlMenu, notify);
        // The anchor card follows the real queue after the change, even when the push above
        // carries the earlier order.
        if (firstChanged) anchored = OnFirstMicrophone(data, room);
        return kStatusOk;
      });
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, changed);
  PublishRoomEvent(exchange, anchored);
}

void GetMicUserList(Exchange& exchange) {
  rs::cmd_req_by_channel request;
  if (!exchange.Parse(request)) return;
  rs::queue_mic_user_list answer;
  // A notification message used only as a holder: FillMicUsers writes to a field named mic_users,
  // while the answer calls its list queue_mic. The entries are copied over after the callback, and
  // none exist if the room step failed.
  rs::notify_control_mic users;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    answer.set__channel_id(room.channel_id);
    FillMicUsers(data, room, users);
    return kStatusOk;
  });
  *answer.mutable__queue_mic() = users._mic_users();
  exchange.AnswerOrStatus(status, answer);
}

// The room's microphone as it stands.
void GetMicStateInfo(Exchange& exchange) {
  rs::cmd_req_by_channel request;
  if (!exchange.Parse(request)) return;
  rs::mic_state_info answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    answer.set__channel_id(room.channel_id);
    answer.set__current_mic_mode(room.queue_mode);
    // A linked user of 0 means there is no link, so the mode is derived from the id and not stored
    // separately.
    answer.set__current_link_mic_mode(room.linked_user != 0);
    answer.set__control_mic_state(room.control_mic);
    answer.set__forbid_mic_state(room.forbid_mic);
    // With nobody queued, the id and media of the first user stay unset; reading the front would
    // be undefined.
    if (!room.mic_queue.empty()) {
      answer.set__current_first_up_mic_id(room.mic_queue.front());
      answer.set__first_id_media_state(room.first_media);
    }
    answer.set__current_link_mic_id(room.linked_user);
    answer.set__link_id_media_state(room.link_media);
    for (const uint64_t user : room.free_voice) answer.add__current_speech_id(user);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

// Gives the whole list, not the single change. The query, the reply to a request and the room
// event share it, so all three show free voice in the same form.
rs::free_audio_response FreeVoiceUsers(const Room& room) {
  rs::free_audio_response users;
  users.set__result(0);
  users.set__channel_id(room.channel_id);
  for (const uint64_t user : room.free_voice) users.add__user_ids(user);
  return users;
}

void GetFreeVoiceUserList(Exchange& exchange) {
  rs::request_free_audio_users request;
  if (!exchange.Parse(request)) return;
  rs::free_audio_response answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    answer = FreeVoiceUsers(room);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

void RequestFreeVoice(Exchange& exchange) {
  rs::request_free_audio request;
  // A user can ask just for himself: the id in the request must be the session's.
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._user_id())) return;
  RoomEvent changed;
  rs::free_audio_response answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    if (room.audience.count(request._user_id()) == 0) return kStatusForbidden;
    // Zero is the one value that starts speaking; other actions take the user off. Stopping when
    // not speaking changes nothing and is still announced.
    if (request._action() == kSpeakFreely)
      room.free_voice.insert(request._user_id());
    else
      room.free_voice.erase(request._user_id());
    // Built after the change, and the same message then serves as the event body, so the asker and
    // the room see the same list.
    answer = FreeVoiceUsers(room);
    changed = MakeRoomEvent(room.channel_id, request._user_id(), kVoiceUserChanged, answer);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, changed);
}

// A gift is paid in coins from the giver's balance; the whole room sees it.
void SendGift(Exchange& exchange) {
  rs::gift_expand_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  RoomEvent given, ranked;
  rs::gift_expand_rsp answer;
  // Set before the callback because a refusal is also answered with this message.
  answer.set__uid(request._uid());
  answer.set__currency(kCoin);
  const uint16_t status =
      WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall& hall, Room& room) {
        const auto gift = hall.gifts.find(request._gift_id());
        // These refusals come before the balance is read, so their answer carries the user and the
        // currency but no remaining amount.
        if (gift == hall.gifts.end() || request._count() == 0 || room.audience.count(request._uid()) == 0) {
          return kStatusForbidden;
        }
        // A reference into the hall, so the subtraction below changes the stored balance. The hall
        // keeps balances by user and currency, not by room.
        double& balance = hall.users[request._uid()].balances[kCoin];
        const double cost = gift->second.price * request._count();
        // Set once before the check, so that a giver who cannot pay learns the present balance,
        // and again after payment with what is left.
        answer.set__remain(balance);
        // A cost equal to the balance is accepted and leaves 0. With a price of 5 and a count of 3
        // the cost is 15: a balance of 20 falls to 5, while a balance of 10 is refused and stays
        // 10.
        if (cost > balance) return kStatusForbidden;
        balance -= cost;
        answer.set__remain(balance);
        // The sum per giver feeds the spenders' ranking, the support team and the intimacy value,
        // all of which read room.spent.
        room.spent[request._uid()] += cost;

        const rs::user_info giver = RoomUserInfo(data, room, request._uid());
        const rs::user_info anchor = RoomUserInfo(data, room, room.anchor);
        rs::purchase_action_broadcast notify;
        notify.set__uid(request._uid());
        notify.set__calias(giver._calias());
        notify.set__vyid(giver._vyid());
        notify.set__ancher_uid(room.anchor);
        notify.set__ancher_calias(anchor._calias());
        notify.set__ancher_vyid(anchor._vyid());
        notify.set__gift_id(request._gift_id());
        notify.set__count(request._count());
        notify.set__channel_id(room.channel_id);
        notify.set__user_header_pic_id(giver._header_pic_id());
        notify.set__action_desc("送出" + gift->second.name);
        given = MakeRoomEvent(room.channel_id, request._uid(), kSendGift, notify);
        rs::expend_top_user top;
        top.set__uid(request._uid());
        top.set__channel_id(room.channel_id);
        top.set__ancher_uid(room.anchor);
        // Read after the addition, so it includes this gift. The cast drops the fraction: 12.7 is
        // sent as 12, while the stored sum keeps it.
        top.set__expend_kb_sum(static_cast<uint64_t>(room.spent[request._uid()]));
        top.set__calias(giver._calias());
        top.set__vyid(giver._vyid());
        ranked = MakeRoomEvent(room.channel_id, request._uid(), kExpendTopUserChange, top);
        return kStatusOk;
      });
  // A refused gift still tells the giver the balance, with the status saying why.
  if (status == kStatusForbidden) {
    exchange.Answer(answer, status);
    return;
  }
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, given);
  PublishRoomEvent(exchange, ranked);
}

void QueryAccountBalance(Exchange& exchange) {
  rs::usr_account_query_req request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  rs::usr_account_query_resp answer;
  answer.set__uid(request._uid());
  // Uses the hall without a room, since the balance is the same in whichever room the user is.
  WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    for (const auto& [currency, amount] : hall.users[request._uid()].balances) {
      // Currency 0 asks for all of them. A currency the user has no entry for gives an empty list,
      // not an error.
      if (request._currency() != 0 && request._currency() != currency) continue;
      rs::account_info* account = answer.add__info();
      account->set__remain(amount);
      account->set__currency(currency);
    }
  });
  exchange.Answer(answer);
}

// The users in the room with a VIP level, highest first.
void GetVipUsers(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::vip_top_user_list answer;
  const uint16_t status =
      WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall& hall, Room& room) {
        answer.set__channel_id(room.channel_id);
        // The level is placed first in the pair so that sorting compares levels before user ids.
        std::vector<std::pair<uint32_t, uint64_t>> vips;
        for (const uint64_t user : room.audience) {
          const uint32_t level = hall.users[user].vip_level;
          if (level != 0) vips.emplace_back(level, user);
        }
        // Sorting through reverse iterators gives descending order. Equal levels are ordered by
        // the higher user id: (3,7), (5,2), (3,9) becomes (5,2), (3,9), (3,7).
        std::sort(vips.rbegin(), vips.rend());
        for (const auto& [level, user] : vips) {
          const rs::user_info card = RoomUserInfo(data, room, user);
          rs::vip_top_user* vip = answer.add__vip_user();
          vip->set__uid(user);
          vip->set__channel_id(room.channel_id);
          vip->set__ancher_uid(room.anchor);
          // The VIP level travels in the field named guard_level.
          vip->set__guard_level(level);
          vip->set__calias(card._calias());
          vip->set__vyid(card._vyid());
        }
        return kStatusOk;
      });
  exchange.AnswerOrStatus(status, answer);
}

// The biggest spenders of the room, highest first.
void GetExpendTopUser(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::expend_top_user_list answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    answer.set__channel_id(room.channel_id);
    std::vector<std::pair<double, uint64_t>> spenders;
    // Taken from the spending record and not from the audience, so a giver who is no longer in the
    // room can still be listed. The list is not cut to a fixed length.
    for (const auto& [user, spent] : room.spent) spenders.emplace_back(spent, user);
    // Sorted on the exact amounts before the fraction is dropped: 10.9 comes ahead of 10.2
    // although both are sent as 10. Equal amounts put the higher user id first.
    std::sort(spenders.rbegin(), spenders.rend());
    // Looked up once before the loop, because the anchor is the same for all entries.
    const rs::user_info anchor = RoomUserInfo(data, room, room.anchor);
    for (const auto& [spent, user] : spenders) {
      const rs::user_info card = RoomUserInfo(data, room, user);
      // Despite its name, this repeated field holds the ranking entries themselves; the name of a
      // user is the calias inside an entry.
      rs::expend_top_user* top = answer.add__calias();
      top->set__uid(user);
      top->set__channel_id(room.channel_id);
      top->set__ancher_uid(room.anchor);
      top->set__expend_kb_sum(static_cast<uint64_t>(spent));
      top->set__calias(card._calias());
      top->set__vyid(card._vyid());
      top->set__header_pic_id(card._header_pic_id());
      top->set__ancher_calias(anchor._calias());
      top->set__ancher_vyid(anchor._vyid());
    }
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

// The anchor's supporting team: who spent on gifts in the anchor's room, and hearts given.
void GetSupportTeams(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::supporting_team_list answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    answer.set__ancher_uid(room.anchor);
    // Members come in the order of the spending record, not sorted by amount, unlike the spenders'
    // ranking.
    for (const auto& [user, spent] : room.spent) {
      const rs::user_info card = RoomUserInfo(data, room, user);
      rs::supporting_team* member = answer.add__supporting_team_list();
      member->set__user_id(user);
      member->set__calias(card._calias());
      member->set__vyid(card._vyid());
      // The intimacy value is the user's spending in this room with its fraction dropped.
      member->set__intimate_value(static_cast<uint32_t>(spent));
    }
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

void GetIntimate(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::anchor_intimate answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    answer.set__user_id(request._uid());
    answer.set__ancher_uid(room.anchor);
    // A user who has spent nothing here has no entry. That is a normal case: both the value and
    // the rank are then 0.
    const auto spent = room.spent.find(request._uid());
    answer.set__intimate_value(spent == room.spent.end() ? 0 : static_cast<uint32_t>(spent->second));
    uint32_t rank = 1;
    for (const auto& [user, amount] : room.spent) {
      // The rank is 1 plus the number of users who spent more. With 50, 30, 30 and 10, both users
      // at 30 get rank 2 and the one at 10 gets rank 4. No sorting is needed.
      if (user != request._uid() && spent != room.spent.end() && amount > spent->second) ++rank;
    }
    answer.set__rank(spent == room.spent.end() ? 0 : rank);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

void GetAnchorInfo(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::anchor_info answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    const rs::user_info anchor = RoomUserInfo(data, room, room.anchor);
    answer.set__user_id(room.anchor);
    answer.set__anchor_calias(anchor._calias());
    // A fixed value: the type in the anchor's card is not used here.
    answer.set__anchor_type(rs::anchor_default);
    answer.set__anchor_header_pic_id(anchor._header_pic_id());
    answer.set__anchor_rose_total(room.flowers);
    answer.set__anchor_live_notify_total(room.live_notify.size());
    answer.set__vyid(anchor._vyid());
    // Tells the asking user whether he is among those who follow the anchor's live notices; the
    // total above counts them all.
    answer.set__live_notify_me(room.live_notify.count(request._uid()) != 0 ? 1 : 0);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

void GetGift(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::global_gift_conf answer;
  // The document is built inside the directory's callback, where the data may be read. The
  // request's room plays no part, so the gifts are the same for all rooms.
  exchange.directory().With([&](DirectoryData& data) { answer.set__gift_json(GiftDocument(data)); });
  exchange.Answer(answer);
}

void GetGlobalGiftConf(Exchange& exchange) {
  rs::global_gift_conf_request request;
  if (!exchange.Parse(request)) return;
  rs::global_gift_conf_response answer;
  // The user and channel are echoed from the request and not looked up, so an unknown channel does
  // not make this fail.
  answer.set__uid(request._uid());
  answer.set__channel_id(request._channel_id());
  WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    // A set because gifts share groups: gifts in groups 2, 1 and 2 give groups 1 and 2, once each
    // and in rising order.
    std::set<uint32_t> groups;
    for (const auto& [id, gift] : hall.gifts) {
      rs::global_gift_orderes_info* order = answer.add__gift_orderes();
      order->set__gift_id(id);
      order->set__orderes(gift.order);
      groups.insert(gift.group);
    }
    for (const uint32_t group : groups) {
      rs::global_gift_group_info* info = answer.add__gift_groups();
      info->set__id(group);
      // The name is made from the number, so group 2 becomes "第2组".
      info->set__name("第" + std::to_string(group) + "组");
    }
  });
  exchange.Answer(answer);
}

// The asked gifts that exist, in the order asked.
void GetGlobalGiftInfo(Exchange& exchange) {
  rs::global_gift_info_request request;
  if (!exchange.Parse(request)) return;
  rs::global_gift_info_response answer;
  answer.set__uid(request._uid());
  answer.set__channel_id(request._channel_id());
  WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    for (const uint32_t id : request._gift_id()) {
      const auto gift = hall.gifts.find(id);
      // Unknown ids are left out without an error, so the answer can be shorter than the request
      // and has to be matched by id, not by position. An id asked twice is answered twice.
      if (gift == hall.gifts.end()) continue;
      rs::global_gift_info* info = answer.add__gift_info();
      info->set__id(id);
      info->set__name(gift->second.name);
      info->set__vymoney(gift->second.price);
      info->set__orderes(gift->second.order);
      info->add__group(gift->second.group);
    }
  });
  exchange.Answer(answer);
}

void GetCarConfig(Exchange& exchange) {
  rs::request_car_config request;
  if (!exchange.Parse(request)) return;
  rs::global_car_config answer;
  // With hands back what the callback returns, so the catalogue text leaves the directory's
  // callback as a finished string.
  answer.set__json(exchange.directory().With([](DirectoryData& data) { return CarCatalogue(data); }));
  exchange.Answer(answer);
}

void GetControlGlobal(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::level_control_list answer;
  // One entry carries the whole document. Inside it the function lists are strings of two forms:
  // those of the vest levels hold the text of a JSON array, the others plain numbers separated by
  // commas.
  answer.add__manage_function_list()->set__json(kControlDocument);
  exchange.Answer(answer);
}

// The level tables: higher levels may do more (functions 1 to the level).
template <typename Response>
void FillLevelTable(Response& answer, uint64_t user, uint32_t level, const std::string& name) {
  answer.set__uid(user);
  answer.set__name(name);
  // Level 3 gives functions 1, 2 and 3; level 0 gives none. The loop runs once per level, so the
  // caller has to keep the level small.
  for (uint32_t function = 1; function <= level; ++function) answer.add__functionlist(function);
}

// Works from the request alone, without the hall: it describes the level asked about, not the
// level the user really has.
void GetLevelControlVest(Exchange& exchange) {
  rs::level_control_vest_request request;
  if (!exchange.Parse(request)) return;
  rs::level_control_vest_responce answer;
  FillLevelTable(answer, request._uid(), request._manage_level(), rs::manage_level_Name(request._manage_level()));
  answer.set__manage_level(request._manage_level());
  // The icon follows the number of the level, so level 3 gives vest_3.png.
  answer.set__icon("vest_" + std::to_string(request._manage_level()) + ".png");
  exchange.Answer(answer);
}

void GetLevelControlVip(Exchange& exchange) {
  rs::level_control_vip_request request;
  if (!exchange.Parse(request)) return;
  rs::level_control_vip_responce answer;
  // VIP levels are plain numbers, so the list is capped at 10 functions. Level 15 gets functions 1
  // to 10, while the name and the level in the answer still say 15.
  FillLevelTable(answer, request._uid(), std::min<uint32_t>(request._vip_level(), 10),
                 "VIP " + std::to_string(request._vip_level()));
  answer.set__vip_level(request._vip_level());
  exchange.Answer(answer);
}

void GetLevelControlNoble(Exchange& exchange) {
  rs::level_control_noble_request request;
  if (!exchange.Parse(request)) return;
  rs::level_control_noble_responce answer;
  // The name is that of the enum value, from the function protobuf generates for it, so renaming a
  // value in the schema changes what clients see.
  FillLevelTable(answer, request._uid(), request._noble_level(), rs::NobleLel_Name(request._noble_level()));
  answer.set__noble_level(request._noble_level());
  exchange.Answer(answer);
}

void GetLevelControlAnchor(Exchange& exchange) {
  rs::level_control_anchor_request request;
  if (!exchange.Parse(request)) return;
  rs::level_control_anchor_responce answer;
  // The anchor type serves as the level: its numeric value decides how many functions are listed.
  FillLevelTable(answer, request._uid(), request._anchor_type(), rs::AnchorType_Name(request._anchor_type()));
  answer.set__anchor_type(request._anchor_type());
  exchange.Answer(answer);
}

void GetLiveAnchorList(Exchange& exchange) {
  rs::live_anchor_req request;
  if (!exchange.Parse(request)) return;
  rs::live_anchor_resp answer;
  answer.set__uid(request._uid());
  WithHall(exchange, [&](DirectoryData&, RoomHall& hall) {
    for (const auto& [channel, room] : hall.rooms) {
      // Goes through all rooms of the hall and lists the anchors of those marked live. The result
      // does not depend on a room named in the request.
      if (room.live) answer.add__anchor_id_list(room.anchor);
    }
  });
  exchange.Answer(answer);
}

// A manager sends a user out of the room for a while; the answer has no body.
void KickChannelUser(Exchange& exchange) {
  rs::kick_channel_user request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._operator_uid())) return;
  RoomEvent kicked;
  const uint16_t status =
      WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall& hall, Room& room) {
        // Being a manager is not enough: the operator must also stand strictly above the target. A
        // manager cannot remove another manager or himself, since equal levels are refused.
        if (hall.LevelOf(room, request._operator_uid()) < kRoomManager ||
            hall.LevelOf(room, request._uid()) >= hall.LevelOf(room, request._operator_uid())) {
          return kStatusForbidden;
        }
        // The user leaves the audience, the queue and free voice together, so the room keeps no
        // speaker who is gone. A target who is not in these lists is no error, and the event is
        // still sent.
        room.audience.erase(request._uid());
        RemoveFromQueue(room, request._uid());
        room.free_voice.erase(request._uid());
        rs::kick_user_notify notify;
        notify.set__uid(request._uid());
        notify.set__operator_uid(request._operator_uid());
        notify.set__channel_id(room.channel_id);
        // Duration and reason are passed on as the operator gave them.
        notify.set__duration(request._duration());
        notify.set__reason(request._reason());
        const rs::user_info kicked_card = RoomUserInfo(data, room, request._uid());
        const rs::user_info operator_card = RoomUserInfo(data, room, request._operator_uid());
        notify.set__calias(kicked_card._calias());
        notify.set__vyid(kicked_card._vyid());
        notify.set__operator_calias(operator_card._calias());
        notify.set__operator_vyid(operator_card._vyid());
        kicked = MakeRoomEvent(room.channel_id, request._operator_uid(), kKickChannelUser, notify);
        return kStatusOk;
      });
  // Success and refusal alike are told by the status alone.
  exchange.AnswerStatus(status);
  PublishRoomEvent(exchange, kicked);
}

// A manager's broadcast to the levels it names; the answer has no body.
void SetBroadcast(Exchange& exchange) {
  rs::channel_broadcast request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  RoomEvent sent;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall& hall, Room& room) {
    // This check is the whole of the room's part: no state of the room is changed.
    if (hall.LevelOf(room, request._uid()) < kRoomManager) return kStatusForbidden;
    // The request itself is the event body, so the levels it names reach the subscribers inside
    // it; no recipients are picked here.
    sent = MakeRoomEvent(room.channel_id, request._uid(), kSetBroadcast, request);
    return kStatusOk;
  });
  exchange.AnswerStatus(status);
  PublishRoomEvent(exchange, sent);
}

void ShoutTrumpet(Exchange& exchange) {
  rs::shout_trumpet request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  RoomEvent shouted;
  rs::cmd_resp answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    // Presence in the room is enough; no manager level is needed.
    if (room.audience.count(request._uid()) == 0) return kStatusForbidden;
    shouted = MakeRoomEvent(room.channel_id, request._uid(), kShoutTrumpet, request);
    answer = Acknowledgement(request._uid(), room);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, shouted);
}

void NotifyLiveStart(Exchange& exchange) {
  rs::notify_live_start request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._anchor_id())) return;
  RoomEvent started;
  // Filled within the callback, where the directory data is at hand, and used after it, because
  // the delivery works on the directory itself.
  std::vector<GroupRecipient> followers;  // of the anchor's live-notice group
  rs::notify_live_start_response answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    // The session's user must be this room's anchor; a manager cannot announce the show in the
    // anchor's place.
    if (room.anchor != request._anchor_id()) return kStatusForbidden;
    answer.set__result(0);
    answer.set__anchor_id(room.anchor);
    answer.set__channel_id(room.channel_id);
    const rs::user_info anchor = RoomUserInfo(data, room, room.anchor);
    rs::live_started_notify notify;
    notify.set__anchor_id(room.anchor);
    notify.set__channel_id(room.channel_id);
    notify.set__anchor_calias(anchor._calias());
    notify.set__anchor_header_pic_id(anchor._header_pic_id());
    notify.set__vyid(anchor._vyid());
    started = MakeRoomEvent(room.channel_id, room.anchor, kLiveStarted, notify);
    // The anchor's id is used to find subscribers. They can belong to groups of several types, so
    // the list is narrowed to the live-notice type before sending.
    for (const GroupRecipient& subscriber : SubscribedRecipients(data, room.anchor))
      if (subscriber.group_type == vy_im_group::LIVE_NOTIFY_GROUP_TYPE) followers.push_back(subscriber);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
  // The room's subscribers get the event here. The group message below reuses its sender, type and
  // body, so both ways carry the same notice. On a refusal followers is empty and the unfilled
  // event is not used for the group.
  PublishRoomEvent(exchange, started);
  // Followers hear of the show wherever they are: through the anchor's live-notice group.
  if (!followers.empty())
    DeliverGroupMessage(exchange.directory(), followers,
                        GroupMessage(started.from_user_id, vy_im_group::LIVE_NOTIFY_GROUP_TYPE, started.from_user_id,
                                     started.type, started.body));
}

void GetChannelLimitUserList(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::channel_limit_user_list answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    answer.set__channelid(room.channel_id);
    // The two limits are independent, so one user can appear in both lists.
    for (const uint64_t user : room.limited_messages) answer.add__limit_msg_u(user);
    for (const uint64_t user : room.limited_voice) answer.add__limit_voice_u(user);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

void SetChannelLimitUser(Exchange& exchange) {
  rs::channel_limit_user request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._operator_uid())) return;
  RoomEvent limited;
  rs::cmd_resp answer;
  const uint16_t status = WithRoom(exchange, request._channelid(), [&](DirectoryData&, RoomHall& hall, Room& room) {
    // Just the operator's level is checked. The target need not be in the room, so a limit can be
    // set or lifted for a user who is away.
    if (hall.LevelOf(room, request._operator_uid()) < kRoomManager) return kStatusForbidden;
    // A reference to the chosen set, so one piece of code below serves both limits. Setting a
    // limit twice or lifting one that is not there leaves the set as it was.
    std::set<uint64_t>& list = request._operator_type() == kLimitMessages ? room.limited_messages : room.limited_voice;
    if (request._operator_opt() == kRemove)
      list.erase(request._uid());
    else
      list.insert(request._uid());
    limited = MakeRoomEvent(room.channel_id, request._operator_uid(), kSetChannelLimitUser, request);
    // The acknowledgement is made out to the operator, not to the limited user, who is named in
    // the event.
    answer = Acknowledgement(request._operator_uid(), room);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, limited);
}

void GetChannelWriteLimit(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::channel_typewriting_info answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData&, RoomHall&, Room& room) {
    answer.set__channelid(room.channel_id);
    // Gives back the value last stored by SetChannelWriteLimit, unchanged.
    answer.set__type(room.typing_limit);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
}

void SetChannelWriteLimit(Exchange& exchange) {
  rs::channel_typewriting request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  RoomEvent changed;
  rs::cmd_resp answer;
  const uint16_t status = WithRoom(exchange, request._channelid(), [&](DirectoryData&, RoomHall& hall, Room& room) {
    if (hall.LevelOf(room, request._uid()) < kRoomManager) return kStatusForbidden;
    // One value for the whole room, stored as it comes. A new setting replaces the old one, and
    // the request goes to the room as the event body.
    room.typing_limit = request._operator_opt();
    changed = MakeRoomEvent(room.channel_id, request._uid(), kChannelWriteLimit, request);
    answer = Acknowledgement(request._uid(), room);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, changed);
}

// A manager gives up its place in the room's union of managers.
void UserQuitUnion(Exchange& exchange) {
  rs::quit_union_channel request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._uid())) return;
  RoomEvent left;
  rs::cmd_resp answer;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    // The erase is both the test and the change. A user who is not a manager of the room erases
    // nothing, gets the not-found status and causes no event.
    if (room.managers.erase(request._uid()) == 0) return kStatusNotFound;
    const rs::user_info card = RoomUserInfo(data, room, request._uid());
    rs::quit_union_notify notify;
    notify.set__uid(request._uid());
    notify.set__channel_id(room.channel_id);
    notify.set__calias(card._calias());
    notify.set__vyid(card._vyid());
    left = MakeRoomEvent(room.channel_id, request._uid(), kQuitUnionChannel, notify);
    answer = Acknowledgement(request._uid(), room);
    return kStatusOk;
  });
  exchange.AnswerOrStatus(status, answer);
  PublishRoomEvent(exchange, left);
}

// The anchor's sign of life while live; the client waits for no answer, but gets one.
void AnchorHeartbeat(Exchange& exchange) {
  rs::anchor_heartbeat request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request._anchorid())) return;
  // Just compares the sender with the room's anchor and returns the status; the room is not
  // changed and no event is sent.
  exchange.AnswerStatus(WithRoom(exchange, request._channelid(), [&](DirectoryData&, RoomHall&, Room& room) {
    return room.anchor == request._anchorid() ? kStatusOk : kStatusForbidden;
  }));
}

// A handler can be reached only through its entry here. The command id appears twice in an entry,
// as the table key and inside Switched, and the two must agree.
void AddRoomMicGiftCommands(CommandTable& table) {
  table.Add(vycmd::kControlMicQueue, Switched(vycmd::kControlMicQueue, &ControlMicQueue));
  table.Add(vycmd::kControlMenuMic, Switched(vycmd::kControlMenuMic, &ControlMenuMic));
  table.Add(vycmd::kGetMicUserList, Switched(vycmd::kGetMicUserList, &GetMicUserList));
  table.Add(vycmd::kGetMicStateInfo, Switched(vycmd::kGetMicStateInfo, &GetMicStateInfo));
  table.Add(vycmd::kGetFreeVoiceUserList, Switched(vycmd::kGetFreeVoiceUserList, &GetFreeVoiceUserList));
  table.Add(vycmd::kRequestFreeVoice, Switched(vycmd::kRequestFreeVoice, &RequestFreeVoice));
  table.Add(vycmd::kSendGift, Switched(vycmd::kSendGift, &SendGift));
  table.Add(vycmd::kQueryAccountBalance, Switched(vycmd::kQueryAccountBalance, &QueryAccountBalance));
  table.Add(vycmd::kGetVipUsers, Switched(vycmd::kGetVipUsers, &GetVipUsers));
  table.Add(vycmd::kGetExpendTopUser, Switched(vycmd::kGetExpendTopUser, &GetExpendTopUser));
  table.Add(vycmd::kGetSupportTeams, Switched(vycmd::kGetSupportTeams, &GetSupportTeams));
  table.Add(vycmd::kGetIntimate, Switched(vycmd::kGetIntimate, &GetIntimate));
  table.Add(vycmd::kGetAnchorInfo, Switched(vycmd::kGetAnchorInfo, &GetAnchorInfo));
  table.Add(vycmd::kGetGift, Switched(vycmd::kGetGift, &GetGift));
  table.Add(vycmd::kGetGlobalGiftConf, Switched(vycmd::kGetGlobalGiftConf, &GetGlobalGiftConf));
  table.Add(vycmd::kGetGlobalGiftInfo, Switched(vycmd::kGetGlobalGiftInfo, &GetGlobalGiftInfo));
  table.Add(vycmd::kGetCarConfig, Switched(vycmd::kGetCarConfig, &GetCarConfig));
  table.Add(vycmd::kGetControlGlobal, Switched(vycmd::kGetControlGlobal, &GetControlGlobal));
  table.Add(vycmd::kGetLevelControlVest, Switched(vycmd::kGetLevelControlVest, &GetLevelControlVest));
  table.Add(vycmd::kGetLevelControlVip, Switched(vycmd::kGetLevelControlVip, &GetLevelControlVip));
  table.Add(vycmd::kGetLevelControlNoble, Switched(vycmd::kGetLevelControlNoble, &GetLevelControlNoble));
  table.Add(vycmd::kGetLevelControlAnchor, Switched(vycmd::kGetLevelControlAnchor, &GetLevelControlAnchor));
  table.Add(vycmd::kGetLiveAnchorList, Switched(vycmd::kGetLiveAnchorList, &GetLiveAnchorList));
  table.Add(vycmd::kKickChannelUser, Switched(vycmd::kKickChannelUser, &KickChannelUser));
  table.Add(vycmd::kSetBroadcast, Switched(vycmd::kSetBroadcast, &SetBroadcast));
  table.Add(vycmd::kShoutTrumpet, Switched(vycmd::kShoutTrumpet, &ShoutTrumpet));
  table.Add(vycmd::kNotifyLiveStart, Switched(vycmd::kNotifyLiveStart, &NotifyLiveStart));
  table.Add(vycmd::kGetChannelLimitUserList, Switched(vycmd::kGetChannelLimitUserList, &GetChannelLimitUserList));
  table.Add(vycmd::kSetChannelLimitUser, Switched(vycmd::kSetChannelLimitUser, &SetChannelLimitUser));
  table.Add(vycmd::kGetChannelWriteLimit, Switched(vycmd::kGetChannelWriteLimit, &GetChannelWriteLimit));
  table.Add(vycmd::kSetChannelWriteLimit, Switched(vycmd::kSetChannelWriteLimit, &SetChannelWriteLimit));
  table.Add(vycmd::kUserQuitUnion, Switched(vycmd::kUserQuitUnion, &UserQuitUnion));
  table.Add(vycmd::kAnchorHeartbeat, Switched(vycmd::kAnchorHeartbeat, &AnchorHeartbeat));
}

// A namespace-scope object, constructed at program start. It passes on the function above, which
// is how handlers with internal linkage become reachable without a header.
const FeatureRegistration kRoomMicGifts(Server::kTerminalAccess, &AddRoomMicGiftCommands);

}  // namespace
}  // namespace devserver
