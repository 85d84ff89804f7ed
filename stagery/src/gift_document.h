// The room service's gift configuration document, read as data: up to three arrays of objects
// whose every value is a JSON string ("globalgifteffect", "globalgiftgroup", "globalgiftconf").
// A value of another type reads as empty text; an integer is its text read as a decimal number,
// 0 when that fails. A gift's "group" and "effect" are list texts such as ["3","5"]: brackets and
// quotes are cut off, pieces split at commas and not trimmed (a blank after a comma makes the
// next piece 0). Unknown tiers and effects are skipped; a tier or effect id given twice keeps the
// later one.
#pragma once

#include "stagery/gift_table_view.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace gift_document {

struct Catalogue {
  // False when a section is present but not an array: nothing is read and nothing announced.
  bool whole = true;
  QMap<int, GiftInfo> gifts;
  // What to fetch into the gift folder, in order: each gift's "pic", "pic_gif", "selectpic" and
  // "mpicgif", those that are plain names, as addresses on the image server.
  QStringList fetches;
};

// `giftFolder` ends with "/"; `imageBase` is the image server's address, a "/" is added when it
// lacks one. Text that is not a JSON object reads as an empty one.
Catalogue read(const QString& document, const QString& giftFolder, const QString& imageBase);

// The effect of `count` of the gift sent at once (GiftTableView::getStarBg): tiers and effects
// pair by index, in the order of their ids; 0 when none.
qint64 effectOf(const GiftInfo& gift, qint64 count);

// The identifiers a list text names, in order.
QList<int> listText(const QString& text);

}  // namespace gift_document
