// Parsing of the service's JSON answers, as data only. A body that is not a JSON object,
// or whose "resultcode" is present and not 200, is a failed answer.
#pragma once

#include "service_records/popular_anchor.h"
#include "service_records/rank_rows.h"
#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct ServerAddress {
  QString host;
  int port = 0;
};

namespace ReplyParsers {

// The answer's object when it succeeded.
std::optional<QJsonObject> successObject(const QByteArray& body);

// {"ip": text, "port": 1..65535 as number or text}
std::optional<ServerAddress> serverAddress(const QByteArray& body);

// Version check: the update description, or nothing when the answer failed.
std::optional<UpdateInfoDef> updateInfo(const QByteArray& body, const QString& currentVersion);

// {"list": [{"id": N, "name": text}]} as code -> name.
std::optional<QMap<int, QString>> codeNames(const QByteArray& body);

// {"list": [{"channelid", "shortid", "name", "headpic", "owner", "online", "live", "time", "fav"}]}
std::optional<QList<CHANLLISTCELLINFO>> channelRows(const QByteArray& body);

// The first of channelRows, for the request of one channel's row.
std::optional<CHANLLISTCELLINFO> channelRow(const QByteArray& body);

// {"list": [texts]}
std::optional<QStringList> textList(const QByteArray& body);

// {"channelid", "shortid"}
std::optional<ShortChannelIdInfo> shortChannelId(const QByteArray& body);
// {"list": [{"userid", "nickname", "level", "headpic"}]}
std::optional<QList<ChannelManagerInfo>> channelManagers(const QByteArray& body);
// {"list": [{"id", "title", "pic", "url"}]}
std::optional<QList<MovieDemandInfo>> movieDemands(const QByteArray& body);
// {"list": [{"channelid", "anchorid", "title", "pic", "online"}]}
std::optional<QList<LiveRecommendInfo>> liveRecommends(const QByteArray& body);

// {"list": [{"rank", "anchorid", "vyid", "nickname", "headpic", "level", "value", "channelid"}]}
std::optional<QList<AnchorRank>> anchorRanks(const QByteArray& body);
// {"list": [{"rank", "userid", "vyid", "nickname", "headpic", "viplevel", "noblelevel", "value"}]}
std::optional<QList<RichRank>> richRanks(const QByteArray& body);

// {"list": [{"anchorid", "pic"}]}: the picture a bare name on the image server or a full http(s)
// address; an entry whose picture is neither (it would leave the image server) is left out.
std::optional<QList<PopularAnchor>> popularAnchors(const QByteArray& body);

// An answer that says, with "resultcode" 200, that the service took the request; an answer
// without a result code says nothing and is not taken.
bool taken(const QByteArray& body);

// {"list": [ids as numbers or texts]}
std::optional<QList<qint64>> idList(const QByteArray& body);

// A non-empty text member of a successful answer.
std::optional<QString> textMember(const QByteArray& body, const char* key);

}  // namespace ReplyParsers
