// The installation's skin list, "Skins.xml", read as data: the root's element children are the
// packs ("PackName", "PackID" as a signed 32-bit number widened with its sign, "Weather" being
// 0 and without a big picture), each with a "colorlist" (eight colour texts, "RRGGBB" or
// "AARRGGBB"), a "backgroundlist" (the big picture, the preview and whether icons take the second
// colour), a "designerlist" and a "skintype", each read from its first child. A later pack of an
// id replaces an earlier one.
#pragma once

#include "dorvant/records/skin_data.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace skin_list {

// `skinFolder` is the list's own folder, ending with "/"; pictures lie in its "bigSkin/" and
// "preSkin/". A list that is not XML gives no pack.
QMap<quint64, SkinData> read(const QByteArray& list, const QString& skinFolder);

}  // namespace skin_list
