/*
 * Turns raw values of the room service into client codes and limits, and reads its JSON documents
 * into records. Nothing is stored between calls, so each result depends on the arguments alone.
 * The document readers do not stop at a missing part: an absent object reads as an empty one and
 * the fields below it take the helpers' fallback values. Only the permission reader tells a
 * missing list from an empty one, by leaving that grade class out of the table.
 */
#include "room_rules.h"

#include "json_values/json_document.h"
#include "json_values/json_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>

#include <cstring>

namespace room_rules {
namespace {

using json_values::idOf;
using json_values::numberOf;
using json_values::textOf;

// The entries of document → outer → inner when they form an array.
std::optional<QJsonArray> entries(const QJsonObject& document, const char* outer, const char* inner) {
  // A missing key gives an undefined value, and toObject turns anything that is no object into an
  // empty one, so a path broken at either step ends at the array test below.
  const QJsonValue value = document.value(QLatin1String(outer)).toObject().value(QLatin1String(inner));
  if (!value.isArray()) return std::nullopt;
  return value.toArray();
}

// "3,5,,x" -> 3, 5, 0, 0.
QList<int> commaList(const QString& text) {
  // An empty text splits into one empty part and so gives a single 0, not an empty list.
  QList<int> ids;
  for (const QString& part : text.split(QLatin1Char(','))) ids << part.toInt();
  return ids;
}

// A text holding a JSON array of decimal texts; other elements count 0.
QList<int> arrayTextList(const QString& text) {
  // Only texts are converted: ["3",5,"x"] gives 3, 0, 0, because the bare number 5 is not a text.
  QList<int> ids;
  for (const QJsonValue& element : json_values::documentOf(text.toUtf8()).array())
    ids << (element.isString() ? element.toString().toInt() : 0);
  return ids;
}

}  // namespace

int anchorType(qint64 raw) { return raw >= 1 && raw <= 3 ? static_cast<int>(raw) : 0; }

int platformCode(qint64 platformType) {
  switch (platformType) {
    case 1: return 4;   // web
    case 2: return 2;   // Android
    case 3: return 3;   // iOS
    case 4: return 6;   // Android pad
    case 5: return 5;   // iPad
    case 7: return 1;   // Mac
    default: return 0;  // PC and anything unknown
  }
}

int rearLightStatus(int writeLimit, int manageLevel) {
  // Limit 1 covers levels up to 3, limit 2 level 0 alone. Level 3 gives 4 under limit 1 but 0
  // under limit 2; any other limit gives 0.
  if ((writeLimit == 1 && manageLevel <= 3) || (writeLimit == 2 && manageLevel == 0)) return 4;
  return 0;
}

quint32 flowerCount(int requested) {
  // The cast sends negative requests to the cap: -1 becomes 4294967295 and then 5, while 0 stays
  // 0.
  const quint32 count = static_cast<quint32>(requested);
  return count > 5 ? 5 : count;
}

// Level 10 with 4 given leaves 9. UserInfoAgent::slot_onGetUserVcard works out the same sum
// itself, so a change of the allowance has to be made in both places.
int remainingHearts(int userLevel, qint64 given) { return static_cast<int>(userLevel + 3 - given); }

quint64 serialNumber(const QString& roomIdentifier) {
  bool ok = false;
  const quint64 number = roomIdentifier.toULongLong(&ok);
  // An identifier of "0" and an unusable one give the same result.
  return ok ? number : 0;
}

// Only the fields named here are overwritten; the rest of the card keeps what the caller put
// there.
void applyRoomUser(SHOW_USER_INFO& card, const UserInfo& user) {
  card.anchorLevel = static_cast<int>(user._anchor_level);
  card.anchorType = anchorType(user._anchor_type);
  card.carId = user._car_id;
  card.manageLevel = user._channel_manage_level;
  card.governmentLevel = static_cast<int>(user._government_level);
  card.cidiograph = user._cidiograph;
  card.gender = user._gender;
  card.exp = user._grow_value.toInt();  // 0 when it is no number
  card.headerPicId = user._header_pic_id;
  card.nobleLevel = user._noble_level;
  card.platformType = platformCode(user._platform_type);
  card.vyNum = static_cast<int>(user._vyid);
  card.vipLevel = static_cast<int>(user._vip_level);
  card.carTypeId = user._car_type_id;
}

ChannelInfoAndSet channelDocument(const QString& text) {
  ChannelInfoAndSet info;
  // The raw text is kept even when it cannot be parsed.
  info.spareText = text;
  const QJsonObject document = json_values::documentOf(text.toUtf8()).object();
  const QJsonObject channel = document.value(QLatin1String("ChannelInfo")).toObject();
  // The chat-speed settings lie directly in channelsetup, the member limits one object deeper in
  // memberlimit; microphone time, welcome text and userinitiator are at the top of the document.
  const QJsonObject setup = document.value(QLatin1String("channelsetup")).toObject();
  const QJsonObject members = setup.value(QLatin1String("memberlimit")).toObject();
  info.channelId = idOf(channel.value(QLatin1String("ChannelId")));
  info.channelName = textOf(channel.value(QLatin1String("ChannelName"))).trimmed();
  info.channelType = numberOf(channel.value(QLatin1String("ChannelType")));
  info.micTime = numberOf(document.value(QLatin1String("ChannelMicTime")));
  info.welcome = textOf(document.value(QLatin1String("ChannelWelCome")));
  info.headerPicId = textOf(channel.value(QLatin1String("HeaderPicId")));
  info.chatSpeedIsClock = numberOf(setup.value(QLatin1String("channellimitchatspeedisclock")));
  info.chatSpeedEffect = numberOf(setup.value(QLatin1String("channellimitchatspeedeffect")));
  info.chatSpeedTime = numberOf(setup.value(QLatin1String("channellimitchatspeedtime")));
  info.forbidVisitorFreeMic = numberOf(members.value(QLatin1String("channelforbidvisitorfreemic")));
  info.forbidVisitorPrivateChat = numberOf(members.value(QLatin1String("channelforbidvisitorprivatechat")));
  info.limitMemberType = numberOf(members.value(QLatin1String("channellimitmambertype")));
  info.visitorSendTextLength = numberOf(members.value(QLatin1String("channelvisitorsendtextlength")));
  info.forbidPower = numberOf(members.value(QLatin1String("channelforbidpower")));
  info.userInitiator = idOf(document.value(QLatin1String("userinitiator")));
  return info;
}

PermissionTable permissionDocument(const QString& text) {
  PermissionTable table;
  QJsonParseError error{};
  const QJsonDocument parsed = json_values::documentOf(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) return table;
  const QJsonObject document = parsed.object();
  // Grade class 0 differs from the others: its function lists are JSON arrays written as text
  // inside the document, and the position in the array is the level.
  if (const auto vests = entries(document, "AllVest", "Vest")) {
    QMap<int, QList<int>> levels;
    for (int i = 0; i < vests->size(); ++i)
      levels[i] = arrayTextList(vests->at(i).toObject().value(QLatin1String("functionlist")).toString());
    table[0] = levels;
  }
  // The remaining classes share one form, comma-separated function ids, and differ in the level of
  // their first entry. The third Noble entry (i = 2) is level 3, the third Anchor entry level 2.
  const struct {
    int gradeClass;
    const char* outer;
    const char* inner;
    int firstLevel;
  } commaClasses[] = {{1, "AllVip", "Vip", 1}, {2, "AllNoble", "Noble", 1}, {3, "AllAnchor", "Anchor", 0}};
  for (const auto& c : commaClasses) {
    const auto list = entries(document, c.outer, c.inner);
    if (!list) continue;
    QMap<int, QList<int>> levels;
    for (int i = 0; i < list->size(); ++i)
      levels[i + c.firstLevel] = commaList(list->at(i).toObject().value(QLatin1String("functionlist")).toString());
    table[c.gradeClass] = levels;
  }
  return table;
}

void copyText(char* field, std::size_t capacity, const QByteArray& bytes) {
  if (capacity == 0) return;
  std::size_t length = std::min<std::size_t>(capacity - 1, static_cast<std::size_t>(bytes.size()));
  // With capacity 5, "abc" plus a two-byte character is 5 bytes and the cut falls at 4. Byte 4 is
  // a continuation byte, so length drops to 3 and the field holds "abc" and two zeros.
  if (length < static_cast<std::size_t>(bytes.size())) {
    // Step back over continuation bytes to the start of the character the cut would split.
    while (length > 0 && (static_cast<unsigned char>(bytes[static_cast<int>(length)]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(field, bytes.constData(), length);
  // Length is at most capacity - 1, so at least one zero is written; clearing the whole rest also
  // removes what the field held before.
  std::memset(field + length, 0, capacity - length);
}

}  // namespace room_rules
