/*
 * Converts friend data to row records and maps a state to its sort rank and its badge.
 */
#include "fronvel/pages/friend_records.h"

namespace friend_rows {

FriendSelfInfo fromFriend(const Vy_FriendBaseInfoData& info) {
  FriendSelfInfo row;
  row.friendId = info.userId;
  row.nickName = info.nickName;
  row.headUrl = info.avatar;
  row.remarkName = info.remark;
  row.signature = info.sign;
  row.onlineState = info.onlineState;
  return row;
}

// Invisible and offline share rank 5, so sorting by this key alone cannot tell the two apart; an
// unlisted number gets 100 and lands last.
int stateSortKey(int state) {
  switch (state) {
    case Online: return 1;
    case Away: return 2;
    case Busy: return 3;
    case InGame: return 4;
    case Invisible:
    case kUnknownOnlineState: return 5;
    default: return 100;
  }
}

QString stateBadge(int state) {
  switch (state) {
    case Away: return QStringLiteral(":/stateBadge/icon_leave.png");
    case Busy: return QStringLiteral(":/stateBadge/icon_busy.png");
    case InGame: return QStringLiteral(":/stateBadge/icon_game.png");
    default: return QString();
  }
}

}  // namespace friend_rows
