// Readers of the live API's two answers. Every member is read as text (a string as it is, a
// number in its shortest decimal form, true/false/null as words, anything missing as empty
// text); integer members are that text read as a base-10 integer, 0 when it is not one.
#pragma once

#include "harbel/common_data_define.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace harbel {

QString jsonText(const QJsonValue& value);
qint64 jsonInteger(const QJsonValue& value);

// Categories; nothing unless "resultcode" reads exactly "200" and "result" is an array.
// Local picture paths are `hallPath` + the picture's file name, empty for a name that is not
// plain.
std::optional<QList<PROGRAM_CLASS_INFO>> parseHallBtnInfo(const QByteArray& body, const QString& hallPath);

// Recent channels; nothing unless "resultcode" and "action" read as 200 and 1 and "result"
// is an array. Channels without an id, with an id of 9 characters or more, or with an id
// not above 0 are left out.
std::optional<QList<CHANNEL_INFO>> parseRecentChannel(const QByteArray& body, const QString& hallPath,
                                                      const QString& imageBase);

}  // namespace harbel
