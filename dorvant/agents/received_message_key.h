// What tells one received one-to-one message from another. The service gives a message no id of
// its own, so a message is known by its sender, kind, time (to the second) and what it carries:
// the text itself, or the file name the service gave a picture or voice. A stored row names the
// local copy instead, which keeps that name (a voice's decoded copy adds ".wav"). Any thread.
#pragma once

#include "dorvant/records/chat_history_records.h"
#include "dorvant/records/im_records.h"

#include <QString>

namespace ReceivedMessageKey {

// A message as the service delivers it, before any file is fetched.
QString ofDelivered(const Vy_RecvMsgData& message);

// A received row of the friend's stored history.
QString ofStored(quint64 friendId, const MessageInfo& row);

}  // namespace ReceivedMessageKey
