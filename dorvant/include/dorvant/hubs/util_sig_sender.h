// Hub of push notices: emitted on the signalling client's callback thread, queued to the
// notification agent.
#pragma once

#include "dorvant/export.h"

#include <QObject>
#include <QString>

class DORVANT_EXPORT UtilSigSender : public QObject {
  Q_OBJECT
 public:
  // The library's hub; tests make hubs of their own.
  static UtilSigSender* instance();
  UtilSigSender() = default;

 signals:
  void sig_RecvMsg_PersonalPushNotify(qulonglong nUserId, QString strJson);
  void sig_RecvMsg_GroupPushNotify(qulonglong nUserId, QString strJson);
};
