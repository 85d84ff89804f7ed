// The room's gift events for its message area: gifts sent to the anchor (a number sent at once as
// lines that each cover a run of them), the end of a continuous gift, shouts, noble users coming
// in, and titles and gifts announced to every channel, each as one HTML line (gearbin's line
// makers, which keep every name and shout escaped); gifts to animate and their global effects;
// that sending a gift failed. It passes the window's gift and shout requests to the room agent and
// keeps the pictures of the service's popular anchors, which the gift lines show.
//
// A gift notice gives, in this order, all its lines, at most one global effect, at most one
// animation. A number of gifts makes at most 200 lines however large (gift_line_runs.h). The
// anchor's level in the lines is that of the latest card of the room's current anchor; other
// users' cards do not change it.
//
// Threads: a singleton on the UI thread (its first caller's), never deleted; the agents' and the
// HTTP client's signals arrive queued. Made before the agents exist, it sends and hears nothing.
#pragma once

#include "service_records/gift_records.h"
#include "service_records/popular_anchor.h"
#include "service_records/user_info_datas_def.h"
#include "stagery/stagery_export.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class HttpDownLoadPictureInterface;

class STAGERY_EXPORT GiftAreaView : public QObject {
  Q_OBJECT
 public:
  static GiftAreaView* instance();
  ~GiftAreaView() override;

  // Sends `count` of the gift (its id as text) paid in `currency`; a refusal comes back as
  // sig_noMoney.
  void brushGiftRequest(QString giftId, int count, int currency);
  // Shouts to the room; the own line follows the server's answer.
  void sendShoutTrumpetRequest(QString text);
  // The popular anchor's downloaded picture: true and its path, or false and `path` unchanged.
  bool getPopularAnchorPic(quint64 anchorId, QString& path) const;

 signals:
  void sig_infoToHtml(QString strHtml);
  void sig_noMoney();
  void sig_receiveGiftFlash(ReciveGiftContinueInfo giftInfo);
  void sig_globalGiftSwfPath(QString strSwfPath);

 private slots:
  void slot_unNobleCome(QVariant res);
  void slot_nobleIncome(quint64 nUserId);
  void slot_ownNobleIncome(QVariant res);
  void slot_onReciveGift(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifyReciveGift(QVariant res, int err_no, QString err_msg);
  void slot_onNotifyGiftContinueEnd(QVariant res, int err_no, QString err_msg);
  void slot_onShoutTrumpet(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifyShoutTrumpet(QVariant res, int err_no, QString err_msg);
  void slot_channelNotify(QVariant notifyinfo);
  void slot_onGetPopularAnchor(QList<PopularAnchor> popularAnchorList);
  void slot_downloadPopularAnchorPic(bool bIsSucceed, QString strFilePath, quint64 downloadId);
  void slot_saveAnchorLevel(SHOW_USER_INFO info);

 private:
  explicit GiftAreaView(QObject* parent = nullptr);
  void initConnect();
  void getPopularAnchor();
  void getPopularUser();
  void giftInfoToHtml(const ReciveGiftInfo& info);
  void giftContinue(quint64 userId, NobleLel noble, QString name, qint64 giftId, qint64 count, qint64 continueCount);
  void nobleEnters(const SHOW_USER_INFO& user);

  QString lastShout_;
  QMap<quint64, QString> popularPictures_;
  // Each downloader until its own report: an anchor named twice has two.
  QList<HttpDownLoadPictureInterface*> pendingDownloads_;
  qint64 anchorLevel_ = -1;
};
