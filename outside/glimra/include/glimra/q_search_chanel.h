// The service's search window: one window, showing the search page last asked for (channels or
// users, by its address). UI thread; created on first use and kept (closing hides it).
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

class QSearchChanel : public QWidget {
  Q_OBJECT
 public:
  // The window, turned to the page at `pageAddress`.
  static QSearchChanel* instance(const QString& pageAddress);

  QString pageAddress() const { return address_; }

 private:
  QSearchChanel();
  void load(const QString& pageAddress);

  QString address_;
  QLabel* page_;
};
