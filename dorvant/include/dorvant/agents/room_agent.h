// The live room. Lives on the agent thread.
// Incomplete: it offers what the login road and the user information agent use of it, with
// stand-in values until rooms are built: the global permission request is accepted and
// counted but not sent, the hearts sent are what setSentHeart said (0 at first), and the
// current anchor and channel are default records.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/room_requests.h"
#include "service_records/room_datas_def.h"

#include <QMutex>
#include <QObject>
#include <QString>

class QThread;

class DORVANT_EXPORT RoomAgent : public QObject {
  Q_OBJECT
 public:
  // home: the thread the agent lives on; null for the agent thread.
  explicit RoomAgent(QThread* home = nullptr);

  // Any thread.
  int getSentHeart() const;
  void getCurrentAnchorInfo(ANCHOR_INFO& out) const;
  void getCurrentChannelInfo(CHANNEL_INFO& out) const;

  // Stand-ins until rooms are built. Any thread.
  void setSentHeart(int hearts);
  int controlGlobalRequests() const;
  QString mediaServer() const;  // "host:port" of the last media server address, or empty

 signals:
  // Requests (any thread; the return value carries nothing).
  bool getControlGlobal(GetControlGlobalRequest request);

  // Results.
  void sig_onGetControlGlobal(QString strJson, int cseq, int err_no, QString err_msg);
  // The current user's remaining hearts, after each own profile merge.
  void sig_updateHeartCount(int heartNum);

 public slots:
  // The media server address of the login road's look-up.
  void slot_mediaServerInfo(QString host, int port);

 private slots:
  void slot_getControlGlobal(GetControlGlobalRequest request);

 private:
  mutable QMutex mutex_;
  int sentHearts_ = 0;
  int controlGlobalRequests_ = 0;
  QString mediaServer_;
};
