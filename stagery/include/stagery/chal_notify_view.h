// The room's effects of notices told to every channel: a noble title opened or renewed (the
// nobility effect) and a gift or a red packet announced everywhere (the gift effect), each
// carrying the notice as it came; also a noble user coming in and the order to stop the nobility
// animation, repeated from the room agent. A kind counts only as it is written and only from its
// own source: the utility agent's notices for titles and gifts, the room agent's for red packets.
//
// Threads: lives on the window's thread; the agents' signals arrive queued. Made before the
// agents exist, it hears nothing.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

class STAGERY_EXPORT ChalNotifyView : public QObject {
  Q_OBJECT
 public:
  explicit ChalNotifyView(QObject* parent = nullptr);
  ~ChalNotifyView() override;

 signals:
  void sig_openNobelFlash(QVariant notifyinfo);  // a ChannelNotifyInfo
  void sig_getGiftFlash(QVariant notifyinfo);    // a ChannelNotifyInfo
  void sig_nobleCome(int nobelPic, QString strNick);
  void sig_StopNobelAnimation();

 private slots:
  void slot_channelNotify(QVariant notifyinfo);
  void slot_SendRedPackAllChannelNotify(QVariant info);
};
