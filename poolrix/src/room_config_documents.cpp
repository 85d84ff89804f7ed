/*
 * Reads the service's JSON documents into tables of records. Both documents take the same route:
 * entries() finds the named array, tableOf() walks it and picks the ids, and a small function per
 * record type copies the fields through the tolerant converters. Picture addresses are worked out
 * separately by pictureFile, which computes names and downloads nothing.
 */
#include "room_config_documents.h"

#include "gearbin/save_name.h"
#include "json_values/json_document.h"
#include "json_values/json_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QUrl>

#include <cmath>

namespace room_config {
namespace {

int intOf(const QJsonValue& value) { return json_values::numberOf(value); }

// A number, or a text that reads as one; anything else, and what is not finite, 0.
double doubleOf(const QJsonValue& value) {
  // Text is read in the C locale with outer blanks dropped: " 12.5 " gives 12.5, while "1,5" gives
  // 0. Booleans, null and objects turn into an empty text, which fails to parse. The finite check
  // is for texts such as "inf" and "nan", which do parse.
  bool ok = value.isDouble();
  const double number = ok ? value.toDouble() : value.toString().trimmed().toDouble(&ok);
  return ok && std::isfinite(number) ? number : 0;
}

QString textOf(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  // The number 12.50 becomes "12.5" and 5.0 becomes "5", so prices sent as numbers show no
  // padding.
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
  return {};
}

// The entries of the document's array `key`, or none.
std::optional<QJsonArray> entries(const QString& document, const char* key) {
  const QJsonDocument parsed = json_values::documentOf(document.toUtf8());
  if (!parsed.isObject()) return std::nullopt;
  const QJsonValue list = parsed.object().value(QLatin1String(key));
  if (!list.isArray()) return std::nullopt;
  return list.toArray();
}

// Every element that is an object with a non-zero "id", filled by `fill`, under its id.
template <typename Record, typename Fill>
std::optional<QMap<int, Record>> tableOf(const QString& document, const char* key, Fill fill) {
  // None and an empty table mean different things to the cache: {"carconfig": []} empties it,
  // whereas {} leaves the earlier table standing.
  const std::optional<QJsonArray> list = entries(document, key);
  if (!list) return std::nullopt;
  QMap<int, Record> table;
  for (const QJsonValue& element : *list) {
    // An element that is not an object becomes an empty one here, so its id reads 0 and it is
    // skipped below.
    const QJsonObject entry = element.toObject();
    const int id = intOf(entry.value(QLatin1String("id")));
    if (id == 0) continue;
    table.insert(id, fill(entry));
  }
  return table;
}

}  // namespace

std::optional<QMap<int, CARCONFIG>> carTable(const QString& document) {
  return tableOf<CARCONFIG>(document, "carconfig", [](const QJsonObject& car) {
    const auto at = [&car](const char* key) { return car.value(QLatin1String(key)); };
    CARCONFIG record;
    // Read by the same rule as the table's key, so carId equals the key the record is stored
    // under.
    record.carId = intOf(at("id"));
    record.carName = textOf(at("carname"));
    record.brandImg = textOf(at("brandimg"));
    record.carImg = textOf(at("carimg"));
    record.description = textOf(at("description"));
    record.vyMoney = textOf(at("vymoney"));
    record.vyTicket = textOf(at("vyticket"));
    record.carType = intOf(at("type"));
    return record;
  });
}

std::optional<QMap<int, SENDREDPACKETCONFIG>> redPacketRules(const QString& document) {
  return tableOf<SENDREDPACKETCONFIG>(document, "rules", [](const QJsonObject& rule) {
    const auto at = [&rule](const char* key) { return rule.value(QLatin1String(key)); };
    SENDREDPACKETCONFIG record;
    record.fallCount = intOf(at("fallcount"));
    // Matches the table's key, as carId does for cars.
    record.ruleId = intOf(at("id"));
    record.name = textOf(at("name"));
    record.pcValidity = intOf(at("pcvalidity"));
    record.imValidity = intOf(at("imvalidity"));
    record.mobileValidity = intOf(at("mobilevalidity"));
    record.moneyMax = doubleOf(at("moneymax"));
    record.moneyMin = doubleOf(at("moneymin"));
    record.noticeMoney = doubleOf(at("noticemoney"));
    record.numberMax = intOf(at("numbermax"));
    record.numberMin = intOf(at("numbermin"));
    record.perMoneyMax = doubleOf(at("permoneymax"));
    record.ruleType = intOf(at("type"));
    record.wishes = textOf(at("wishes"));
    return record;
  });
}

PictureFile pictureFile(const QString& imageBase, const QString& folder, const QString& serverPath) {
  PictureFile picture;
  // Base and path are joined as they are, so the slash between them has to come from one of the
  // two. "cars/red car.png" becomes "cars/red%20car.png"; "?" and "#" are encoded too and cannot
  // begin a query or fragment. A path that is already encoded is encoded again, "%20" turning into
  // "%2520".
  picture.url = imageBase + QString::fromLatin1(QUrl::toPercentEncoding(serverPath, "/"));
  // Worked out from the encoded address, the same text that is handed to the download.
  picture.localPath = downloadTarget(picture.url, folder);
  return picture;
}

}  // namespace room_config
