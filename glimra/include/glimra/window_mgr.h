// The shared windows of users and channels: one card window per user and one information
// window per channel, shown again when asked a second time while still open. UI thread;
// created on first use, never deleted.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class ChannelInfoWindow;
class UserInfoMainWidget;

class WindowMgr : public QObject {
  Q_OBJECT
 public:
  static WindowMgr* instance();

  // Shows the user's card window (its card comes through UserInfoMainWidget::setUserInfo).
  UserInfoMainWidget* openUserInfo(quint64 userId);
  ChannelInfoWindow* openChannelInfo(quint64 channelId, int vest);

 private:
  WindowMgr() = default;

  QHash<quint64, QPointer<UserInfoMainWidget>> users_;
  QHash<quint64, QPointer<ChannelInfoWindow>> channels_;
};
