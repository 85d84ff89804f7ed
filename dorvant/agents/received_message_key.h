// What tells one received one-to-one message from another. The service gives a message no id of
// its own, so a message is known by its sender, kind, time (its local time text, as the history
// stores it) and what it carries: the text itself, or the file name the service gave a picture or
// voice. A stored row names the local copy instead, which keeps that name (a voice's decoded copy
// adds ".wav"). The key is a SHA-256 digest of those, 32 bytes whatever a message carries: the
// tally keeps the keys of 60 days of messages, and two messages that differ get one key only if
// SHA-256 collides. Keys live in memory alone, made again from the stored rows at each check.
// Any thread.
#pragma once

#include "dorvant/records/chat_history_records.h"
#include "dorvant/records/im_records.h"

#include <QByteArray>

namespace ReceivedMessageKey {

// A message as the service delivers it, before any file is fetched.
QByteArray ofDelivered(const Vy_RecvMsgData& message);

// A received row of the friend's stored history.
QByteArray ofStored(quint64 friendId, const MessageInfo& row);

}  // namespace ReceivedMessageKey
