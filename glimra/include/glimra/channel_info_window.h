// A channel's information window, as WindowMgr::openChannelInfo gives it: the channel's id and
// the user's role (vest) in it. When the channel's name, picture or short number change there,
// sig_updateChannelName tells the channel lists. UI thread; deleted when closed.
#pragma once

#include <QWidget>

class QLabel;

class ChannelInfoWindow : public QWidget {
  Q_OBJECT
 public:
  ChannelInfoWindow(quint64 channelId, int vest, QWidget* parent = nullptr);

  quint64 channelId() const { return channelId_; }
  int vest() const { return vest_; }
  // The channel was renamed or given another picture or short number here.
  void updateChannelName(const QString& name, const QString& picName, int shortId);

 signals:
  void sig_updateChannelName(QString name, QString picName, quint64 channelId, int shortId);

 private:
  const quint64 channelId_;
  const int vest_;
  QLabel* name_;
};
