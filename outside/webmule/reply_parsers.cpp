/*
 * Turns the raw bytes of a service answer into typed records. The parsers all judge the answer
 * through successObject, and those that expect rows go through listOf on top of it, so the meaning
 * of a failed answer is decided in one place. An empty optional means that the answer failed or
 * lacks something the parser insists on; a list parser that finds no rows returns an empty list
 * instead. Members are read through the json_values helpers, and a missing member does not by
 * itself reject a row. The functions keep no state between calls.
 */
#include "reply_parsers.h"

#include "gearbin/common_fun.h"
#include "json_values/json_document.h"
#include "json_values/json_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace ReplyParsers {

namespace {

using json_values::idOf;
using json_values::int64Of;
using json_values::numberOf;
using json_values::textOf;

// Gives the array under "list". A successful answer without such an array counts as failed:
// {"resultcode":200} yields nothing, while {"resultcode":200,"list":[]} yields an empty array, so
// callers can tell failure from no rows.
std::optional<QJsonArray> listOf(const QByteArray& body) {
  const auto object = successObject(body);
  if (!object || !object->value(QLatin1String("list")).isArray()) return std::nullopt;
  return object->value(QLatin1String("list")).toArray();
}

}  // namespace

std::optional<QJsonObject> successObject(const QByteArray& body) {
  const QJsonDocument document = json_values::documentOf(body);
  if (!document.isObject()) return std::nullopt;
  const QJsonObject object = document.object();
  const QJsonValue code = object.value(QLatin1String("resultcode"));
  // Only an absent code is let through unchecked. A null code is present, so it is read as a
  // number and fails the comparison, while the text "200" passes.
  if (!code.isUndefined() && numberOf(code) != 200) return std::nullopt;
  return object;
}

std::optional<ServerAddress> serverAddress(const QByteArray& body) {
  const auto object = successObject(body);
  if (!object) return std::nullopt;
  ServerAddress address;
  // Trimming comes before the emptiness check, so a host made of blanks fails like a missing one.
  address.host = textOf(object->value(QLatin1String("ip"))).trimmed();
  // A number that does not fit an int reads as 0 and so falls to the range check, rather than
  // wrapping round to a plausible port.
  const int port = numberOf(object->value(QLatin1String("port")));
  if (address.host.isEmpty() || port < 1 || port > 65535) return std::nullopt;
  address.port = port;
  return address;
}

// Fails only when the answer itself failed; otherwise the record is returned even if no update is
// offered, and callers must look at bNeedUpdate. The current version is passed through and not
// compared here: the service's "needUpdate" decides.
std::optional<UpdateInfoDef> updateInfo(const QByteArray& body, const QString& currentVersion) {
  const auto object = successObject(body);
  if (!object) return std::nullopt;
  UpdateInfoDef info;
  info.bForceUpdate = numberOf(object->value(QLatin1String("force"))) != 0;
  info.strVersion = textOf(object->value(QLatin1String("version")));
  info.strVersionName = textOf(object->value(QLatin1String("versionName")));
  info.strDescription = textOf(object->value(QLatin1String("description")));
  info.strReleaseDate = textOf(object->value(QLatin1String("date")));
  info.nFileSize = numberOf(object->value(QLatin1String("size")));
  // Hex digits may come in either case; lower case gives the digest one form.
  info.strSha256 = textOf(object->value(QLatin1String("sha256"))).toLower();
  info.strDownloadUrl = textOf(object->value(QLatin1String("downloadUrl")));
  info.strFileName = info.strDownloadUrl.section(QLatin1Char('/'), -1);
  // An update without an address could not be fetched, so both conditions must hold before it is
  // offered.
  info.bNeedUpdate = numberOf(object->value(QLatin1String("needUpdate"))) != 0 && !info.strDownloadUrl.isEmpty();
  info.strCurrentVersion = currentVersion;
  return info;
}

// The map is ordered by code, not by the service's order, and when a code occurs twice the later
// name replaces the earlier.
std::optional<QMap<int, QString>> codeNames(const QByteArray& body) {
  const auto list = listOf(body);
  if (!list) return std::nullopt;
  QMap<int, QString> names;
  for (const QJsonValue& entry : *list) {
    // An entry that is not an object turns into an empty one here; it is read like the others and
    // not skipped.
    const QJsonObject item = entry.toObject();
    names.insert(numberOf(item.value(QLatin1String("id"))), textOf(item.value(QLatin1String("name"))));
  }
  return names;
}

// Makes one row for each entry, in the service's order.
std::optional<QList<CHANLLISTCELLINFO>> channelRows(const QByteArray& body) {
  const auto list = listOf(body);
  if (!list) return std::nullopt;
  QList<CHANLLISTCELLINFO> rows;
  for (const QJsonValue& entry : *list) {
    const QJsonObject item = entry.toObject();
    CHANLLISTCELLINFO row;
    row.vestLevel = numberOf(item.value(QLatin1String("vest")));
    // Channel ids use all 64 bits. Sent as text, "18446744073709551615" arrives exactly; the bare
    // number 18446744073709551616 is one past the range and reads as 0.
    row.channelId = idOf(item.value(QLatin1String("channelid")));
    row.shortId = numberOf(item.value(QLatin1String("shortid")));
    // The name alone among the texts is trimmed, so " a " becomes "a"; owner and remark keep their
    // blanks.
    row.channelName = textOf(item.value(QLatin1String("name"))).trimmed();
    row.headerPicId = textOf(item.value(QLatin1String("headpic")));
    row.ownerName = textOf(item.value(QLatin1String("owner")));
    row.iconId = numberOf(item.value(QLatin1String("icon")));
    row.onlineCount = numberOf(item.value(QLatin1String("online")));
    row.remark = textOf(item.value(QLatin1String("remark")));
    row.isFavourite = numberOf(item.value(QLatin1String("fav"))) != 0;
    rows << row;
  }
  return rows;
}

std::optional<CHANLLISTCELLINFO> channelRow(const QByteArray& body) {
  const auto rows = channelRows(body);
  // An empty list is a success for channelRows but a failure here, since there is no row to give;
  // this check also keeps first() off an empty list.
  if (!rows || rows->isEmpty()) return std::nullopt;
  return rows->first();
}

std::optional<QStringList> textList(const QByteArray& body) {
  const auto list = listOf(body);
  if (!list) return std::nullopt;
  QStringList texts;
  for (const QJsonValue& entry : *list) texts << textOf(entry);
  return texts;
}

// Reads the members from the top object, not from a list. A successful answer always gives a
// record, even when a member is missing.
std::optional<ShortChannelIdInfo> shortChannelId(const QByteArray& body) {
  const auto object = successObject(body);
  if (!object) return std::nullopt;
  ShortChannelIdInfo info;
  info.channelId = idOf(object->value(QLatin1String("channelid")));
  info.shortId = numberOf(object->value(QLatin1String("shortid")));
  return info;
}

// Each object of the answer's list made into an entry.
template <typename Entry, typename Make>
std::optional<QList<Entry>> entriesOf(const QByteArray& body, Make make) {
  // The result has the length and order of the list, because make is called for each entry, with
  // an empty object where the entry is none. Callers must name Entry themselves, as it cannot be
  // deduced from the arguments.
  const auto list = listOf(body);
  if (!list) return std::nullopt;
  QList<Entry> entries;
  for (const QJsonValue& value : *list) entries << make(value.toObject());
  return entries;
}

std::optional<QList<ChannelManagerInfo>> channelManagers(const QByteArray& body) {
  return entriesOf<ChannelManagerInfo>(body, [](const QJsonObject& item) {
    ChannelManagerInfo manager;
    manager.userId = idOf(item.value(QLatin1String("userid")));
    manager.nickName = textOf(item.value(QLatin1String("nickname")));
    manager.level = numberOf(item.value(QLatin1String("level")));
    manager.headerPicId = textOf(item.value(QLatin1String("headpic")));
    return manager;
  });
}

std::optional<QList<MovieDemandInfo>> movieDemands(const QByteArray& body) {
  return entriesOf<MovieDemandInfo>(body, [](const QJsonObject& item) {
    MovieDemandInfo movie;
    // A film's id is read as an ordinary number, unlike the channel and user ids, which go through
    // idOf to keep 64 bits.
    movie.id = numberOf(item.value(QLatin1String("id")));
    movie.title = textOf(item.value(QLatin1String("title")));
    movie.picture = textOf(item.value(QLatin1String("pic")));
    movie.url = textOf(item.value(QLatin1String("url")));
    return movie;
  });
}

std::optional<QList<LiveRecommendInfo>> liveRecommends(const QByteArray& body) {
  return entriesOf<LiveRecommendInfo>(body, [](const QJsonObject& item) {
    LiveRecommendInfo show;
    show.channelId = idOf(item.value(QLatin1String("channelid")));
    show.anchorId = idOf(item.value(QLatin1String("anchorid")));
    show.title = textOf(item.value(QLatin1String("title")));
    show.picture = textOf(item.value(QLatin1String("pic")));
    show.onlineCount = numberOf(item.value(QLatin1String("online")));
    return show;
  });
}

std::optional<QList<AnchorRank>> anchorRanks(const QByteArray& body) {
  return entriesOf<AnchorRank>(body, [](const QJsonObject& item) {
    AnchorRank row;
    // The place comes from the answer; it is not computed from the row's position, and the rows
    // are not sorted.
    row.rank = numberOf(item.value(QLatin1String("rank")));
    row.anchorId = idOf(item.value(QLatin1String("anchorid")));
    row.vyNum = idOf(item.value(QLatin1String("vyid")));
    row.nickName = textOf(item.value(QLatin1String("nickname")));
    row.headerPicId = textOf(item.value(QLatin1String("headpic")));
    row.anchorLevel = numberOf(item.value(QLatin1String("level")));
    // Totals may pass 32 bits, for example 123456789012, so numberOf would not do here.
    row.value = int64Of(item.value(QLatin1String("value")));
    row.channelId = idOf(item.value(QLatin1String("channelid")));
    return row;
  });
}

std::optional<QList<RichRank>> richRanks(const QByteArray& body) {
  return entriesOf<RichRank>(body, [](const QJsonObject& item) {
    RichRank row;
    row.rank = numberOf(item.value(QLatin1String("rank")));
    row.userId = idOf(item.value(QLatin1String("userid")));
    row.vyNum = idOf(item.value(QLatin1String("vyid")));
    row.nickName = textOf(item.value(QLatin1String("nickname")));
    row.headerPicId = textOf(item.value(QLatin1String("headpic")));
    row.vipLevel = numberOf(item.value(QLatin1String("viplevel")));
    row.nobleLevel = numberOf(item.value(QLatin1String("noblelevel")));
    // Signed 64 bits: a negative total such as -1 is kept.
    row.value = int64Of(item.value(QLatin1String("value")));
    return row;
  });
}

// Has its own loop because entriesOf cannot leave an entry out. The result may therefore be
// shorter than the service's list, or empty, and still be a success.
std::optional<QList<PopularAnchor>> popularAnchors(const QByteArray& body) {
  const auto list = listOf(body);
  if (!list) return std::nullopt;
  QList<PopularAnchor> anchors;
  for (const QJsonValue& entry : *list) {
    const QJsonObject item = entry.toObject();
    PopularAnchor anchor;
    anchor.anchorId = idOf(item.value(QLatin1String("anchorid")));
    // pictureAddress completes a bare name to a full address and gives an empty text for a picture
    // it refuses, which drops the whole entry below.
    anchor.pictureUrl = CommonFun::pictureAddress(textOf(item.value(QLatin1String("pic"))).trimmed());
    if (!anchor.pictureUrl.isEmpty()) anchors << anchor;
  }
  return anchors;
}

// Stricter than successObject, which lets an answer without a code pass: {} succeeds there but is
// not taken here, hence the separate check that the code is present.
bool taken(const QByteArray& body) {
  const QJsonDocument document = json_values::documentOf(body);
  return document.isObject() && document.object().contains(QLatin1String("resultcode")) && successObject(body);
}

std::optional<QList<qint64>> idList(const QByteArray& body) {
  const auto list = listOf(body);
  if (!list) return std::nullopt;
  QList<qint64> ids;
  // The cast keeps the bits, so an id of 2^63 or more comes out negative: 18446744073709551615
  // becomes -1.
  for (const QJsonValue& entry : *list) ids << static_cast<qint64>(idOf(entry));
  return ids;
}

std::optional<QString> textMember(const QByteArray& body, const char* key) {
  const auto object = successObject(body);
  if (!object) return std::nullopt;
  const QString text = textOf(object->value(QLatin1String(key))).trimmed();
  // A text of blanks is empty after trimming and counts as missing, so a returned text has
  // something in it.
  if (text.isEmpty()) return std::nullopt;
  return text;
}

}  // namespace ReplyParsers
