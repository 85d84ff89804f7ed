// The microphone queue as every role rebuilds it from the room server's answers and notices:
// one entry per queued user, in the record's order, whose icon follows the room's microphone
// state, and the change of the free-voice speakers. Each caller names itself in the log lines.
//
// Icons: 0 none, 2 on the microphone, 8 linked (the master's side), 9 linked (the slave's).
//
// Threads: any; the functions keep no state.
#pragma once

#include "korvo/notify_records.h"
#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QList>
#include <QString>

namespace mic_queue {

// The entry of a queued user as the server sent him: id, gender, manage level, trimmed
// nickname, display number, head picture, noble level and anchor type; no icon yet.
MicUserInfo entryOf(const QueueMicUser_s& user);

// The entry of a user from his record in the room: the same fields, trimmed nickname, no icon.
MicUserInfo entryOf(const SHOW_USER_INFO& user);

// Whether a queued user who speaks freely shows as on the microphone: in a queue notice he
// does, in a queue answer or a menu notice he does not.
enum class FreeVoice { Ignored, Shown };

// The icon (and link flag) of user's entry under state: the first microphone's and the link
// user's follow their media states, the others are 2 only when they speak freely and that is
// shown.
void setIcon(MicUserInfo& entry, const MicStateInfo& state, bool speaksFreely, FreeVoice freeVoice);

// The first microphone's icon when a link begins or ends, by his media state (both: 8 linked,
// 2 alone; video: 9 or 0); other states leave it.
void relinkFirst(MicUserInfo& entry, int firstState, bool linked);

// The queue of channel rebuilt from users with setIcon, each user logged at debug level as
// "<who>获取麦序用户列表响应.昵称[nick(id)],马甲[level]".
MicUserList rebuilt(quint64 channel, const QList<QueueMicUser_s>& users, const MicStateInfo& state,
                    const MicIdList& speakers, FreeVoice freeVoice, const QString& who);

// The free-voice speakers of channel.
MicIdList speakersOf(quint64 channel, const QList<quint64>& userIds);
// The ids as the log lines show them: each followed by a comma.
QString idsText(const QList<quint64>& userIds);

// The one user whose free voice changed between two lists of speakers: the first old id
// missing from the new list when it is shorter (stopped), the first new id missing from the old
// one when it is longer (started); none when the lengths are equal.

struct FreeVoiceChange {
  bool found = false;
  quint64 userId = 0;
  bool started = false;
};
FreeVoiceChange freeVoiceChange(const QList<quint64>& before, const QList<quint64>& after);

}  // namespace mic_queue
