/*
 * Keeps a base address per site in one process-wide table and builds page addresses from it.
 * setBase() stores a tidied address, base() falls back to a loopback default while none is stored,
 * and page() joins the base and the caller's text unchanged, so that text brings its own leading
 * slash.
 */
#include "poolrix/site_addresses.h"

#include <QHash>

namespace {

QHash<int, QString>& bases() {
  static QHash<int, QString> table;
  return table;
}

}  // namespace

QString SiteAddresses::key(Site site) {
  switch (site) {
    case Live: return QStringLiteral("sites/live");
    case Home: return QStringLiteral("sites/home");
    case Game: return QStringLiteral("sites/game");
    case UserCentre: return QStringLiteral("sites/usercentre");
    case Pay: return QStringLiteral("sites/pay");
    case Shop: return QStringLiteral("sites/shop");
    case Security: return QStringLiteral("sites/security");
    case Help: return QStringLiteral("sites/help");
    case Video: return QStringLiteral("sites/video");
    case LiveApi: return QStringLiteral("sites/liveapi");
  }
  return QString();
}

QString SiteAddresses::base(Site site) {
  const QString set = bases().value(site);
  if (!set.isEmpty()) return set;
  return site == LiveApi ? QStringLiteral("http://127.0.0.1:8090/live") : QStringLiteral("http://127.0.0.1:8090");
}

// Trailing slashes go because page() adds and removes none: "host//" is stored as "host". An
// address that trims to nothing brings the default back, as base() takes an empty entry for unset.
void SiteAddresses::setBase(Site site, const QString& address) {
  QString trimmed = address.trimmed();
  while (trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
  bases()[site] = trimmed;
}

QUrl SiteAddresses::page(Site site, const QString& pathAndQuery) { return QUrl(base(site) + pathAndQuery); }
