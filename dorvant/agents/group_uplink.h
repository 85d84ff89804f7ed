// One group message on the wire, shared by the group text, picture and voice sends. Agent
// thread.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>

class KorvoCommonHolder;

namespace group_uplink {

// True when the content fits the message field whole, with its terminating zero: a longer
// content would arrive cut.
bool fits(const QByteArray& content);

// Sends content (which fits) from the user to the generic chat group as a message of the kind;
// the sequence number, below 1 when the signalling client refused it.
int send(KorvoCommonHolder& korvo, quint64 userId, quint64 groupId, uint32_t kind, const QByteArray& content);

}  // namespace group_uplink
