/*
 * Turns the gift configuration text into a Catalogue and tells which effect a number of gifts sent
 * at once earns. read() builds the effect and group tables first, because each gift's id lists are
 * resolved against them, then walks the gifts and collects their fields, local picture paths and
 * download addresses. effectOf() later works on one such gift and relies on resolved() having put
 * its tiers and effects in ascending id order.
 */
#include "gift_document.h"

#include "file_names/file_names.h"
#include "gearbin/save_name.h"
#include "json_values/json_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace gift_document {

namespace {

QString textOf(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)).toString(); }

int intOf(const QJsonObject& object, const char* key) { return textOf(object, key).toInt(); }

// The elements of a section: none when it is absent, nullopt when it is not an array.
std::optional<QJsonArray> section(const QJsonObject& document, const char* key) {
  const QJsonValue value = document.value(QLatin1String(key));
  // A section given as JSON null is not undefined, so it goes on to the array test and fails there
  // like a number or text.
  if (value.isUndefined()) return QJsonArray();
  if (!value.isArray()) return std::nullopt;
  return value.toArray();
}

template <typename Record, typename Read>
std::optional<QMap<int, Record>> table(const QJsonObject& document, const char* key, Read read) {
  const std::optional<QJsonArray> elements = section(document, key);
  if (!elements) return std::nullopt;
  QMap<int, Record> records;
  for (const QJsonValue& element : *elements) {
    // An element that is not an object reads as an empty one, so its record is filed under id 0.
    const Record record = read(element.toObject());
    records.insert(record.id, record);
  }
  return records;
}

// Looks the listed ids up in a finished table: ["5","3"] with both known gives the records 3 and 5
// in that order, and an id listed twice gives its record twice.
template <typename Record>
QList<Record> resolved(const QJsonObject& gift, const char* key, const QMap<int, Record>& known) {
  QList<Record> records;
  // A missing key has to end here: listText() makes the single id 0 out of empty text, which would
  // pick up a record filed under 0.
  if (!gift.contains(QLatin1String(key))) return records;
  for (const int id : listText(textOf(gift, key)))
    if (known.contains(id)) records << known.value(id);
  std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.id < b.id; });
  return records;
}

}  // namespace

// ["3","5"] loses its first and last character, splits into "3" and "5" with their quotes on, and
// each piece loses its own two ends before it is read. Empty text and [] both give one id, 0,
// because splitting an empty string leaves one empty piece.
QList<int> listText(const QString& text) {
  QString inner = text.trimmed().mid(1);  // the brackets
  inner.chop(1);
  QList<int> ids;
  for (const QString& piece : inner.split(QLatin1Char(','))) ids << piece.mid(1, piece.size() - 2).toInt();
  return ids;
}

Catalogue read(const QString& document, const QString& giftFolder, const QString& imageBase) {
  const QJsonObject root = json_values::documentOf(document.toUtf8()).object();
  const auto effects = table<GiftEffectInfo>(root, "globalgifteffect", [](const QJsonObject& e) {
    return GiftEffectInfo{intOf(e, "id"), intOf(e, "effectnum"), textOf(e, "effectname")};
  });
  if (!effects) return Catalogue{false, {}, {}};
  const auto groups = table<GiftGroupInfo>(root, "globalgiftgroup", [](const QJsonObject& g) {
    return GiftGroupInfo{intOf(g, "id"), intOf(g, "counts"), textOf(g, "name"), textOf(g, "desc")};
  });
  if (!groups) return Catalogue{false, {}, {}};
  const std::optional<QJsonArray> gifts = section(root, "globalgiftconf");
  if (!gifts) return Catalogue{false, {}, {}};

  const QString base = imageBase.endsWith(QLatin1Char('/')) ? imageBase : imageBase + QLatin1Char('/');
  Catalogue catalogue;
  // A name stands for a file of the gift folder only when it is a plain name.
  const auto local = [&](const QString& name) { return baseNameFile(giftFolder, name); };
  int position = 1;
  for (const QJsonValue& element : *gifts) {
    const QJsonObject g = element.toObject();
    GiftInfo gift;
    gift.id = intOf(g, "id");
    gift.pid = textOf(g, "pid");
    // The position, counted from 1, is also the key in the catalogue, so gifts that share an id
    // all stay and the map runs in the document's order.
    gift.position = position++;
    gift.price = textOf(g, "vymoney");
    gift.ticketPrice = textOf(g, "vyticket");
    gift.metacs = intOf(g, "vymetacs");
    gift.picName = textOf(g, "pic");
    gift.picLocalPath = local(gift.picName);
    gift.gifName = textOf(g, "pic_gif");
    gift.gifLocalPath = local(gift.gifName);
    gift.stype = intOf(g, "stype");
    gift.name = textOf(g, "name");
    gift.desc = textOf(g, "desc");
    gift.mpicgifName = textOf(g, "mpicgif");
    gift.mpicgifLocalPath = local(gift.mpicgifName);
    gift.selectPicName = textOf(g, "selectpic");
    gift.selectPicLocalPath = local(gift.selectPicName);
    // Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing, and a blank or
    // a non-Latin letter in a name still gives a usable address.
    for (const QString& name : {gift.picName, gift.gifName, gift.selectPicName, gift.mpicgifName})
      if (file_names::isPlainName(name, file_names::Narrowing::Visible))
        catalogue.fetches << base + QString::fromLatin1(QUrl::toPercentEncoding(name));
    gift.groups = resolved(g, "group", *groups);
    gift.effects = resolved(g, "effect", *effects);
    catalogue.gifts.insert(gift.position, gift);
  }
  return catalogue;
}

// With tier counts 10, 50 and 100 and effects 1, 2 and 3, a count of 10 to 49 gives 1, 50 to 99
// gives 2, exactly 100 gives 3, and 9 or 101 gives 0.
qint64 effectOf(const GiftInfo& gift, qint64 count) {
  const QList<GiftGroupInfo>& tiers = gift.groups;
  // The bounds are the counts of the tiers with the lowest and the highest id, since the list is
  // sorted by id and not by count.
  if (tiers.isEmpty() || count < tiers.first().counts || count > tiers.last().counts) return 0;
  // A gift may have fewer effects than tiers; a tier without a partner gives 0.
  const auto effect = [&](int i) -> qint64 { return i < gift.effects.size() ? gift.effects.at(i).id : 0; };
  // Stays 0 for a gift with a single tier, as the loop needs a pair.
  qint64 result = 0;
  // Every pair of neighbouring tiers that holds the count decides anew: the later pair wins.
  for (int i = 0; i + 1 < tiers.size(); ++i)
    if (tiers.at(i).counts <= count && count <= tiers.at(i + 1).counts)
      result = count == tiers.at(i + 1).counts ? effect(i + 1) : effect(i);
  return result;
}

}  // namespace gift_document
