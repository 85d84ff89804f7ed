// Points every server of the client's HTTP API at the HTTP stand-in of a test.
#pragma once

#include "http_stand_in.h"
#include "webmule/webmule.h"

#include <QString>

inline void serveApiFrom(const devserver::HttpStandIn& http) {
  const QString base = QString::fromStdString(http.baseUrl());
  Webmule::instance()->setServerBases(
      {base + "/live", base + "/uploadapi", base + "/file", base + "/image/", base + "/balance"});
}
