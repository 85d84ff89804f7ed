// The service's desktop notices (a message of the service to every user) are the maker's to
// show; the main head makes the manager exist from sign-in on. Each notice it is handed shows in
// a plain-text prompt at the bottom right. UI thread; created on first use, never deleted.
#pragma once

#include <QObject>
#include <QString>

class NotifyManager : public QObject {
  Q_OBJECT
 public:
  static NotifyManager* instance();

  void showNotify(const QString& title, const QString& content);

 private:
  NotifyManager() = default;
};
