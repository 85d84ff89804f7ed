// The signed-in user and the anchor of the current room as the agents hold them, for the room
// window's menus and input. UI thread.
#pragma once

#include "service_records/user_info_datas_def.h"

// The room's record of the signed-in user (with his role in the room), else his own card.
SHOW_USER_INFO ownRoomRecord();
// The current room's anchor, 0 when not known yet.
quint64 roomAnchorId();
// The room's record of a member, or false when he is not in the room's audience.
bool roomRecordOf(quint64 userId, SHOW_USER_INFO& out);
// Whether the channel's write limit (0 everyone, 1 managers only, 2 no visitors) lets the user
// type: the anchor always may, managers are from CA up.
bool mayType(int writeLimit, const SHOW_USER_INFO& me, quint64 anchorId);
