// The hall window's rules that need no widget: its size on a given screen, the frame edges
// under the pointer, what a clicked page link does, and the addresses of its pages.
#pragma once

#include "harbel/common_data_define.h"
#include "harbel/hall_query.h"
#include "harbel/hall_settings.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

namespace harbel {

// Minimum and start size: 1250 x 720 on screens up to 1600 x 800, wider or higher 1450 x 760,
// each side on its own.
QSize hallWindowSize(QSize screen);
// The start geometry, centred on the screen.
QRect hallWindowGeometry(QSize screen);

// The frame edges within 3 px of the point (window coordinates); none to move the window.
Qt::Edges frameEdges(QPoint position, QSize window);

struct LinkAction {
  enum Kind { OpenChannel, OpenBrowser, Drop } kind = Drop;
  QString channel;  // the last path segment as written, for OpenChannel
};
// A link whose last segment is a non-zero 32-bit decimal number opens that channel in the
// client; other http(s) links go to the browser; every other scheme is dropped.
LinkAction linkAction(const QUrl& link);

// Pages of the hall. The token (and the user id) travel only to the service's own hosts.
QString defaultPageAddress(const HallSettings& settings);
QString searchPageAddress(const HallSettings& settings, const QString& encodedText, const HallCredentials& who);
// A category's page; `withIdentity` for the categories that show the user's own data.
QString categoryPageAddress(const PROGRAM_CLASS_INFO& category, bool withIdentity, const HallSettings& settings,
                            const HallCredentials& who);

}  // namespace harbel
