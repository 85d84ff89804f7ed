// The service's search window: one window, showing the search page last asked for (channels or
// users, by its address). The page is the service's: it may follow links on its own host, over
// http or https, and nothing else (no file, no other scheme, no other host, no new window).
// UI thread; created on first use and kept (closing hides it).
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class SearchView;

class QSearchChanel : public QWidget {
  Q_OBJECT
 public:
  // The window, turned to the page at `pageAddress`.
  static QSearchChanel* instance(const QString& pageAddress);

  QString pageAddress() const { return address_; }
  // Starts adding the account as a friend: shows the window on its page for that account (the
  // whole 64-bit id, as the page's "uid").
  void EnterAddFriend(quint64 account);
  // Whether the window goes to `link` from a page at `page`: http or https on the page's host
  // (and port) only.
  static bool follows(const QUrl& link, const QUrl& page);

 private:
  QSearchChanel();
  void load(const QString& pageAddress);

  QString address_;
  SearchView* view_;
};
