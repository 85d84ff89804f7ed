/*
 * Keeps the gift table from the room service's latest successful answer and looks gifts up in it
 * by id. The room agent's signal leads to slot_onGetGift(), which parses the answer, replaces
 * gifts_, starts the picture downloads and then announces the update.
 */
#include "stagery/gift_table_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "gearbin/common_fun.h"
#include "gearbin/file_path_mgr.h"
#include "gift_document.h"
#include "webmule/webmule.h"

GiftTableView* GiftTableView::instance() {
  static GiftTableView* view = new GiftTableView();
  return view;
}

GiftTableView::GiftTableView(QObject* parent) : QObject(parent) {
  // The room agent has to exist when the view is made, as the connection is made only here.
  if (RoomAgent* room = VyClient::instance()->getRoomAgent())
    connect(room, &RoomAgent::sig_onGetGift, this, &GiftTableView::slot_onGetGift);
}

void GiftTableView::slot_onGetGift(QString strJson, int, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  // A failed answer leaves the former table in place.
  if (err_no != 0) return;
  const QString folder = FilePathMgr::instance()->getUserGiftPath();
  gift_document::Catalogue catalogue =
      gift_document::read(strJson, folder, Webmule::instance()->serverBases().imageServer);
  // Replaced before the test below, so a document with a mistyped section leaves the table empty,
  // with no download and no signal.
  gifts_ = std::move(catalogue.gifts);
  if (!catalogue.whole) return;
  for (const QString& url : catalogue.fetches) CommonFun::downLoadFile(url, folder);
  emit sig_updateGiftInfo();
}

void GiftTableView::getGiftInfoMap(QMap<int, GiftInfo>& map) const { map = gifts_; }

// Walks the whole table because its key is the position, not the id; of gifts sharing an id the
// first in the document is found. The pointer leads into gifts_, so it must not be kept past the
// next answer.
const GiftInfo* GiftTableView::find(qint64 id) const {
  for (const GiftInfo& gift : gifts_)
    if (gift.id == id) return &gift;
  return nullptr;
}

QString GiftTableView::getGiftName(qint64 id) const {
  const GiftInfo* gift = find(id);
  return gift ? gift->name : QString();
}

QString GiftTableView::getGiftPngLocalPath(qint64 id) const {
  const GiftInfo* gift = find(id);
  return gift ? gift->picLocalPath : QString();
}

QString GiftTableView::getGiftGifLocalPath(qint64 id) const {
  const GiftInfo* gift = find(id);
  return gift ? gift->gifLocalPath : QString();
}

qint64 GiftTableView::getStarBg(qint64 id, qint64 count) const {
  const GiftInfo* gift = find(id);
  return gift ? gift_document::effectOf(*gift, count) : 0;
}
