// The audience list header's one action: the channel's write limit. The outcome comes back to
// the audience list view as the room agent's write-limit signals. Caller's thread.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>

class STAGERY_EXPORT AudienceHeadView : public QObject {
  Q_OBJECT
 public:
  explicit AudienceHeadView(QObject* parent = nullptr);

  // Passes the three values unchanged to RoomAgent::setChannelWriteLimit.
  void setChannelWriteLimit(quint64 userId, quint64 channelId, qint64 limitType);
};
