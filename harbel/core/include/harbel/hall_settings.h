// The hall program's settings, from the installation's "vy/servers.ini" (the user's
// configuration folder); loopback defaults match the development stand-in service.
#pragma once

#include <QSettings>
#include <QString>
#include <QUrl>

namespace harbel {

struct HallSettings {
  QString roomPageBase;              // scheme and host of the service's room pages
  QString liveApiBase;               // scheme, host and path prefix of the live API
  QString imageBase;                 // scheme, host and path prefix of the image host
  qint64 maxAnswerBytes = 1 << 20;   // a longer API answer is dropped
  qint64 maxPictureBytes = 4 << 20;  // "hallPictureMaxBytes"; a larger picture is not kept
  int transferTimeoutMs = 30000;     // a request idle this long is aborted

  static HallSettings defaults();
  // Reads "roomPageBase", "liveApiBase", "imageBase" and "hallPictureMaxBytes"; a missing,
  // empty or unusable value keeps its default.
  static HallSettings fromSettings(const QSettings& settings);
  static HallSettings installed();

  // True when the address is on the live API's or the room pages' scheme, host and port:
  // the only places the session token may go.
  bool isServiceAddress(const QUrl& address) const;
};

}  // namespace harbel
