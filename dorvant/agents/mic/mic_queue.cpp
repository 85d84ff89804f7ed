/*
 * Builds microphone queue entries from user records and works out which icon each entry shows.
 * rebuilt() passes every record through entryOf and then setIcon, since an entry gets its icon
 * only from the room state and the speaker list. relinkFirst adjusts the icon of an existing
 * entry, and freeVoiceChange compares two speaker lists. Nothing is kept between calls: the caller
 * supplies state and speakers and stores the result.
 */
#include "mic_queue.h"

#include "fixed_text/fixed_text.h"

#include "gearbin/logger.h"

#include <cstring>

namespace mic_queue {

namespace {

// The icon of a linked user's media state: both 8, video alone 9.
int linkedIcon(int mediaState) { return mediaState == 3 ? 8 : mediaState == 1 ? 9 : 0; }

}  // namespace

MicUserInfo entryOf(const QueueMicUser_s& user) {
  MicUserInfo entry;
  entry.uid = user.uid;
  entry.gender = static_cast<int>(user.gender);
  entry.channelManageLevel = static_cast<int>(user.channel_manage_level);
  entry.calias = fixed_text::utf8(user.calias).trimmed();
  entry.vyid = user.vyid;
  entry.headerPicId = fixed_text::utf8(user.header_pic_id);
  entry.nobleLevel = static_cast<int>(user.noble_level);
  entry.anchorType = static_cast<int>(user.anchor_type);
  return entry;
}

MicUserInfo entryOf(const SHOW_USER_INFO& user) {
  MicUserInfo entry;
  entry.uid = user.userId;
  entry.gender = user.gender;
  entry.channelManageLevel = user.manageLevel;
  entry.calias = user.nickName.trimmed();
  entry.vyid = user.vyNum;
  entry.headerPicId = user.headerPicId;
  entry.nobleLevel = user.nobleLevel;
  entry.anchorType = user.anchorType;
  return entry;
}

// Free voice gives the starting icon and the microphone state then overrides it, so the order
// matters. The link user is tested after the first microphone: if both ids are the same,
// linkIdMediaState decides. linkFlag is only ever set here, never cleared, so the entry should
// come fresh from entryOf.
void setIcon(MicUserInfo& entry, const MicStateInfo& state, bool speaksFreely, FreeVoice freeVoice) {
  entry.mediaState = speaksFreely && freeVoice == FreeVoice::Shown ? 2 : 0;
  if (state.currentLinkMicMode) {
    // In a link, media state 3 gives 8 and 1 gives 9, while any other state gives 0, even for a
    // user who speaks freely.
    if (entry.uid == state.currentFirstUpMicId) entry.mediaState = linkedIcon(state.firstIdMediaState);
    if (entry.uid == state.currentLinkMicId) {
      entry.linkFlag = true;
      entry.mediaState = linkedIcon(state.linkIdMediaState);
    }
  } else if (entry.uid == state.currentFirstUpMicId) {
    // Without a link only states 2 and 3 show the microphone. State 1 gives 0 and also replaces a
    // 2 set for free voice above.
    entry.mediaState = state.firstIdMediaState == 2 || state.firstIdMediaState == 3 ? 2 : 0;
  }
}

// The user id is not checked here, so the caller must pass the first microphone's entry.
void relinkFirst(MicUserInfo& entry, int firstState, bool linked) {
  if (firstState == 3) entry.mediaState = linked ? 8 : 2;
  if (firstState == 1) entry.mediaState = linked ? 9 : 0;
}

MicUserList rebuilt(quint64 channel, const QList<QueueMicUser_s>& users, const MicStateInfo& state,
                    const MicIdList& speakers, FreeVoice freeVoice, const QString& who) {
  MicUserList queue;
  queue.channelId = channel;
  for (const QueueMicUser_s& user : users) {
    MicUserInfo entry = entryOf(user);
    setIcon(entry, state, speakers.userIds.contains(entry.uid), freeVoice);
    queue.users.append(entry);
    Logger::instance()->LogDebug(QStringLiteral("%1获取麦序用户列表响应.昵称[%2(%3)],马甲[%4]")
                                     .arg(who, entry.calias)
                                     .arg(entry.uid)
                                     .arg(entry.channelManageLevel));
  }
  return queue;
}

MicIdList speakersOf(quint64 channel, const QList<quint64>& userIds) {
  MicIdList speakers;
  // The 64-bit id is split into two ints: 0x100000002 gives low 2 and high 1. A low half of
  // 0x80000000 or more becomes negative, so it must go back through an unsigned 32-bit type before
  // the halves are joined.
  speakers.channelIdLow = static_cast<int>(channel & 0xffffffffu);
  speakers.channelIdHigh = static_cast<int>(channel >> 32);
  speakers.userIds = userIds;
  return speakers;
}

QString idsText(const QList<quint64>& userIds) {
  QString text;
  for (const quint64 id : userIds) text += QString::number(id) + QLatin1Char(',');
  return text;
}

// Example: before 5, 7, 9 and after 5, 9 gives started false and userId 7. With several
// differences only the first in list order is reported.
FreeVoiceChange freeVoiceChange(const QList<quint64>& before, const QList<quint64>& after) {
  FreeVoiceChange change;
  if (before.size() == after.size()) return change;
  // This is set before a user is found. Going from 5 to 5, 5 leaves started true but found false,
  // so callers must test found first.
  change.started = after.size() > before.size();
  const QList<quint64>& longer = change.started ? after : before;
  const QList<quint64>& shorter = change.started ? before : after;
  for (const quint64 id : longer) {
    if (shorter.contains(id)) continue;
    change.found = true;
    change.userId = id;
    break;
  }
  return change;
}

}  // namespace mic_queue
