// The process's gift catalogue: the gifts a user can send in a room, read from the room service's
// gift configuration document, with their pictures fetched into the user's gift folder, and the
// effect that a number of one gift sent at once plays. The main panel makes it before any room is
// entered so that no configuration is missed; the gift event view, the activity badge and the
// room window's gift bar look gifts up in it.
//
// The document is data: its picture names become local paths and fetches only when they are plain
// and visible (file_names::Narrowing::Visible); any other name, the empty one included, gives an
// empty path and nothing is fetched. A name is fetched from the image server percent-encoded, so it
// can neither leave the server's folder nor name another host.
//
// Threads: lives on the UI thread (its first caller's), never deleted; the room agent's answers
// arrive queued; every lookup runs on the UI thread without a lock.
#pragma once

#include "stagery/stagery_export.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// One count tier: from `counts` gifts at once on.
struct GiftGroupInfo {
  int id = 0;
  int counts = 0;
  QString name;
  QString desc;
};

struct GiftEffectInfo {
  int id = 0;
  int effectNum = 0;
  QString effectName;
};

// One gift of the catalogue. Local paths are empty for a picture whose name is not a plain name.
struct GiftInfo {
  int id = 0;
  QString pid;
  int position = 0;  // 1-based, in the document's order; the catalogue's key
  QString price;
  QString ticketPrice;
  int metacs = 0;
  QString picName;
  QString gifName;
  QString picLocalPath;
  QString mpicgifLocalPath;
  QString selectPicLocalPath;
  QString gifLocalPath;
  QString mpicgifName;
  QString selectPicName;
  int stype = 0;
  QString name;
  QString desc;
  QList<GiftGroupInfo> groups;    // ascending tier id
  QList<GiftEffectInfo> effects;  // ascending effect id; effect i belongs to tier i
};

class STAGERY_EXPORT GiftTableView : public QObject {
  Q_OBJECT
 public:
  static GiftTableView* instance();

  // The whole catalogue, keyed by position.
  void getGiftInfoMap(QMap<int, GiftInfo>& map) const;
  // Answered from the first gift (by position) of that id; empty for an id the catalogue lacks.
  QString getGiftName(qint64 id) const;
  QString getGiftPngLocalPath(qint64 id) const;
  QString getGiftGifLocalPath(qint64 id) const;
  // The effect of `count` of the gift sent at once: tier i's effect from its counts up to the
  // next tier's (whose own effect plays at exactly its counts); 0 below the first tier, above the
  // last, for a gift of one tier or none, and for an unknown gift.
  qint64 getStarBg(qint64 id, qint64 count) const;

 signals:
  // A configuration was read whole.
  void sig_updateGiftInfo();

 private slots:
  void slot_onGetGift(QString strJson, int cseq, int err_no, QString err_msg);

 private:
  explicit GiftTableView(QObject* parent = nullptr);
  const GiftInfo* find(qint64 id) const;

  QMap<int, GiftInfo> gifts_;
};
