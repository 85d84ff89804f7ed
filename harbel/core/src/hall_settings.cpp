/*
 * Supplies the service's base addresses and the picture size cap. Built-in defaults come first,
 * and each usable value in the user's INI file replaces its own default; an unusable one leaves
 * that default in place.
 */
#include "harbel/hall_settings.h"

namespace harbel {

namespace {

bool sameOrigin(const QUrl& a, const QUrl& b) {
  return a.isValid() && b.isValid() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

}  // namespace

HallSettings HallSettings::defaults() {
  HallSettings settings;
  settings.roomPageBase = QStringLiteral("http://127.0.0.1:8090");
  settings.liveApiBase = QStringLiteral("http://127.0.0.1:8090/live");
  settings.imageBase = QStringLiteral("http://127.0.0.1:8080/image");
  return settings;
}

HallSettings HallSettings::fromSettings(const QSettings& stored) {
  HallSettings settings = defaults();
  const auto readBase = [&stored](const char* key, QString& into) {
    QString value = stored.value(QLatin1String(key)).toString().trimmed();
    while (value.endsWith(QLatin1Char('/'))) value.chop(1);
    const QUrl url(value, QUrl::StrictMode);
    if (!value.isEmpty() && url.isValid() &&
        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))) {
      into = value;
    }
  };
  readBase("roomPageBase", settings.roomPageBase);
  readBase("liveApiBase", settings.liveApiBase);
  readBase("imageBase", settings.imageBase);
  bool ok = false;
  const qint64 cap = stored.value(QStringLiteral("hallPictureMaxBytes")).toLongLong(&ok);
  // Text that is no number, zero or a negative cap keeps the default.
  if (ok && cap > 0) settings.maxPictureBytes = cap;
  return settings;
}

HallSettings HallSettings::installed() {
  const QSettings stored(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vy"), QStringLiteral("servers"));
  return fromSettings(stored);
}

// The image base is not consulted, so a picture's address counts as the service's just when it
// shares an origin with one of these two.
bool HallSettings::isServiceAddress(const QUrl& address) const {
  return sameOrigin(address, QUrl(liveApiBase)) || sameOrigin(address, QUrl(roomPageBase));
}

}  // namespace harbel
