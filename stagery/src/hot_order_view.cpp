/*
 * Hands requests for the anchor and rich rankings to Webmule and repeats the replies, which arrive
 * through HttpResSender, as its own signals.
 */
#include "stagery/hot_order_view.h"

#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

HotOrderView::HotOrderView(QObject* parent) : QObject(parent) {
  // Qt can carry these lists through a queued connection only when their types are registered by
  // name.
  qRegisterMetaType<QList<AnchorRank>>("QList<AnchorRank>");
  qRegisterMetaType<QList<RichRank>>("QList<RichRank>");
  HttpResSender* replies = HttpResSender::instance();
  connect(replies, &HttpResSender::sig_onGetAnchorRank, this, &HotOrderView::sig_onGetAnchorRank);
  connect(replies, &HttpResSender::sig_onGetRichRank, this, &HotOrderView::sig_onGetRichRank);
}

void HotOrderView::getAnchorRank() { Webmule::instance()->getAnchorRank(); }

void HotOrderView::getRichRank() { Webmule::instance()->getRichRank(); }
