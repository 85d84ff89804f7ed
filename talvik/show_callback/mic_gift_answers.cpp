/*
 * Converts microphone, gift, account, VIP and car answers from protobuf messages into callback
 * records. Answers without lists are copied member by member and returned by value. The others
 * build their arrays through the ListAnswer, using a small filler for each kind of row, and then
 * store counts and pointers in its record; a refused array makes them return false.
 * MakeGlobalGiftInfo goes one level deeper, because its rows hold arrays too, and keeps those in
 * answer.nested. The JSON texts are not copied: their records point at the strings inside the
 * message.
 */
#include "show_callback/mic_gift_answers.h"

#include "common/record_text.h"
#include "records/room_event_fills.h"

namespace talvik {

namespace {

// The fillers in this group write one row that ElementList supplies. They return nothing and so
// cannot report a failure, which is enough because they build no arrays; compare fill_gift in
// MakeGlobalGiftInfo.
void FillGiftOrder(const roomserver::global_gift_orderes_info& message, GiftOrderesInfo_s& record) {
  record.gift_id = message._gift_id();
  record.orderes = message._orderes();
}

void FillGiftEffect(const roomserver::global_gift_effect_info& message, GiftEffectInfo_s& record) {
  record.id = message._id();
  CopyText(record.effectnum, message._effectnum());
  CopyText(record.effectname, message._effectname());
}

void FillGiftGroup(const roomserver::global_gift_group_info& message, GiftGroupInfo_s& record) {
  record.id = message._id();
  record.counts = message._counts();
  CopyText(record.name, message._name());
  CopyText(record.desc, message._desc());
}

void FillAccount(const roomserver::account_info& message, AccountInfo_s& record) {
  record.remain = message._remain();
  record.currency = message._currency();
}

void FillVipUser(const roomserver::vip_top_user& message, VipTopUser_s& record) {
  record.uid = message._uid();
  record.channel_id = message._channel_id();
  record.ancher_uid = message._ancher_uid();
  record.noble_level = message._noble_level();
  record.guard_level = message._guard_level();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
}

}  // namespace

ControlMenuMicResponse_s MakeMicMenuAnswer(const roomserver::mic_control_menu_resp& message) {
  ControlMenuMicResponse_s record{};
  record.process_flag = message._process_flag();
  record.operator_id = message._operator_id();
  record.to_uid = message._to_uid();
  record.channel_id = message._channel_id();
  // The accessor of this message is _action_ with a closing underscore, while control_mic_resp in
  // the next function has _action.
  record.action = message._action_();
  return record;
}

// The process_flag is passed on without being examined, so the other members are filled in the
// same way whatever its value.
ControlMicQueueResponse_s MakeMicQueueAnswer(const roomserver::control_mic_resp& message) {
  ControlMicQueueResponse_s record{};
  record.process_flag = message._process_flag();
  record.uid = message._uid();
  record.channel_id = message._channel_id();
  record.type = message._type();
  record.action = message._action();
  record.serial_num = message._serial_num();
  return record;
}

bool MakeMicState(const roomserver::mic_state_info& message, ListAnswer<GetMicStateInfoResponse_s>& answer) {
  const auto speakers = NumberList(answer.arrays, message._current_speech_id());
  if (!speakers) return false;
  GetMicStateInfoResponse_s& record = answer.record;
  record.channel_id = message._channel_id();
  record.current_mic_mode = message._current_mic_mode();
  // This value and the next two are tested for truth and stored as 1 or 0, whereas
  // current_mic_mode above is copied unchanged.
  record.current_link_mic_mode = message._current_link_mic_mode() ? 1 : 0;
  record.control_mic_state = message._control_mic_state() ? 1 : 0;
  record.forbid_mic_state = message._forbid_mic_state() ? 1 : 0;
  record.anchor_up_mic_time = message._anchor_up_mic_time();
  record.anchor_remain_mic_time = message._anchor_remain_mic_time();
  // The two ids here and below are not looked up in current_speech_id, so do not assume that
  // either is an element of that list.
  record.current_first_up_mic_id = message._current_first_up_mic_id();
  record.first_id_media_state = message._first_id_media_state();
  record.current_link_mic_id = message._current_link_mic_id();
  record.link_id_media_state = message._link_id_media_state();
  record.current_speech_count = speakers->count;
  record.current_speech_id = speakers->elements;
  return true;
}

bool MakeMicUsers(const roomserver::queue_mic_user_list& message, ListAnswer<GetMicUserListResponse_s>& answer) {
  const auto users = ElementList<QueueMicUser_s>(answer.arrays, message._queue_mic(), &FillQueueMicUser);
  if (!users) return false;
  answer.record.channel_id = message._channel_id();
  answer.record.count = users->count;
  answer.record.queue_mic = users->elements;
  return true;
}

namespace {

// Listing the free speakers and requesting free voice are answered with the same message type but
// different record types. Record is deduced from the answer, and the two public functions below
// only select it. Both records must therefore keep the members result, channel_id, count and
// user_ids. The result is copied without being tested, so the list is built whatever it says.
template <typename Record>
bool MakeFreeVoice(const roomserver::free_audio_response& message, ListAnswer<Record>& answer) {
  const auto users = NumberList(answer.arrays, message._user_ids());
  if (!users) return false;
  answer.record.result = message._result();
  answer.record.channel_id = message._channel_id();
  answer.record.count = users->count;
  answer.record.user_ids = users->elements;
  return true;
}

}  // namespace

bool MakeFreeVoiceList(const roomserver::free_audio_response& message,
                       ListAnswer<GetFreeVoiceUserListResponse_s>& answer) {
  return MakeFreeVoice(message, answer);
}

bool MakeFreeVoiceRequest(const roomserver::free_audio_response& message,
                          ListAnswer<RequestFreeVoiceResponse_s>& answer) {
  return MakeFreeVoice(message, answer);
}

GetGiftResponse_s MakeGiftConfig(const roomserver::global_gift_conf& message) {
  GetGiftResponse_s record{};
  // Pointer and length describe one string in the message. The length is in bytes without the
  // closing zero, so the text [] gives 2. The cast to 32 bits loses nothing, as a protobuf message
  // stays below 2 GiB.
  record.gift_json = message._gift_json().c_str();
  record.gift_json_len = static_cast<uint32_t>(message._gift_json().size());
  return record;
}

SendGiftResponse_s MakeSendGiftAnswer(const roomserver::gift_expand_rsp& message) {
  SendGiftResponse_s record{};
  record.uid = message._uid();
  record.remain = message._remain();
  record.currency = message._currency();
  return record;
}

bool MakeGlobalGiftConf(const roomserver::global_gift_conf_response& message,
                        ListAnswer<GetGlobalGiftConfResponse_s>& answer) {
  // Orders, effects, groups: in that order.
  const auto orders = ElementList<GiftOrderesInfo_s>(answer.arrays, message._gift_orderes(), &FillGiftOrder);
  // All three lists are attempted before the test below, and they share one budget, so lists that
  // fit singly can be refused together. With room for 100 bytes and lists of 40, 40 and 30, the
  // sum is 110 and the whole answer is rejected; no part of it is delivered.
  const auto effects = ElementList<GiftEffectInfo_s>(answer.arrays, message._gift_effects(), &FillGiftEffect);
  const auto groups = ElementList<GiftGroupInfo_s>(answer.arrays, message._gift_groups(), &FillGiftGroup);
  if (!orders || !effects || !groups) return false;
  GetGlobalGiftConfResponse_s& record = answer.record;
  record.uid = message._uid();
  record.channel_id = message._channel_id();
  record.gift_orderes_count = orders->count;
  record.gift_orderes = orders->elements;
  record.gift_effects_count = effects->count;
  record.gift_effects = effects->elements;
  record.gift_groups_count = groups->count;
  record.gift_groups = groups->elements;
  return true;
}

bool MakeGlobalGiftInfo(const roomserver::global_gift_info_response& message,
                        ListAnswer<GetGlobalGiftInfoResponse_s>& answer) {
  // The number of gifts is needed ahead of ElementList, because the inner arrays are built while
  // the rows are being filled and their budget must already include the record and all rows. With
  // a record of 24 bytes and three gifts of 200 bytes each, nested starts at 24 + 3 * 200 = 624.
  const int32_t count = message._gift_info_size();
  // Each gift's group and effect numbers are arrays of their own, counted after the gifts
  // against the same budget and freed before them.
  answer.nested.emplace(sizeof answer.record + static_cast<size_t>(count) * sizeof(GlobalGiftInfo_s));
  // The reference is taken after emplace, as there may be no object to refer to before it. Another
  // emplace would destroy the object while the filler still refers to it.
  CallbackArrays& nested = *answer.nested;
  bool fits = true;
  // Runs once for each gift that ElementList converts. It captures locals by reference, so it must
  // not be kept beyond this function. Both inner lists are built before the row is written, so a
  // refused gift gets none of its members from here.
  const auto fill_gift = [&nested, &fits](const roomserver::global_gift_info& gift, GlobalGiftInfo_s& record) {
    const auto groups = NumberList(nested, gift._group());
    const auto effects = NumberList(nested, gift._effect());
    if (!groups || !effects) {
      // The filler has no return value, so a refusal is reported through this flag, which is never
      // set back to true. If the second of three gifts is refused, the third may still be filled,
      // but the answer as a whole fails.
      fits = false;
      return;
    }
    record.id = gift._id();
    CopyText(record.pid, gift._pid());
    record.orderes = gift._orderes();
    record.vymoney = gift._vymoney();
    record.vyticket = gift._vyticket();
    record.vymetacs = gift._vymetacs();
    CopyText(record.pic, gift._pic());
    CopyText(record.pic_gif, gift._pic_gif());
    // These pointers lead to arrays made through nested, while the row itself comes from
    // answer.arrays. Both must stay alive for as long as the record is read.
    record.group_count = groups->count;
    record.group = groups->elements;
    record.effect_count = effects->count;
    record.effect = effects->elements;
    record.stype = gift._stype();
    CopyText(record.name, gift._name());
    CopyText(record.desc, gift._desc());
    CopyText(record.mpicgif, gift._mpicgif());
    CopyText(record.selectpic, gift._selectpic());
  };
  const auto gifts = ElementList<GlobalGiftInfo_s>(answer.arrays, message._gift_info(), fill_gift);
  // The two tests cover different failures: gifts is empty when the rows do not fit, and fits is
  // false when an inner list of some gift did not. The flag has its final value only once
  // ElementList has returned, and without it a row left unfilled would reach the callback.
  if (!gifts || !fits) return false;
  answer.record.uid = message._uid();
  answer.record.channel_id = message._channel_id();
  answer.record.count = gifts->count;
  answer.record.gift_info = gifts->elements;
  return true;
}

bool MakeAccountBalance(const roomserver::usr_account_query_resp& message,
                        ListAnswer<QueryAccountBalanceResponse_s>& answer) {
  // Each account keeps its amount beside its currency; nothing is converted or added up, so the
  // reader must not compare amounts without looking at the currency.
  const auto accounts = ElementList<AccountInfo_s>(answer.arrays, message._info(), &FillAccount);
  if (!accounts) return false;
  answer.record.uid = message._uid();
  answer.record.count = accounts->count;
  answer.record.info = accounts->elements;
  return true;
}

bool MakeVipUsers(const roomserver::vip_top_user_list& message, ListAnswer<GetVipUsersResponse_s>& answer) {
  const auto users = ElementList<VipTopUser_s>(answer.arrays, message._vip_user(), &FillVipUser);
  if (!users) return false;
  answer.record.channel_id = message._channel_id();
  answer.record.count = users->count;
  answer.record.vip_user = users->elements;
  return true;
}

GetCarConfigResponse_s MakeCarConfig(const roomserver::global_car_config& message) {
  GetCarConfigResponse_s record{};
  // No length goes with this text, unlike in MakeGiftConfig, so the reader depends on the closing
  // zero that c_str() guarantees. An empty text gives a pointer to that zero, not null.
  record.json = message._json().c_str();
  return record;
}

// The result is handed on as received, and both ids are copied even when it reports a failure.
NotifyLiveStartResponse_s MakeLiveStartAnswer(const roomserver::notify_live_start_response& message) {
  NotifyLiveStartResponse_s record{};
  record.result = message._result();
  record.anchor_id = message._anchor_id();
  record.channel_id = message._channel_id();
  return record;
}

}  // namespace talvik
