// The rows of the service's two rank lists, as the HTTP client reads them: anchors by what
// they received, users by what they spent. Texts are other users' own and stay data. Plain
// values, copied across threads in queued signals.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

struct AnchorRank {
  int rank = 0;  // 1 for the first
  quint64 anchorId = 0;
  quint64 vyNum = 0;
  QString nickName;
  QString headerPicId;
  int anchorLevel = 0;
  qint64 value = 0;       // what the ranking counts
  quint64 channelId = 0;  // the anchor's room, 0 when none
};

struct RichRank {
  int rank = 0;
  quint64 userId = 0;
  quint64 vyNum = 0;
  QString nickName;
  QString headerPicId;
  int vipLevel = 0;
  int nobleLevel = 0;
  qint64 value = 0;
};

Q_DECLARE_METATYPE(AnchorRank)
Q_DECLARE_METATYPE(RichRank)
