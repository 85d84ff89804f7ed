// The room and microphone answers and pushes that the room hubs carry whole in their QVariant
// results, under the names of the signalling records they copy:
// - records of numbers and fixed texts travel as the signalling client declares them;
// - the acknowledgement of setting channel information, the notice or a manager level
//   travels as "SetChannelNoticeResponse_s";
// - the seven records that point to a counted array (microphone users or user ids) travel
//   as `carried::` copies: the record with its pointer cleared and the array in a QList.
//   Build them with `carried::copyOf` inside the callback.
#pragma once

#include "dorvant/records/carried_record.h"

#include "korvo/notify_records.h"
#include "korvo/room_records.h"

#include <QMetaType>

struct SetChannelNoticeResponse_s : WholeRecord<cmd_resp> {
  using WholeRecord::WholeRecord;
};

namespace carried {

using GetMicStateInfoResponse_s = RecordWithEntries<::GetMicStateInfoResponse_s, quint64>;
using GetMicUserListResponse_s = RecordWithEntries<::GetMicUserListResponse_s, QueueMicUser_s>;
using ControlMicNotify_s = RecordWithEntries<::ControlMicNotify_s, QueueMicUser_s>;
using MicControlMenuNotify_s = RecordWithEntries<::MicControlMenuNotify_s, QueueMicUser_s>;
using GetFreeVoiceUserListResponse_s = RecordWithEntries<::GetFreeVoiceUserListResponse_s, quint64>;
using RequestFreeVoiceResponse_s = RecordWithEntries<::RequestFreeVoiceResponse_s, quint64>;
using VoiceUserChangedNotify_s = RecordWithEntries<::VoiceUserChangedNotify_s, quint64>;

// The user ids of the speakers.
inline GetMicStateInfoResponse_s copyOf(const ::GetMicStateInfoResponse_s& from) {
  return withOwnedEntries<quint64>(from, from.current_speech_id, from.current_speech_count,
                                   [](::GetMicStateInfoResponse_s& r) { r.current_speech_id = nullptr; });
}

// The microphone queue.
inline GetMicUserListResponse_s copyOf(const ::GetMicUserListResponse_s& from) {
  return withOwnedEntries<QueueMicUser_s>(from, from.queue_mic, from.count,
                                          [](::GetMicUserListResponse_s& r) { r.queue_mic = nullptr; });
}

inline ControlMicNotify_s copyOf(const ::ControlMicNotify_s& from) {
  return withOwnedEntries<QueueMicUser_s>(from, from.mic_users, from.mic_users_count,
                                          [](::ControlMicNotify_s& r) { r.mic_users = nullptr; });
}

inline MicControlMenuNotify_s copyOf(const ::MicControlMenuNotify_s& from) {
  return withOwnedEntries<QueueMicUser_s>(from, from.mic_users, from.mic_users_count,
                                          [](::MicControlMenuNotify_s& r) { r.mic_users = nullptr; });
}

// The free-voice speakers.
inline GetFreeVoiceUserListResponse_s copyOf(const ::GetFreeVoiceUserListResponse_s& from) {
  return withOwnedEntries<quint64>(from, from.user_ids, from.count,
                                   [](::GetFreeVoiceUserListResponse_s& r) { r.user_ids = nullptr; });
}

inline RequestFreeVoiceResponse_s copyOf(const ::RequestFreeVoiceResponse_s& from) {
  return withOwnedEntries<quint64>(from, from.user_ids, from.count,
                                   [](::RequestFreeVoiceResponse_s& r) { r.user_ids = nullptr; });
}

inline VoiceUserChangedNotify_s copyOf(const ::VoiceUserChangedNotify_s& from) {
  return withOwnedEntries<quint64>(from, from.user_ids, from.user_ids_count,
                                   [](::VoiceUserChangedNotify_s& r) { r.user_ids = nullptr; });
}

}  // namespace carried

Q_DECLARE_METATYPE(EnterChannelResponse_s)
Q_DECLARE_METATYPE(ExitChannelResponse_s)
Q_DECLARE_METATYPE(ControlMenuMicResponse_s)
Q_DECLARE_METATYPE(ControlMicQueueResponse_s)
Q_DECLARE_METATYPE(KickChannelUserResponse_s)
Q_DECLARE_METATYPE(SendGiftResponse_s)
Q_DECLARE_METATYPE(ShoutTrumpetResponse_s)
Q_DECLARE_METATYPE(UserQuitUnionResponse_s)
Q_DECLARE_METATYPE(GetChannelWriteLimitResponse_s)
Q_DECLARE_METATYPE(SetChannelWriteLimitResponse_s)
Q_DECLARE_METATYPE(SetChannelNoticeResponse_s)
Q_DECLARE_METATYPE(SetBroadcastResponse_s)
Q_DECLARE_METATYPE(OnlineUserCountNotify_s)
Q_DECLARE_METATYPE(AnchorMicStartedNotify_s)
Q_DECLARE_METATYPE(ForbidChannelMicNotify_s)
Q_DECLARE_METATYPE(ForbidAnchorMicNotify_s)
VY_DECLARE_METATYPE_AS(carried::GetMicStateInfoResponse_s, "GetMicStateInfoResponse_s")
VY_DECLARE_METATYPE_AS(carried::GetMicUserListResponse_s, "GetMicUserListResponse_s")
VY_DECLARE_METATYPE_AS(carried::ControlMicNotify_s, "ControlMicNotify_s")
VY_DECLARE_METATYPE_AS(carried::MicControlMenuNotify_s, "MicControlMenuNotify_s")
VY_DECLARE_METATYPE_AS(carried::GetFreeVoiceUserListResponse_s, "GetFreeVoiceUserListResponse_s")
VY_DECLARE_METATYPE_AS(carried::RequestFreeVoiceResponse_s, "RequestFreeVoiceResponse_s")
VY_DECLARE_METATYPE_AS(carried::VoiceUserChangedNotify_s, "VoiceUserChangedNotify_s")
