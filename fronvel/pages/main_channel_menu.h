// The channel tree's context menu: per section a channel row's entries (enter, information,
// remark, remove from favourites; or add to favourites and remove from recent visits) and a
// section's (create and find a channel, and clear the recent visits). It runs at the pointer
// and reports the chosen entry as a signal; "创建频道" and "查找频道" open their windows
// itself. Exported; UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/panel/vy_base_menu.h"

class FRONVEL_EXPORT MainChannelMenu : public fronvel::VyBaseMenu {
  Q_OBJECT
 public:
  explicit MainChannelMenu(QWidget* parent = nullptr);

  void showChannelMenu(const QString& rootName);
  void showRootMenu(const QString& rootName);

 signals:
  void sig_enterChannel();
  void sig_addCollect();
  void sig_removeCollect();
  void sig_removeRecentVisit();
  void sig_clearRecentVisit();
  void sig_searchChannelInfor();
  void sig_modifyChannelRemarkName();
  void sig_addCreateChannel(quint64 channelId);

 private slots:
  void triggerMenu(QAction* action);

 private:
  void fill(const QStringList& entries);
};
