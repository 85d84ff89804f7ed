/*
 * Turns gift, nobility and trumpet events of the room into HTML lines for the gift area and into
 * records for the gift animations. The slots check what arrived, complete it with names, levels
 * and picture paths, and emit sig_infoToHtml. Gift lines also draw on earlier events: the anchor's
 * level from a user card, and the popular anchors' pictures, which are requested at construction
 * and collected in popularPictures_ as the downloads report. Outgoing gifts and shouts leave as
 * room agent signals.
 */
#include "stagery/gift_area_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/agents/util_agent.h"
#include "dorvant/records/room_converted_records.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "gearbin/common_fun.h"
#include "gearbin/download_handlers.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/sig_sender_for_utils.h"
#include "gift_line_runs.h"
#include "held_record.h"
#include "poolrix/room_common_data_mgr.h"
#include "stagery/gift_table_view.h"
#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

namespace {

RoomAgent* rooms() { return VyClient::instance()->getRoomAgent(); }
UserInfoAgent* users() { return VyClient::instance()->getUserInfoAgent(); }

// The room agent's record of an audience member; a user it does not know reads as a new record.
SHOW_USER_INFO audienceMember(quint64 userId) {
  SHOW_USER_INFO user;
  if (RoomAgent* room = rooms()) room->getAudienceInfo(user, userId);
  return user;
}

// How the lines name a user: the alias without its blanks, else the user's number.
QString shownName(const QString& alias, quint64 number) {
  // An alias of three spaces trims to nothing, so user 1005 is shown as "1005", while " Ann "
  // becomes "Ann".
  const QString trimmed = alias.trimmed();
  return trimmed.isEmpty() ? QString::number(number) : trimmed;
}

NobleLel noble(qint64 level) { return static_cast<NobleLel>(level); }

// The record of a gift notice as the line makers read it.
ReciveGiftInfo giftRecord(const SendGiftNotify& notice) {
  // The anchor level and the receiver's nobility are left unset here; slot_onNotifyReciveGift adds
  // them afterwards, while the combo-end line goes without.
  ReciveGiftInfo info;
  info.senderId = notice._uid;
  info.senderName = shownName(notice._calias, notice._vyid);
  info.senderNoble = noble(notice._usr_noble_level);
  info.receiverId = notice._ancher_uid;
  info.receiverName = shownName(notice._ancher_calias, notice._ancher_vyid);
  info.giftId = static_cast<int>(notice._gift_id);
  info.giftGifPath = GiftTableView::instance()->getGiftGifLocalPath(notice._gift_id);
  info.count = notice._count;
  info.continueCount = notice._continue_count;
  info.continuous = notice._continus_pay;
  return info;
}

}  // namespace

GiftAreaView* GiftAreaView::instance() {
  // Created on first use and not deleted here, so the first caller decides which thread the object
  // lives on, and the slots assert that thread.
  static GiftAreaView* view = new GiftAreaView();
  return view;
}

GiftAreaView::GiftAreaView(QObject* parent) : QObject(parent) {
  initConnect();
  // A negative level means that no card of the anchor has come yet; gift lines then use 0.
  anchorLevel_ = -1;
  if (UserInfoAgent* userAgent = users())
    connect(userAgent, &UserInfoAgent::sig_onGetUserVcard, this, &GiftAreaView::slot_saveAnchorLevel);
  // Asked only once the answer's connection stands: the answer is emitted on the network thread,
  // and an answer that comes before the connection is lost with every picture it names.
  getPopularAnchor();
}

// Frees the downloaders that have not reported yet; the others were taken off the list and given
// to deleteLater.
GiftAreaView::~GiftAreaView() { qDeleteAll(pendingDownloads_); }

void GiftAreaView::initConnect() {
  if (RoomAgent* room = rooms()) {
    connect(room, &RoomAgent::sig_unNobleCome, this, &GiftAreaView::slot_unNobleCome);
    connect(room, &RoomAgent::sig_nobleIncome, this, &GiftAreaView::slot_nobleIncome);
    connect(room, &RoomAgent::sig_ownNobleIncome, this, &GiftAreaView::slot_ownNobleIncome);
    connect(room, &RoomAgent::sig_onReciveGift, this, &GiftAreaView::slot_onReciveGift);
    connect(room, &RoomAgent::sig_onNotifyReciveGift, this, &GiftAreaView::slot_onNotifyReciveGift);
    connect(room, &RoomAgent::sig_onNotifyGiftContinueEnd, this, &GiftAreaView::slot_onNotifyGiftContinueEnd);
    connect(room, &RoomAgent::sig_onShoutTrumpet, this, &GiftAreaView::slot_onShoutTrumpet);
    connect(room, &RoomAgent::sig_onNotifyShoutTrumpet, this, &GiftAreaView::slot_onNotifyShoutTrumpet);
  }
  if (UtilAgent* util = VyClient::instance()->getUtilAgent())
    connect(util, &UtilAgent::sig_channelNotify, this, &GiftAreaView::slot_channelNotify);
  // The list type must be registered for the answer to be queued from the network thread to this
  // object's thread.
  qRegisterMetaType<QList<PopularAnchor>>("QList<PopularAnchor>");
  connect(HttpResSender::instance(), &HttpResSender::sig_onGetPopularAnchor, this,
          &GiftAreaView::slot_onGetPopularAnchor);
}

void GiftAreaView::getPopularAnchor() { Webmule::instance()->getPopularAnchor(); }

void GiftAreaView::getPopularUser() { Webmule::instance()->getPopularUser(); }

void GiftAreaView::brushGiftRequest(QString giftId, int count, int currency) {
  if (RoomAgent* room = rooms()) emit room->sendGift(giftId, count, currency);
}

void GiftAreaView::sendShoutTrumpetRequest(QString text) {
  // Kept because slot_onShoutTrumpet builds the own line from it; stored before the emit, in case
  // the answer arrives during it.
  lastShout_ = text;
  if (RoomAgent* room = rooms()) emit room->shoutTrumpet(text);
}

bool GiftAreaView::getPopularAnchorPic(quint64 anchorId, QString& path) const {
  const auto found = popularPictures_.constFind(anchorId);
  // path is left untouched when no picture is known, so callers must go by the return value.
  if (found == popularPictures_.constEnd()) return false;
  path = *found;
  return true;
}

void GiftAreaView::slot_onNotifyReciveGift(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !holds<SendGiftNotify>(res)) return;
  const SendGiftNotify notice = res.value<SendGiftNotify>();
  ReciveGiftInfo info = giftRecord(notice);
  info.anchorLevel = anchorLevel_ < 0 ? 0 : static_cast<int>(anchorLevel_);
  info.receiverNoble = noble(audienceMember(info.receiverId).nobleLevel);
  giftInfoToHtml(info);

  QMap<int, QString> globalEffects;
  if (RoomAgent* room = rooms()) room->getGlobalGiftConfigMap(globalEffects);
  // The map goes from gift id to effect path; without a room agent it stays empty and no global
  // effect is announced.
  if (globalEffects.contains(info.giftId)) emit sig_globalGiftSwfPath(globalEffects.value(info.giftId));

  // The combo animation is started for a continuous gift, and for any other gift whose count has a
  // star background.
  if (info.continuous || GiftTableView::instance()->getStarBg(info.giftId, info.count) != 0)
    giftContinue(info.senderId, info.senderNoble, info.senderName, info.giftId, info.count, info.continueCount);
}

void GiftAreaView::giftInfoToHtml(const ReciveGiftInfo& info) {
  QString picture;
  const bool hasPicture = getPopularAnchorPic(info.receiverId, picture);
  // The count is split into runs and each run becomes a line of its own; they share one picture
  // lookup, as the receiver is the same.
  for (const GiftLineRun& run : giftLineRuns(info.count))
    emit sig_infoToHtml(CommonFun::generateRecvGiftHtml(info, run.first, run.step, run.rest, hasPicture, picture));
}

void GiftAreaView::giftContinue(quint64 userId, NobleLel nobleLevel, QString name, qint64 giftId, qint64 count,
                                qint64 continueCount) {
  ReciveGiftContinueInfo info;
  info.senderId = userId;
  info.senderNoble = nobleLevel;
  // giftRecord already puts the number in for a blank alias, so this lookup serves callers that
  // pass an empty name.
  info.senderName = name.isEmpty() ? audienceMember(userId).nickName : name;
  info.giftId = giftId;
  info.giftPicture = GiftTableView::instance()->getGiftPngLocalPath(giftId);
  info.effectId = GiftTableView::instance()->getStarBg(giftId, count);
  info.count = count;
  info.continueCount = continueCount;
  emit sig_receiveGiftFlash(info);
}

void GiftAreaView::slot_onNotifyGiftContinueEnd(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !holds<GiftContinueEndNotify>(res)) return;
  // The end notice is read through the same fields as a gift notice; comboEnd then marks the
  // record as the closing one.
  ReciveGiftInfo info = giftRecord(res.value<GiftContinueEndNotify>());
  info.comboEnd = true;
  emit sig_infoToHtml(CommonFun::generateGiftContinusEndHtml(info));
}

void GiftAreaView::slot_onReciveGift(QVariant, int, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  // A success is silent here, because gift lines are built from the notice in
  // slot_onNotifyReciveGift.
  if (err_no != 0) emit sig_noMoney();
}

void GiftAreaView::slot_onShoutTrumpet(QVariant, int, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0) return;
  SHOW_USER_INFO me;
  if (UserInfoAgent* userAgent = users()) userAgent->getCurrentUserInfo(me);
  // The answer's record is ignored: level and name come from the user info agent and the text from
  // the last request.
  emit sig_infoToHtml(CommonFun::generateNobleSpeakHtml(noble(me.nobleLevel), me.nickName, lastShout_));
}

void GiftAreaView::slot_onNotifyShoutTrumpet(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !holds<ShoutTrumpetNotify>(res)) return;
  const ShoutTrumpetNotify shout = res.value<ShoutTrumpetNotify>();
  // The notice brings name and text, but the nobility comes from the audience record, so a shouter
  // unknown there gets the level of a new record.
  const SHOW_USER_INFO shouter = audienceMember(shout._uid);
  emit sig_infoToHtml(
      CommonFun::generateNobleSpeakHtml(noble(shouter.nobleLevel), shownName(shout._calias, shout._vyid), shout._msg));
}

void GiftAreaView::nobleEnters(const SHOW_USER_INFO& user) {
  const QString car = RoomCommonDataMgr::instance()->getCarLocalPath(user.carId.toInt());
  emit sig_infoToHtml(CommonFun::generateNobleEnterHtml(user.nickName, noble(user.nobleLevel), car));
}

void GiftAreaView::slot_nobleIncome(quint64 nUserId) {
  VY_ASSERT_THREAD(thread());
  nobleEnters(audienceMember(nUserId));
}

void GiftAreaView::slot_ownNobleIncome(QVariant res) {
  VY_ASSERT_THREAD(thread());
  // The own record comes with the signal, so no audience lookup is needed, unlike in
  // slot_nobleIncome.
  if (holds<SHOW_USER_INFO>(res)) nobleEnters(res.value<SHOW_USER_INFO>());
}

void GiftAreaView::slot_unNobleCome(QVariant res) {
  VY_ASSERT_THREAD(thread());
  if (!holds<ANCHOR_INFO>(res)) return;
  const ANCHOR_INFO anchor = res.value<ANCHOR_INFO>();
  emit sig_infoToHtml(
      CommonFun::generateUnNobleEnterHtml(noble(anchor.nobleLevel), shownName(anchor.anchorAlias, anchor.vyNum)));
}

void GiftAreaView::slot_channelNotify(QVariant notifyinfo) {
  VY_ASSERT_THREAD(thread());
  if (!holds<ChannelNotifyInfo>(notifyinfo)) return;
  const ChannelNotifyInfo notice = notifyinfo.value<ChannelNotifyInfo>();
  // Show types 1 and 3 get a line in this area; notices with another value end here, whatever
  // their kind.
  if (notice.showType != 1 && notice.showType != 3) return;
  if (notice.cmd == QLatin1String("OpenNobility")) {
    emit sig_infoToHtml(CommonFun::generateOpenNobleHtml(notice.nickName, noble(notice.nobility)));
  } else if (notice.cmd == QLatin1String("KeepNobility")) {
    emit sig_infoToHtml(CommonFun::genertateRenewNobleHtml(notice.nickName, noble(notice.nobility)));
  } else if (notice.cmd == QLatin1String("GetGift")) {
    emit sig_infoToHtml(CommonFun::generatateGiftAllChannelHtml(
        notice.nickName, static_cast<qint64>(notice.channelId),
        GiftTableView::instance()->getGiftGifLocalPath(notice.giftId), notice.count, notice.group));
  }
}

// Only the card of the room's current anchor tells the anchor's level.
void GiftAreaView::slot_saveAnchorLevel(SHOW_USER_INFO info) {
  VY_ASSERT_THREAD(thread());
  ANCHOR_INFO anchor;
  if (RoomAgent* room = rooms()) room->getCurrentAnchorInfo(anchor);
  // An anchor id of 0 counts as no anchor, so a card with user id 0 cannot match it by chance.
  if (anchor.anchorId == 0 || info.userId != anchor.anchorId) return;
  anchorLevel_ = info.anchorLevel;
}

void GiftAreaView::slot_onGetPopularAnchor(QList<PopularAnchor> popularAnchorList) {
  VY_ASSERT_THREAD(thread());
  const QString folder = FilePathMgr::instance()->getShareImagePath();
  for (const PopularAnchor& anchor : popularAnchorList) {
    // Created without a parent; pendingDownloads_ holds it until its report or the end of this
    // view.
    auto* downloader = new HttpDownLoadPictureInterface();
    connect(downloader, &HttpDownLoadPictureInterface::sig_downloadHead, this,
            &GiftAreaView::slot_downloadPopularAnchorPic);
    // The id comes back with the report and becomes the key in popularPictures_.
    downloader->setDownloadId(anchor.anchorId);
    // Listed before the request goes out, because the report slot frees just those it finds in the
    // list.
    pendingDownloads_ << downloader;
    emit SigSenderForUtils::instance()->sig_downloadFile(anchor.pictureUrl, folder, downloader);
  }
}

// Each downloader is freed on its own report, so one anchor named twice frees both.
void GiftAreaView::slot_downloadPopularAnchorPic(bool bIsSucceed, QString strFilePath, quint64 downloadId) {
  VY_ASSERT_THREAD(thread());
  auto* downloader = qobject_cast<HttpDownLoadPictureInterface*>(sender());
  // deleteLater is used since the downloader is the sender of the signal being handled; removeOne
  // keeps a second report from freeing it again.
  if (downloader && pendingDownloads_.removeOne(downloader)) downloader->deleteLater();
  // A failed download leaves an earlier picture in place, while a later success for the same
  // anchor replaces it.
  if (bIsSucceed) popularPictures_.insert(downloadId, strFilePath);
}
