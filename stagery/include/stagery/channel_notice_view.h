// The room window's notice line: the current channel's notice as the room server gives it on
// entering and announces it when it changes, the signed-in user's new notice and whether the
// server took it, and the room agent's exit requests, repeated for the window. Lives on the
// window's thread; the agent's signals arrive queued.
//
// A notice is peer text: the window shows it as plain text. A new notice counts as taken only
// when the server's answer says so with both its result and its process flag 0 (a refused or
// lost request carries an empty answer). Made before the agents exist, the view does nothing.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

class STAGERY_EXPORT ChannelNoticeView : public QObject {
  Q_OBJECT
 public:
  explicit ChannelNoticeView(QObject* parent = nullptr);

  // Sets the current channel's notice as the signed-in user.
  void setNoticeContent(QString notice);

 signals:
  void sig_ChannelNotice(QString strNotice);
  void sig_onSetChannelNotice();
  // Operating user, channel, user made to leave, close type.
  void sig_setExitChannel(qulonglong, qulonglong, qulonglong, uint);

 private slots:
  void slot_onGetChannelNotice(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onSetChannelNotice(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifySetChannelBaseInfo(QVariant res, int err_no, QString err_msg);
};
