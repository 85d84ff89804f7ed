// The room's hearts: a heart given to the current anchor by anyone in the room, to be shown, and
// the signed-in user's own heart once the room service answered it, with the hearts the user has
// left today (level - given today + 3, negative when over). The room agent's own count goes to
// the shared view hub unchanged. "heartinfo.ini" in the user's settings folder with
// writeheartinfo/write=1 (the client never writes it) logs a debug line per heart; it is read only
// when there is such a line to write.
//
// Threads: lives on the window's thread; the room agent's signals arrive queued. Made before the
// agents exist, it hears nothing.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

class STAGERY_EXPORT HeartFlashView : public QObject {
  Q_OBJECT
 public:
  explicit HeartFlashView(QObject* parent = nullptr);
  ~HeartFlashView() override;

 signals:
  void sig_sendHeart(qulonglong senderId, QString senderNickName);
  void sig_updateHeartNum(int heartNum);

 private slots:
  void slot_onNotifyClickHeart(QVariant res, int err_no, QString err_msg);
  void slot_onSetAmusementTaskHeart(QVariant v_res, int cseq, int err_no, QString err_msg);
};
