// Base addresses of the service's web sites; pages are a path and query after them. The host
// program sets them from its settings; unset ones are the local stand-in's. UI thread.
#pragma once

#include "poolrix/poolrix_export.h"

#include <QString>
#include <QUrl>

class POOLRIX_EXPORT SiteAddresses {
 public:
  // LiveApi: the live API's own pages (the search windows' pages), by default the local
  // stand-in's live API.
  enum Site { Live, Home, Game, UserCentre, Pay, Shop, Security, Help, Video, LiveApi };
  static constexpr Site kAll[] = {Live, Home, Game, UserCentre, Pay, Shop, Security, Help, Video, LiveApi};

  // The settings key of a site ("sites/live" and so on).
  static QString key(Site site);
  static QString base(Site site);
  static void setBase(Site site, const QString& address);
  // The base address followed by the path (and query) as given.
  static QUrl page(Site site, const QString& pathAndQuery = QString());
};
