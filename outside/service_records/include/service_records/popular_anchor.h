// One of the service's popular anchors, as the HTTP client reads the list: the anchor and where
// the anchor's picture is fetched from (an address on the image server, or the full address
// the service gave). A plain value, copied across threads in queued signals.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

struct PopularAnchor {
  quint64 anchorId = 0;
  QString pictureUrl;
};

Q_DECLARE_METATYPE(PopularAnchor)
