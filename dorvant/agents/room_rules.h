// The room's rules as data: code conversions, the rear-light rule, hearts and flowers, the
// channel-information and permission documents, and texts cut into fixed request fields.
// Pure functions, callable from any thread.
#pragma once

#include "dorvant/records/rear_light.h"
#include "dorvant/records/room_converted_records.h"
#include "service_records/room_datas_def.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <cstddef>
#include <optional>

namespace room_rules {

// grade class -> level -> function ids.
using PermissionTable = QMap<int, QMap<int, QList<int>>>;

// Raw anchor type: 1, 2 and 3 stand; everything else is no anchor (0).
int anchorType(qint64 raw);
// The room server's platform type as the client's platform code.
int platformCode(qint64 platformType);
// 4 when the write limit silences a user of that management level, else 0.
int rearLightStatus(int writeLimit, int manageLevel);
// Flowers sent at once: taken unsigned and capped at 5.
quint32 flowerCount(int requested);
// What is left of the user's daily hearts (level + 3) after `given`.
int remainingHearts(int userLevel, qint64 given);
// The microphone-queue serial number: the room identifier as an unsigned number, 0 when it is
// no number or does not fit.
quint64 serialNumber(const QString& roomIdentifier);

// Rear-light documents are read with rearLightObject and rearLightLevel (dorvant/records/rear_light.h).
using ::rearLightLevel;
using ::rearLightObject;

// The room server's user record on a user card: levels, car, profile texts, platform and
// numbers (the nickname, the user's own id and the rear-light levels are the caller's).
void applyRoomUser(SHOW_USER_INFO& card, const UserInfo& user);

// The channel-information document; the short id is not in it.
ChannelInfoAndSet channelDocument(const QString& text);
// The permission document; an unreadable one gives an empty table.
PermissionTable permissionDocument(const QString& text);

// Copies bytes into a fixed field of `capacity` bytes: at most capacity - 1 bytes, cut back to
// the start of a UTF-8 character when the cut would split one, then a zero.
void copyText(char* field, std::size_t capacity, const QByteArray& bytes);
template <std::size_t N>
void copyText(char (&field)[N], const QByteArray& bytes) {
  copyText(field, N, bytes);
}

}  // namespace room_rules
