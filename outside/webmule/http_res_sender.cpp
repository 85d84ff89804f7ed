/*
 * Creates the one shared reply object and registers signal argument types with Qt as it is built.
 */
#include "webmule/http_res_sender.h"

// Simultaneous first calls still build one object, because a local static is initialised once.
HttpResSender* HttpResSender::instance() {
  static HttpResSender* sender = new HttpResSender;
  return sender;
}

HttpResSender::HttpResSender() {
  // Queued deliveries of these arguments need them registered before the first answer.
  qRegisterMetaType<UpdateInfoDef>("UpdateInfoDef");
  // Each name repeats the type as the signals spell it, since queued connections can look types up
  // by name.
  qRegisterMetaType<QList<qint64>>("QList<qint64>");
  qRegisterMetaType<QMap<int, QString>>("QMap<int, QString>");
  qRegisterMetaType<CHANLLISTCELLINFO>("CHANLLISTCELLINFO");
  qRegisterMetaType<QList<CHANLLISTCELLINFO>>("QList<CHANLLISTCELLINFO>");
  qRegisterMetaType<QList<AnchorRank>>("QList<AnchorRank>");
  qRegisterMetaType<QList<RichRank>>("QList<RichRank>");
  qRegisterMetaType<QList<PopularAnchor>>("QList<PopularAnchor>");
}
