// The records of the friend tree's rows: a branch (friend group, "crow") and a friend. Both
// travel in QVariant item data and in signals. Plain values.
#pragma once

#include "dorvant/records/im_records.h"
#include "fronvel/fronvel_export.h"

#include <QMetaType>
#include <QString>

struct FriendRootInfo {
  quint64 crowId = 0;
  QString crowName;
  int totalCount = 0;   // friend rows of the branch
  int onlineCount = 0;  // of those, the ones shown online (state neither 1 nor 5)
};

struct FriendSelfInfo {
  quint64 friendId = 0;
  QString nickName;
  QString headUrl;
  QString remarkName;  // shown instead of the nickname when not empty
  QString signature;
  int onlineState = 0;  // 0 online, 1 invisible, 2 away, 3 busy, 4 in game, 5 offline
};

namespace friend_rows {

// A friend as a row record.
FRONVEL_EXPORT FriendSelfInfo fromFriend(const Vy_FriendBaseInfoData& info);
// Invisible and offline friends are shown as not online (grey).
inline bool shownOnline(int state) { return state != Invisible && state != kUnknownOnlineState; }
// The order of friends within a branch: online, away, busy, in game, then not online, then
// any other state.
FRONVEL_EXPORT int stateSortKey(int state);
// The badge a friend's head wears for his state (away, busy, in game); empty for the others.
FRONVEL_EXPORT QString stateBadge(int state);
// What a row shows as its name: the remark, else the nickname.
inline QString shownName(const FriendSelfInfo& info) {
  return info.remarkName.isEmpty() ? info.nickName : info.remarkName;
}

}  // namespace friend_rows

Q_DECLARE_METATYPE(FriendRootInfo)
Q_DECLARE_METATYPE(FriendSelfInfo)
